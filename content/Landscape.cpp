/*
 * Builds a level's ground: wave-made heights are carved by the tracks, thinned to coarser quads
 * far from them, and become render chunks, a height-field collider and scattered trees and rocks.
 * onStarted runs the whole chain, with rows spread over threads and the props placed on a worker
 * while the ground mesh is made. `cell_`, the wave table and the tracks' lookups have to be ready
 * before those threads read them, and `heights_` has to be final before the worker starts. The
 * latest results stay in a process-wide store under byte keys, so a start with equal inputs skips
 * the carving.
 */
#include "content/Landscape.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <type_traits>

#include "content/MeshBuilder.h"
#include "content/ParallelRows.h"
#include "content/TrackBuilder.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

namespace {

// Eases from 0 at a to 1 at b with flat ends; halfway, t = 0.5 gives 0.25 * 2 = 0.5. The 1e-5
// floor keeps the division defined when a and b coincide.
float smoothstep(float a, float b, float x) {
    float t = clampf((x - a) / std::max(b - a, 1e-5f), 0, 1);
    return t * t * (3 - 2 * t);
}

// Inputs written out byte by byte, so that two keys are equal only when every input is.
struct KeyWriter {
    std::vector<unsigned char>& out;
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), b, b + sizeof v);
    }
    void put(Vec2 v) { put(v.x), put(v.y); }
    void put(Vec3 v) { put(v.x), put(v.y), put(v.z); }
    void put(Quat q) { put(q.x), put(q.y), put(q.z), put(q.w); }
    void put(Color c) { put(c.r), put(c.g), put(c.b), put(c.a); }
    template <class T>
    void list(const std::vector<T>& items) {
        put(items.size());
        for (const T& v : items)
            put(v);
    }
};

// The builds kept from earlier starts: the latest natural heights and the latest level.
struct LandscapeBuilds {
    // Guards the three members below. It is held just to compare, copy or swap them, never during
    // a build; readers take their own shared_ptr, so a swap can't free data they still use.
    std::mutex mutex;
    std::vector<unsigned char> naturalKey;
    std::shared_ptr<const std::vector<float>> natural;
    std::shared_ptr<const void> build;  // a Landscape::Build
};

LandscapeBuilds& keptBuilds() {
    static LandscapeBuilds kept;
    return kept;
}

}  // namespace

void Landscape::forgetBuilds() {
    LandscapeBuilds& kept = keptBuilds();
    std::lock_guard lock(kept.mutex);
    kept.naturalKey.clear();
    kept.natural.reset();
    kept.build.reset();
}

// Lists what naturalHeight and its grid depend on. A new field that changes the natural heights
// has to be added here, or a start after changing it would reuse the old grid.
std::vector<unsigned char> Landscape::naturalKey() const {
    std::vector<unsigned char> key;
    KeyWriter w{key};
    w.put(size), w.put(resolution), w.put(amplitude), w.put(wavelength), w.put(ridgeHeight);
    w.put(seed);
    return key;
}

// Everything the heights, the ground's weights and the block steps are made of: this
// component's fields, its placement, and each carving track's path and shape, in the order the
// tracks carve.
std::vector<unsigned char> Landscape::buildKey(const std::vector<const TrackBuilder*>& tracks,
                                               const LocalFrame& self) const {
    std::vector<unsigned char> key = naturalKey();
    KeyWriter w{key};
    // Colours, prop counts and `clearance` are not part of the key: the ground's colours and the
    // props are worked out afresh on every start, also when the kept build is used.
    w.put(self.position), w.put(self.inverseRotation), w.put(self.scale);
    w.put(tracks.size());
    for (const TrackBuilder* t : tracks) {
        w.put(t->width), w.put(t->blend), w.put(t->riverDepth), w.put(t->cliffDepth);
        w.put(t->reach());
        w.list(t->bridges.items());
        w.list(t->cliffs.items());
        const std::vector<TrackSample>& samples = t->worldPath().samples();
        w.put(samples.size());
        for (const TrackSample& sample : samples)
            w.put(sample.position), w.put(sample.forward), w.put(sample.distance);
    }
    return key;
}

// Hands out the kept natural heights when the key matches, else computes and keeps them. `cell_`
// and the wave table must be set first, since the rows call naturalHeight from several threads.
// The lock is not held while computing, so two simultaneous misses would both compute and the
// later result stays.
std::shared_ptr<const std::vector<float>> Landscape::naturalGrid() {
    std::vector<unsigned char> key = naturalKey();
    LandscapeBuilds& kept = keptBuilds();
    {
        std::lock_guard lock(kept.mutex);
        if (kept.natural && kept.naturalKey == key) {
            reusedNatural_ = true;
            return kept.natural;
        }
    }
    reusedNatural_ = false;
    const int n = resolution + 1;
    auto grid = std::make_shared<std::vector<float>>(static_cast<std::size_t>(n * n));
    parallelRows(n, [&](int iz) {
        for (int ix = 0; ix < n; ++ix)
            (*grid)[static_cast<std::size_t>(iz * n + ix)] =
                naturalHeight(float(ix) * cell_, float(iz) * cell_);
    });
    std::lock_guard lock(kept.mutex);
    kept.naturalKey = std::move(key);
    kept.natural = grid;
    return grid;
}

// Four octaves of two waves each: frequency doubles and weight halves per octave, and the second
// wave is 1.37 times shorter, which keeps the pair from repeating in step. A wavelength of 100
// gives lengths of 100 and 73, then 50 and 36.5. The generator is drawn for the angle first and
// then for the phase; another order would give each seed a different landscape.
std::vector<Landscape::Wave> Landscape::wavesFor(int seed, float wavelength) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 17u);
    std::uniform_real_distribution<float> u(0, 6.2831853f);
    std::vector<Wave> waves;
    float k = 6.2831853f / std::max(wavelength, 1.0f);
    for (int octave = 0; octave < 4; ++octave) {
        for (int i = 0; i < 2; ++i) {
            float angle = u(rng);
            float f = k * float(1 << octave) * (i == 0 ? 1.0f : 1.37f);
            waves.push_back(
                {std::cos(angle) * f, std::sin(angle) * f, u(rng), 1.0f / float(1 << octave)});
        }
    }
    return waves;
}

float Landscape::naturalHeight(float x, float z) const {
    if (waveSeed_ != seed || waveLength_ != wavelength) {
        waves_ = wavesFor(seed, wavelength);
        waveSeed_ = seed;
        waveLength_ = wavelength;
    }
    float h = 0, total = 0;
    for (const Wave& w : waves_) {
        h += w.weight * std::sin(x * w.kx + z * w.kz + w.phase);
        total += w.weight;
    }
    // The weights add up to 3.75, so h / total stays within -1 to 1 and the hills within 1.6 times
    // the amplitude either way.
    h = h / total * amplitude * 1.6f;
    // Ridges round the border hide the edge of the world.
    float half = size * 0.5f;
    // 0 at the centre and 1 on the border, measured along the farther axis. With size 400 the
    // ridge starts 144 from the centre and reaches between half and all of `ridgeHeight` at the
    // border.
    float edge = std::max(std::abs(x - half), std::abs(z - half)) / half;
    h += ridgeHeight * smoothstep(0.72f, 1.0f, edge) *
         (0.75f + 0.25f * std::sin(x * 0.05f + z * 0.031f + float(seed)));
    return h;
}

Vec3 Landscape::LocalFrame::toLocal(Vec3 world) const {
    // As SceneObject::inverseTransformPoint works it out, to the last bit.
    Vec3 d = inverseRotation * (world - position);
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0,
            scale.z != 0 ? d.z / scale.z : 0};
}

// A copy of the object's placement, so the worker can convert points without reading the scene
// object.
Landscape::LocalFrame Landscape::frameOf(const SceneObject& object) {
    return {object.position(), object.rotation().inverse(), object.lossyScale()};
}

float Landscape::heightAt(float worldX, float worldZ) const {
    return heightIn(frameOf(object()), worldX, worldZ);
}

// Blends the four grid heights round the point: first along x on two rows, then along z. The
// object's y is added to make it a world height. Before the grid exists, the natural height is the
// answer.
float Landscape::heightIn(const LocalFrame& self, float worldX, float worldZ) const {
    Vec3 local = self.toLocal({worldX, 0, worldZ});
    int n = resolution + 1;
    if (heights_.empty()) return naturalHeight(local.x, local.z) + self.position.y;
    // The clamp gives points outside the ground the border's height and keeps ix + 1 on the grid:
    // at resolution 200 the far edge becomes 199.999, so samples 199 and 200 are read.
    float fx = clampf(local.x / cell_, 0, float(resolution) - 1e-3f);
    float fz = clampf(local.z / cell_, 0, float(resolution) - 1e-3f);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = fx - float(ix), tz = fz - float(iz);
    auto h = [&](int x, int z) { return heights_[static_cast<std::size_t>(z * n + x)]; };
    float a = lerpf(h(ix, iz), h(ix + 1, iz), tx);
    float b = lerpf(h(ix, iz + 1), h(ix + 1, iz + 1), tx);
    return lerpf(a, b, tz) + self.position.y;
}

void Landscape::onStarted() {
    cell_ = size / float(resolution);
    const int n = resolution + 1;
    std::vector<const TrackBuilder*> tracks;
    for (TrackBuilder* t : engine().findComponents<TrackBuilder>())
        tracks.push_back(t);
    // The lazily built lookups the rows share are built here, before other threads read them.
    naturalHeight(0, 0);
    for (const TrackBuilder* t : tracks)
        t->clearance({0, 0});

    const bool withProps = propsRenderer.get() != nullptr;
    const LocalFrame self = frameOf(object());
    const LocalFrame space = withProps ? frameOf(propsRenderer->object()) : LocalFrame{};
    std::vector<unsigned char> key = buildKey(tracks, self);
    // Holds the build alive after the lock is released, even if another start replaces the stored
    // one meanwhile.
    std::shared_ptr<const Build> kept;
    {
        LandscapeBuilds& builds = keptBuilds();
        std::lock_guard lock(builds.mutex);
        auto build = std::static_pointer_cast<const Build>(builds.build);
        if (build && build->key == key) kept = build;
    }
    reusedBuild_ = kept != nullptr;
    reusedNatural_ = false;

    Vec3 origin = object().position();
    std::vector<float> dirtOf, wetOf, rockOf;
    std::vector<int> steps;
    PropsLayout props;
    std::exception_ptr propsFailed;
    std::thread placing;
    // Joins the worker when an exception leaves this method early; destroying a std::thread that
    // is still joinable would end the program. It is declared after everything the worker writes,
    // so it is destroyed first and the join comes before `props` and `propsFailed` go away.
    struct Join {
        std::thread& thread;
        ~Join() {
            if (thread.joinable()) thread.join();
        }
    } joinPlacing{placing};
    if (kept) {
        heights_ = kept->heights;
        dirtOf = kept->dirt;
        wetOf = kept->wet;
        rockOf = kept->rock;
        steps = kept->steps;
    } else {
        std::shared_ptr<const std::vector<float>> natural = naturalGrid();
        heights_.assign(static_cast<std::size_t>(n * n), 0);
        dirtOf.resize(heights_.size());
        wetOf.resize(heights_.size());
        rockOf.resize(heights_.size());
        parallelRows(n, [&](int iz) {
            for (int ix = 0; ix < n; ++ix) {
                float x = float(ix) * cell_, z = float(iz) * cell_;
                auto i = static_cast<std::size_t>(iz * n + ix);
                // shapeGround takes and returns world heights, so the object's y is added before
                // and taken off after. Each track gets the height and weights the one before it
                // left.
                float h = (*natural)[i] + origin.y;
                float dirt = 0, wet = 0, rock = 0;
                Vec2 world{origin.x + x, origin.z + z};
                for (const TrackBuilder* t : tracks)
                    h = t->shapeGround(world, h, dirt, wet, rock);
                heights_[i] = h - origin.y;
                dirtOf[i] = dirt;
                wetOf[i] = wet;
                rockOf[i] = rock;
            }
        });

        steps = blockSteps(tracks);
        simplifyFarBlocks(steps);
    }

    // The heights are final: the props are placed on a worker meanwhile. (They are not kept:
    // their meshes would stay in memory twice, in the scene and in the kept build.)
    if (withProps) {
        // The worker gets copies of both frames and reads the finished heights. An exception that
        // left a thread's function would end the program, so it is stored here and rethrown
        // further down.
        auto place = [&, self, space] {
            try {
                props = placeProps(tracks, self, space);
            } catch (...) {
                propsFailed = std::current_exception();
            }
        };
        try {
            placing = std::thread(place);
        } catch (const std::system_error&) {
            place();
        }
    }

    // Number the grid points the mesh uses, block by block, so the arrays are sized once.
    constexpr std::uint32_t kUnused = ~0u;
    std::vector<std::uint32_t> vertexOf(heights_.size(), kUnused);
    std::vector<std::uint32_t> gridOf;
    std::size_t quads = 0;
    // Gives a grid point its vertex number at first use and returns the same number later, so
    // neighbouring quads share vertices. Points that are no quad's corner stay kUnused and get no
    // vertex.
    auto use = [&](int x, int z) {
        auto g = static_cast<std::size_t>(z * n + x);
        if (vertexOf[g] == kUnused) {
            vertexOf[g] = static_cast<std::uint32_t>(gridOf.size());
            gridOf.push_back(static_cast<std::uint32_t>(g));
        }
        return vertexOf[g];
    };
    forEachQuad(steps, [&](int x, int z, int step) {
        use(x, z), use(x + step, z), use(x, z + step), use(x + step, z + step);
        ++quads;
    });

    MeshData ground;
    ground.positions.resize(gridOf.size());
    ground.normals.resize(gridOf.size());
    ground.uvs.resize(gridOf.size());
    ground.colors.resize(gridOf.size());
    auto at = [&](int x, int z) {
        x = std::clamp(x, 0, n - 1);
        z = std::clamp(z, 0, n - 1);
        return heights_[static_cast<std::size_t>(z * n + x)];
    };
    const int slices = n;
    parallelRows(slices, [&](int slice) {
        // Splits the vertices into n ranges that meet without gaps: 10 vertices in 4 slices would
        // give 0-2, 2-5, 5-7 and 7-10, each end excluded. No two slices write the same vertex.
        std::size_t from = gridOf.size() * static_cast<std::size_t>(slice) / std::size_t(slices);
        std::size_t to = gridOf.size() * static_cast<std::size_t>(slice + 1) / std::size_t(slices);
        for (std::size_t v = from; v < to; ++v) {
            std::uint32_t g = gridOf[v];
            int ix = static_cast<int>(g) % n, iz = static_cast<int>(g) / n;
            // Central differences: with cells of 2 and ground rising 1 per cell along x, this is
            // (-2, 4, 0), which leans downhill and has y = 0.89 after normalizing.
            Vec3 normal =
                Vec3{at(ix - 1, iz) - at(ix + 1, iz), 2 * cell_, at(ix, iz - 1) - at(ix, iz + 1)}
                    .normalized();
            float h = heights_[g];
            float mottle = 0.5f + 0.5f * std::sin(float(ix) * 0.91f + float(iz) * 1.37f) *
                                      std::cos(float(iz) * 0.53f - float(ix) * 0.29f);
            Color c = lerp(grassLow, grassHigh, clampf(h / (amplitude * 2.5f) + 0.45f, 0, 1));
            c = lerp(c, Color{c.r * 0.88f, c.g * 0.92f, c.b * 0.85f, 1}, mottle);
            // Bare rock begins where the normal's y drops below 0.8, about 37 degrees of slope,
            // and is full at 0.55, about 57 degrees.
            float steep = 1 - smoothstep(0.55f, 0.8f, normal.y);
            c = lerp(c, dirtColor, dirtOf[g] * 0.85f);
            c = lerp(c, sandColor, wetOf[g]);
            c = lerp(c, rockColor, std::max(steep, rockOf[g] * 0.8f));
            ground.positions[v] = {float(ix) * cell_, h, float(iz) * cell_};
            ground.normals[v] = normal;
            ground.uvs[v] = {float(ix) * cell_ / 6, float(iz) * cell_ / 6};
            ground.colors[v] = c;
        }
    });
    MeshBuilder mb(ground);
    mb.reserve({0, quads * 6});
    // Each quad splits along the same diagonal as the collider's height field cells.
    forEachQuad(steps, [&](int x, int z, int step) {
        auto v = [&](int px, int pz) { return vertexOf[static_cast<std::size_t>(pz * n + px)]; };
        std::uint32_t a = v(x, z), b = v(x + step, z), c = v(x, z + step),
                      d = v(x + step, z + step);
        mb.triangle(a, c, b);
        mb.triangle(b, c, d);
    });
    gridOf = {};
    // The worker has to be done before `props` and `propsFailed` are read, and before this thread
    // adds the ground's objects to the scene.
    if (placing.joinable()) placing.join();
    addGround(ground, steps, vertexOf);
    vertexOf = {};

    auto* collider = object().getComponent<TerrainCollider>();
    if (!collider) collider = object().addComponent<TerrainCollider>();
    // The collider gets every grid point, also where the mesh is coarse; simplifyFarBlocks has
    // already laid the points between onto the drawn triangles.
    collider->samplesX = n;
    collider->samplesZ = n;
    collider->cellSize = cell_;
    collider->heights.items() = heights_;
    collider->friction = 0.8f;
    collider->surface = "grass";
    collider->markChanged();

    // Comes before the build is stored, so a start whose props failed leaves nothing new in the
    // store but the natural grid.
    if (propsFailed) std::rethrow_exception(propsFailed);
    if (!kept) {
        auto build = std::make_shared<Build>();
        build->key = std::move(key);
        // `heights_` is copied because this component keeps answering height queries from it; the
        // weights are done with and can move.
        build->heights = heights_;
        build->dirt = std::move(dirtOf);
        build->wet = std::move(wetOf);
        build->rock = std::move(rockOf);
        build->steps = steps;
        LandscapeBuilds& builds = keptBuilds();
        std::lock_guard lock(builds.mutex);
        builds.build = std::move(build);
    }
    if (withProps) addProps(std::move(props));
}

// Cuts the ground mesh into chunks of kGroundChunk by kGroundChunk blocks, each a child object
// with its own renderer. The object's own renderer gives up its mesh and just supplies the
// material and shadow flags.
void Landscape::addGround(const MeshData& ground, const std::vector<int>& steps,
                          const std::vector<std::uint32_t>& vertexOf) {
    auto* look = object().getComponent<MeshRenderer>();
    if (!look) look = object().addComponent<MeshRenderer>();
    look->mesh = nullptr;
    const int n = resolution + 1;
    const int blocks = blocksPerSide();
    const int chunks = (blocks + kGroundChunk - 1) / kGroundChunk;
    // Each chunk numbers its own vertices; those on its edges repeat in the neighbour's.
    constexpr std::uint32_t kNone = ~0u;
    std::vector<std::uint32_t> localOf(ground.positions.size(), kNone);
    for (int cz = 0; cz < chunks; ++cz) {
        for (int cx = 0; cx < chunks; ++cx) {
            MeshData part;
            std::vector<std::uint32_t> used;
            auto local = [&](int px, int pz) {
                std::uint32_t g = vertexOf[static_cast<std::size_t>(pz * n + px)];
                if (localOf[g] == kNone) {
                    localOf[g] = static_cast<std::uint32_t>(part.positions.size());
                    used.push_back(g);
                    part.positions.push_back(ground.positions[g]);
                    part.normals.push_back(ground.normals[g]);
                    part.uvs.push_back(ground.uvs[g]);
                    part.colors.push_back(ground.colors[g]);
                }
                return localOf[g];
            };
            for (int bz = cz * kGroundChunk; bz < std::min(blocks, (cz + 1) * kGroundChunk); ++bz) {
                for (int bx = cx * kGroundChunk; bx < std::min(blocks, (cx + 1) * kGroundChunk);
                     ++bx) {
                    int step = steps[static_cast<std::size_t>(bz * blocks + bx)];
                    int x0 = bx * kBlock, z0 = bz * kBlock;
                    // A block cut short by the border always has step 1, so x + step can't pass
                    // the last grid point. Whole blocks need kBlock to be a multiple of 4, the
                    // largest step.
                    int x1 = std::min(x0 + kBlock, resolution);
                    int z1 = std::min(z0 + kBlock, resolution);
                    // The same two triangles for each quad as the whole ground's mesh.
                    for (int z = z0; z < z1; z += step) {
                        for (int x = x0; x < x1; x += step) {
                            std::uint32_t a = local(x, z), b = local(x + step, z),
                                          c = local(x, z + step), d = local(x + step, z + step);
                            part.indices.insert(part.indices.end(), {a, c, b, b, c, d});
                        }
                    }
                }
            }
            // Clears just the entries this chunk set, ready for the next one, instead of refilling
            // the whole table per chunk.
            for (std::uint32_t g : used)
                localOf[g] = kNone;
            if (part.indices.empty()) continue;
            std::string name = object().name() + " ground " + std::to_string(cz * chunks + cx);
            SceneObject& piece = engine().createObject(name, &object());
            auto* r = piece.addComponent<MeshRenderer>();
            r->setSharedMaterial(look->sharedMaterial());
            r->castShadows = look->castShadows;
            r->receiveShadows = look->receiveShadows;
            r->anyDistance = true;  // the far hills are the horizon at every quality
            r->mesh = std::make_shared<Mesh>(std::move(part), std::move(name));
            r->mesh->gpuOnly = true;  // the heights the game reads are kept apart
        }
    }
}

int Landscape::blocksPerSide() const {
    return (resolution + kBlock - 1) / kBlock;
}

// Full detail within reach of a shown road, where the bike rides and the camera looks; half and
// then a quarter of it farther out, where the ground is hills under the fog.
std::vector<int> Landscape::blockSteps(const std::vector<const TrackBuilder*>& tracks) const {
    int blocks = blocksPerSide();
    std::vector<int> steps(static_cast<std::size_t>(blocks * blocks), 1);
    if (tracks.empty()) return steps;
    Vec3 origin = object().position();
    float halfDiagonal = float(kBlock) * cell_ * 0.7072f;
    parallelRows(blocks, [&](int bz) {
        for (int bx = 0; bx < blocks; ++bx) {
            int cells = std::min(kBlock, resolution - bx * kBlock);
            int rows = std::min(kBlock, resolution - bz * kBlock);
            if (cells != kBlock || rows != kBlock) continue;
            Vec2 centre{origin.x + (float(bx) + 0.5f) * float(kBlock) * cell_,
                        origin.z + (float(bz) + 0.5f) * float(kBlock) * cell_};
            // Metres from the block's nearest corner to the ground a road carves.
            float nearest = 1e9f;
            for (const TrackBuilder* t : tracks) {
                float d = 1e9f;
                for (const TrackSample& s : t->worldPath().samples())
                    d = std::min(d, (Vec2{s.position.x, s.position.z} - centre).length());
                // With a block side of 32, half the diagonal is 22.6; a road point 100 from the
                // centre with a reach of 20 leaves 57.4. The closest track decides, and the value
                // can be negative where a road crosses the block.
                nearest = std::min(nearest, d - t->reach() - halfDiagonal);
            }
            int step = nearest < kDetailMargin ? 1 : nearest < kHalfDetailReach ? 2 : 4;
            steps[static_cast<std::size_t>(bz * blocks + bx)] = step;
        }
    });
    return steps;
}

// Lays the heights of each coarse quad onto the two triangles the mesh draws for it, so the
// collider's finer cells describe the same surface. Coarsest blocks first: the grid points on
// their edges then stay on those edges when a finer neighbour lays its own quads, and the
// neighbours meet without cracks.
void Landscape::simplifyFarBlocks(const std::vector<int>& steps) {
    const int n = resolution + 1;
    auto h = [&](int x, int z) -> float& { return heights_[static_cast<std::size_t>(z * n + x)]; };
    for (int coarse : {4, 2}) {
        forEachQuad(steps, [&](int x, int z, int step) {
            if (step != coarse) return;
            // The corners are read before anything is written, as the loop also writes them back.
            // With a = 0, b = 4, c = 8, d = 0 and step 4, point (1, 1) becomes 0 + 1 + 2 = 3; on
            // the diagonal both formulas agree, giving 6 at (2, 2).
            float a = h(x, z), b = h(x + step, z), c = h(x, z + step), d = h(x + step, z + step);
            for (int j = 0; j <= step; ++j) {
                for (int i = 0; i <= step; ++i) {
                    float u = float(i) / float(step), v = float(j) / float(step);
                    h(x + i, z + j) = u + v <= 1 ? a + (b - a) * u + (c - a) * v
                                                 : d + (c - d) * (1 - u) + (b - d) * (1 - v);
                }
            }
        });
    }
}

// Works out the props without changing the scene, since it may run on the worker: it fills mesh
// data per chunk and the solids, and addProps makes objects of them later. The random numbers
// start from `seed` alone, so equal settings and ground give equal props.
Landscape::PropsLayout Landscape::placeProps(const std::vector<const TrackBuilder*>& tracks,
                                             const LocalFrame& self,
                                             const LocalFrame& space) const {
    Vec3 origin = self.position;
    // Props go into square chunks of ground, each its own renderer with its own bounds, so the
    // renderer leaves out the chunks behind the camera and beyond the draw distance.
    int chunksPerSide = std::max(1, static_cast<int>(std::ceil(size / kPropChunk)));
    PropsLayout out;
    // Sized once: `chunk` points into this vector, which must not grow afterwards.
    out.chunks.resize(static_cast<std::size_t>(chunksPerSide * chunksPerSide));
    auto chunkAt = [&](float x, float z) -> MeshData& {
        int cx = std::clamp(static_cast<int>((x - origin.x) / kPropChunk), 0, chunksPerSide - 1);
        int cz = std::clamp(static_cast<int>((z - origin.z) / kPropChunk), 0, chunksPerSide - 1);
        return out.chunks[static_cast<std::size_t>(cz * chunksPerSide + cx)];
    };
    MeshData* chunk = nullptr;
    PropSolids& solids = out.solids;  // what the bike meets: trunks and rocks, not the crowns
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 3u);
    std::uniform_real_distribution<float> u(0, 1);
    // Props sit in the props renderer's space: a child placed anywhere still lines up.
    auto spot = [&](float margin, Vec3& where) {
        // Eight tries, then the prop is dropped, so `trees` and `rocks` are upper limits. A
        // rejected try still uses up random numbers, so a changed `clearance` can move the props
        // after it too.
        for (int tries = 0; tries < 8; ++tries) {
            float x = origin.x + size * (0.04f + 0.92f * u(rng));
            float z = origin.z + size * (0.04f + 0.92f * u(rng));
            bool clear = true;
            for (const TrackBuilder* t : tracks)
                if (t->clearance({x, z}) < clearance + margin) clear = false;
            if (!clear) continue;
            float h = heightIn(self, x, z);
            float slope = std::abs(heightIn(self, x + 1.5f, z) - heightIn(self, x - 1.5f, z)) +
                          std::abs(heightIn(self, x, z + 1.5f) - heightIn(self, x, z - 1.5f));
            // Height change over 3 units, summed for both axes; 2.2 along a single axis is a slope
            // of about 36 degrees.
            if (slope > 2.2f) continue;
            where = space.toLocal({x, h, z});
            // Meaningful to the caller just after a true result. A prop goes to the chunk its foot
            // stands in, even if its crown reaches over the edge.
            chunk = &chunkAt(x, z);
            return true;
        }
        return false;
    };
    for (int i = 0; i < trees; ++i) {
        Vec3 p;
        if (!spot(1.5f, p)) continue;
        MeshBuilder mb(*chunk);
        float k = 0.8f + 0.6f * u(rng);
        Color leaf = lerp(leafColor, Color{0.30f, 0.46f, 0.18f, 1}, u(rng));
        mb.cone(p - Vec3{0, 0.3f, 0}, 2.2f * k, 0.22f * k, 0.14f * k, 5, barkColor, barkColor);
        solids.trunk(p - Vec3{0, 0.3f, 0}, 0.19f * k, 2.2f * k);
        if (u(rng) < 0.55f) {
            // A fir: stacked cones.
            mb.cone(p + Vec3{0, 1.4f * k, 0}, 3.2f * k, 1.7f * k, 0, 7, leaf, leaf);
            mb.cone(p + Vec3{0, 3.0f * k, 0}, 2.6f * k, 1.2f * k, 0, 7, leaf,
                    Color{leaf.r * 1.15f, leaf.g * 1.15f, leaf.b * 1.1f, 1});
        } else {
            mb.rock(p + Vec3{0, 3.2f * k, 0}, Vec3{1.8f, 1.6f, 1.8f} * k,
                    static_cast<unsigned>(i) + 101u,
                    Color{leaf.r * 1.1f, leaf.g * 1.2f, leaf.b, 1});
        }
    }
    for (int i = 0; i < rocks; ++i) {
        Vec3 p;
        if (!spot(0.5f, p)) continue;
        MeshBuilder mb(*chunk);
        // The product of two draws favours small rocks: k runs from 0.4 to 1.8 and averages 0.75.
        float k = 0.4f + 1.4f * u(rng) * u(rng);
        mb.rock(p + Vec3{0, 0.2f * k, 0}, Vec3{1.2f, 0.7f, 1.0f} * k, static_cast<unsigned>(i) + 7u,
                rockColor);
        // The hull takes the last rockSize().vertices positions, so this has to follow mb.rock
        // directly, before the chunk gets other vertices.
        solids.hull(
            {chunk->positions.end() - static_cast<std::ptrdiff_t>(MeshBuilder::rockSize().vertices),
             chunk->positions.end()});
    }
    return out;
}

// Runs on the starting thread once the worker is joined, because it creates scene objects. Chunks
// that received no prop get no object.
void Landscape::addProps(PropsLayout layout) {
    // The chunks draw as the props renderer's children, with its material and shadow flags.
    MeshRenderer& look = *propsRenderer;
    SceneObject& space = look.object();
    look.mesh = nullptr;
    for (std::size_t i = 0; i < layout.chunks.size(); ++i) {
        if (layout.chunks[i].indices.empty()) continue;
        std::string name = object().name() + " props " + std::to_string(i);
        SceneObject& part = engine().createObject(name, &space);
        auto* r = part.addComponent<MeshRenderer>();
        r->setSharedMaterial(look.sharedMaterial());
        r->castShadows = look.castShadows;
        r->receiveShadows = look.receiveShadows;
        r->mesh = std::make_shared<Mesh>(std::move(layout.chunks[i]), std::move(name));
        r->mesh->gpuOnly = true;
    }
    layout.solids.build(space, "Solids");
}

void Landscape::reflect(TypeBuilder<Landscape>& t) {
    // The lower limits matter to the code: `cell_` is size divided by resolution, and heightIn
    // divides by `cell_`. At resolution 1024 the grid has 1025 * 1025 points, a count that still
    // fits an int.
    t.field("size", &Landscape::size).range(10, 100000);
    t.field("resolution", &Landscape::resolution).range(2, 1024);
    t.field("amplitude", &Landscape::amplitude).range(0, 1000);
    t.field("wavelength", &Landscape::wavelength).range(1, 100000);
    t.field("ridgeHeight", &Landscape::ridgeHeight).range(0, 1000);
    t.field("seed", &Landscape::seed);
    t.field("trees", &Landscape::trees).range(0, 20000);
    t.field("rocks", &Landscape::rocks).range(0, 20000);
    t.field("clearance", &Landscape::clearance).range(0, 1000);
    t.field("propsRenderer", &Landscape::propsRenderer);
    t.field("grassLow", &Landscape::grassLow);
    t.field("grassHigh", &Landscape::grassHigh);
    t.field("dirtColor", &Landscape::dirtColor);
    t.field("sandColor", &Landscape::sandColor);
    t.field("rockColor", &Landscape::rockColor);
    t.field("leafColor", &Landscape::leafColor);
    t.field("barkColor", &Landscape::barkColor);
}

}  // namespace zk
