#include "content/MiniTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

namespace {
// Depths of the side view: the track's front face stands before the car's plane (z = 0), its
// grassy top runs back from there; the backdrop hills stand far behind.
constexpr float kFrontZ = -0.9f;
constexpr float kBackZ = 1.6f;
constexpr float kBottomY = -40;
constexpr float kGrassBand = 0.45f;
// Coins farther than this along x from the camera are out of sight and stand still.
constexpr float kCoinsTurnWithin = 30;

// Appends quads wound for the camera looking along +z (front faces arrive clockwise on screen).
struct Painter {
    MeshData d;
    std::uint32_t v(Vec3 p, Color c) {
        d.positions.push_back(p);
        d.colors.push_back(c);
        return static_cast<std::uint32_t>(d.positions.size() - 1);
    }
    // bl, br, tr, tl as seen from the camera.
    void quad(Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, Color bottom, Color top) {
        // Bottom-left, top-left, top-right runs clockwise for that camera. Passing left and right
        // swapped makes the quad face the other way, which the finish banner relies on.
        std::uint32_t a = v(bl, bottom), b = v(br, bottom), c = v(tr, top), e = v(tl, top);
        d.indices.insert(d.indices.end(), {a, e, c, a, c, b});
    }
};

// Unlit, so the painted colours show as they are; the shading is baked in through shade() and the
// bottom-to-top blend of a quad.
std::shared_ptr<Material> vertexColoured(const std::string& name, bool transparent = false) {
    auto m = std::make_shared<Material>(name);
    m->setUnlit(true);
    if (transparent) m->setBlendMode(BlendMode::Transparent);
    return m;
}

SceneObject& drawn(Engine& e, SceneObject& parent, const std::string& name, MeshData data,
                   std::shared_ptr<Material> material) {
    SceneObject& o = e.createObject(name, &parent);
    auto* r = o.addComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(std::move(data), name);
    r->mesh->gpuOnly = true;
    r->castShadows = false;
    r->receiveShadows = false;
    r->setSharedMaterial(std::move(material));
    return o;
}

// A mesh along the whole track, drawn in pieces of kPieceLength along x: the view leaves out
// the pieces it does not see, and draws the near ones first. A single mesh has its centre in the
// middle of the level, hundreds of metres away, so the hills behind could come before the
// ground in front of them and shade every pixel the ground then covers. Each triangle goes to
// the piece its leftmost corner lies in, unchanged; the pieces are children "1", "2", ... of
// an object `name`, in order along x.
constexpr float kPieceLength = 40;

SceneObject& drawnInPieces(Engine& e, SceneObject& parent, const std::string& name,
                           const MeshData& data, const std::shared_ptr<Material>& material) {
    SceneObject& holder = e.createObject(name, &parent);
    struct Piece {
        MeshData d;
        std::vector<std::uint32_t> index;  // this piece's vertex for each of the mesh's, or none
    };
    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::map<int, Piece> pieces;
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        float left =
            std::min({data.positions[data.indices[t]].x, data.positions[data.indices[t + 1]].x,
                      data.positions[data.indices[t + 2]].x});
        Piece& piece = pieces[static_cast<int>(std::floor(left / kPieceLength))];
        if (piece.index.empty()) piece.index.assign(data.positions.size(), kNone);
        for (std::size_t k = t; k < t + 3; ++k) {
            std::uint32_t i = data.indices[k];
            if (piece.index[i] == kNone) {
                piece.index[i] = static_cast<std::uint32_t>(piece.d.positions.size());
                piece.d.positions.push_back(data.positions[i]);
                if (!data.colors.empty()) piece.d.colors.push_back(data.colors[i]);
            }
            piece.d.indices.push_back(piece.index[i]);
        }
    }
    int n = 0;
    for (auto& [at, piece] : pieces)
        drawn(e, holder, std::to_string(++n), std::move(piece.d), material);
    return holder;
}

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
}  // namespace

void MiniTrack::reflect(TypeBuilder<MiniTrack>& t) {
    t.field("seed", &MiniTrack::seed);
    t.field("length", &MiniTrack::length).range(60, 5000);
    t.field("hillHeight", &MiniTrack::hillHeight).range(0, 50);
    t.field("hillLength", &MiniTrack::hillLength).range(4, 1000);
    t.field("bumpHeight", &MiniTrack::bumpHeight).range(0, 5);
    t.field("maxSlope", &MiniTrack::maxSlope).range(0, 2);
    t.field("jumps", &MiniTrack::jumps).range(0, 50);
    t.field("jumpWidth", &MiniTrack::jumpWidth).range(1, 20);
    t.field("bridges", &MiniTrack::bridges).range(0, 50);
    t.field("coinLines", &MiniTrack::coinLines).range(0, 100);
    t.field("kickerAt", &MiniTrack::kickerAt).range(0, 5000);
    t.field("kickerRadius", &MiniTrack::kickerRadius).range(2, 100);
    t.field("kickerAngle", &MiniTrack::kickerAngle).range(5, 60);
    t.field("dropHeight", &MiniTrack::dropHeight).range(0, 30);
    t.field("dropLength", &MiniTrack::dropLength).range(4, 200);
    t.field("climbs", &MiniTrack::climbs).range(0, 50);
    t.field("climbHeight", &MiniTrack::climbHeight).range(1, 40);
    t.field("climbSlope", &MiniTrack::climbSlope).range(0.1, 4);
    t.field("cliffs", &MiniTrack::cliffs).range(0, 50);
    t.field("cliffHeight", &MiniTrack::cliffHeight).range(1, 40);
    t.field("coinTemplate", &MiniTrack::coinTemplate);
    t.field("coinTurnSpeed", &MiniTrack::coinTurnSpeed).range(-3600, 3600);
    t.field("grassColor", &MiniTrack::grassColor);
    t.field("grassTopColor", &MiniTrack::grassTopColor);
    t.field("dirtColor", &MiniTrack::dirtColor);
    t.field("deepColor", &MiniTrack::deepColor);
    t.field("waterColor", &MiniTrack::waterColor);
    t.field("nearHillColor", &MiniTrack::nearHillColor);
    t.field("farHillColor", &MiniTrack::farHillColor);
    t.field("props", &MiniTrack::props).range(0, 3);
    t.field("propColor", &MiniTrack::propColor);
    t.field("propAccent", &MiniTrack::propAccent);
    t.field("ownSky", &MiniTrack::ownSky);
    t.field("skyTop", &MiniTrack::skyTop);
    t.field("skyHorizon", &MiniTrack::skyHorizon);
    t.field("ambientSky", &MiniTrack::ambientSky);
    t.field("sunColor", &MiniTrack::sunColor);
    t.field("sunIntensity", &MiniTrack::sunIntensity).range(0, 8);
}

void registerMiniContentTypes() {
    Registry::instance().add<MiniTrack>("MiniTrack");
}

void MiniTrack::onCreated() {
    if (built_) return;
    built_ = true;
    profile_ = buildMiniProfile(params());
    buildGround();
    buildTrenches();
    buildFinishAndWalls();
    buildBackdrop();
    buildProps();
    buildCoins();
    applySky();
}

void MiniTrack::applySky() {
    if (!ownSky) return;
    for (RenderEnvironment* env : engine().findComponents<RenderEnvironment>()) {
        env->skyTop = skyTop;
        env->skyHorizon = skyHorizon;
        env->skyBottom = skyHorizon;
        env->fogColor = skyHorizon;
        env->ambientSky = ambientSky;
    }
    if (Light* sun = Light::sun(engine())) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
    }
}

// The props stand along the back edge of the ground's top, behind the car, on solid ground
// only (never over a trench or a cliff's face), a few metres apart from a seed of their own.
void MiniTrack::buildProps() {
    if (props <= 0) return;
    Painter p;
    std::uint64_t s = 0x2545f4914f6cdd1dull ^ static_cast<std::uint64_t>(seed * 7919 + props);
    auto next = [&s] {  // [0, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((s >> 40) & 0xffffff) / 16777216.0f;
    };
    auto solid = [&](float x) {
        for (const MiniProfile::Trench& t : profile_.trenches)
            if (x > t.x0 - 2.5f && x < t.x1 + 2.5f) return false;
        for (const MiniProfile::Cliff& c : profile_.cliffs)
            if (x > c.edge - 2.5f && x < c.edge + 2.5f) return false;
        return true;
    };
    // A fan of `n` points round (cx, cy), radii rx and ry, wound for the camera.
    auto blob = [&](float cx, float cy, float rx, float ry, float z, Color c, int n = 8) {
        std::uint32_t centre = p.v({cx, cy, z}, c);
        std::uint32_t last = 0;
        for (int i = 0; i <= n; ++i) {
            float a = 6.283f * static_cast<float>(i) / static_cast<float>(n);
            std::uint32_t r = p.v({cx + rx * std::cos(a), cy + ry * std::sin(a), z},
                                  shade(c, 0.85f + 0.15f * std::sin(a)));
            if (i > 0) p.d.indices.insert(p.d.indices.end(), {centre, r, last});
            last = r;
        }
    };
    auto triangle = [&](Vec3 left, Vec3 right, Vec3 top, Color bottom, Color peak) {
        std::uint32_t a = p.v(left, bottom), b = p.v(right, bottom), c = p.v(top, peak);
        p.d.indices.insert(p.d.indices.end(), {a, c, b});
    };
    const float z = kBackZ - 0.25f;
    for (float x = 4 + 6 * next(); x < profile_.endX - 4; x += 7 + 9 * next()) {
        if (!solid(x)) continue;
        float y = profile_.heightAt(x) - 0.1f;
        float k = 0.8f + 0.5f * next();
        if (props == 1) {
            // A broadleaf tree: a trunk and a round crown, now and then a bush.
            if (next() < 0.3f) {
                blob(x, y + 0.5f * k, 1.1f * k, 0.7f * k, z, shade(propAccent, 0.9f));
                continue;
            }
            p.quad({x - 0.2f * k, y, z}, {x + 0.2f * k, y, z}, {x + 0.2f * k, y + 2.6f * k, z},
                   {x - 0.2f * k, y + 2.6f * k, z}, shade(propColor, 0.7f), propColor);
            blob(x, y + 3.4f * k, 1.5f * k, 1.3f * k, z - 0.02f, propAccent);
        } else if (props == 2) {
            // A cactus with its arms, or a rock.
            if (next() < 0.4f) {
                blob(x, y + 0.3f * k, 1.0f * k, 0.6f * k, z, propColor, 6);
                continue;
            }
            float h = 2.8f * k, w = 0.28f * k;
            p.quad({x - w, y, z}, {x + w, y, z}, {x + w, y + h, z}, {x - w, y + h, z},
                   shade(propAccent, 0.7f), propAccent);
            blob(x, y + h, w, w, z, propAccent, 6);
            for (float side : {-1.0f, 1.0f}) {
                float ay = y + h * (side < 0 ? 0.45f : 0.6f), ax = x + side * 0.75f * k;
                float x0 = std::min(x, ax), x1 = std::max(x, ax);
                p.quad({x0, ay, z}, {x1, ay, z}, {x1, ay + 0.4f * k, z}, {x0, ay + 0.4f * k, z},
                       shade(propAccent, 0.8f), propAccent);
                p.quad({ax - 0.2f * k, ay, z}, {ax + 0.2f * k, ay, z},
                       {ax + 0.2f * k, ay + 1.0f * k, z}, {ax - 0.2f * k, ay + 1.0f * k, z},
                       shade(propAccent, 0.8f), propAccent);
            }
        } else {
            // A pine: a trunk, three tiers of needles, snow on each tier's tip.
            p.quad({x - 0.18f * k, y, z}, {x + 0.18f * k, y, z}, {x + 0.18f * k, y + 1.2f * k, z},
                   {x - 0.18f * k, y + 1.2f * k, z}, shade(propColor, 0.7f), propColor);
            for (int tier = 0; tier < 3; ++tier) {
                float b = y + (0.9f + 1.1f * static_cast<float>(tier)) * k;
                float half = (1.5f - 0.35f * static_cast<float>(tier)) * k;
                float top = b + 1.7f * k;
                triangle({x - half, b, z - 0.01f * static_cast<float>(tier)},
                         {x + half, b, z - 0.01f * static_cast<float>(tier)},
                         {x, top, z - 0.01f * static_cast<float>(tier)},
                         shade({0.10f, 0.30f, 0.22f, 1}, 0.8f), {0.16f, 0.40f, 0.28f, 1});
                triangle({x - half * 0.35f, top - 0.6f * k, z - 0.04f},
                         {x + half * 0.35f, top - 0.6f * k, z - 0.04f}, {x, top, z - 0.04f},
                         propAccent, propAccent);
            }
        }
    }
    if (p.d.indices.empty()) return;
    drawnInPieces(engine(), object(), "Props", p.d, vertexColoured("mini_props"));
}

void MiniTrack::buildGround() {
    Engine& e = engine();
    const std::vector<Vec2>& g = profile_.ground;
    SceneObject& ground = e.createObject("Ground", &object());
    ground.setTag("Ground");
    auto* chain = ground.addComponent<EdgeCollider2D>();
    chain->points = List<Vec2>(g);
    chain->friction = 1.2f;

    Painter p;
    for (std::size_t i = 1; i < g.size(); ++i) {
        Vec2 a = g[i - 1], b = g[i];
        // A wall (a trench's side, a cliff's face) is bare rock, no grass grows on it.
        bool wall = std::abs(b.y - a.y) > 3 * std::abs(b.x - a.x);
        Color band = wall ? shade(dirtColor, 0.9f) : grassColor;
        Color top = wall ? shade(dirtColor, 0.8f) : grassTopColor;
        // The front face: dirt down to the bottom, a grass band along the top edge.
        p.quad({a.x, kBottomY, kFrontZ}, {b.x, kBottomY, kFrontZ}, {b.x, b.y - kGrassBand, kFrontZ},
               {a.x, a.y - kGrassBand, kFrontZ}, deepColor, dirtColor);
        p.quad({a.x, a.y - kGrassBand, kFrontZ}, {b.x, b.y - kGrassBand, kFrontZ},
               {b.x, b.y, kFrontZ}, {a.x, a.y, kFrontZ}, shade(band, 0.8f), band);
        // The top, seen from above: grass running back from the front edge.
        p.quad({a.x, a.y, kFrontZ}, {b.x, b.y, kFrontZ}, {b.x, b.y, kBackZ}, {a.x, a.y, kBackZ},
               top, shade(top, 0.85f));
    }
    drawnInPieces(e, ground, "Look", p.d, vertexColoured("mini_ground"));
}

void MiniTrack::buildTrenches() {
    Engine& e = engine();
    int index = 0;
    auto wood = vertexColoured("mini_bridge");
    Color plank{0.62f, 0.42f, 0.22f, 1}, rope{0.35f, 0.24f, 0.14f, 1};
    std::size_t bridge = 0;
    for (const MiniProfile::Trench& t : profile_.trenches) {
        ++index;
        // The trench's back wall, where the ground's top ends behind the track: dirt from the
        // floor up to the line between the lips, so the water and the gap over it show the
        // trench's far side rather than the hills beyond.
        Painter back;
        back.quad({t.x0, t.floorY, kBackZ}, {t.x1, t.floorY, kBackZ}, {t.x1, t.farLipY, kBackZ},
                  {t.x0, t.lipY, kBackZ}, shade(deepColor, 0.8f), shade(dirtColor, 0.75f));
        drawn(e, object(), "BackWall" + std::to_string(index), std::move(back.d),
              vertexColoured("mini_trench_wall"));

        // Water fills the trench up to a little below the lower lip: the roof sensor meets it
        // as ground, so a car that falls in fails.
        SceneObject& water = e.createObject("Water" + std::to_string(index), &object());
        water.setTag("Ground");
        float top = std::min(t.lipY, t.farLipY) - 1.6f;
        water.setPosition({(t.x0 + t.x1) * 0.5f, (t.floorY + top) * 0.5f, 0});
        auto* sensor = water.addComponent<BoxCollider2D>();
        sensor->isTrigger = true;
        sensor->size = {t.x1 - t.x0, top - t.floorY};
        Painter w;
        float hx = (t.x1 - t.x0) * 0.5f, hy = (top - t.floorY) * 0.5f;
        w.quad({-hx, -hy, kFrontZ}, {hx, -hy, kFrontZ}, {hx, hy, kFrontZ}, {-hx, hy, kFrontZ},
               shade(waterColor, 0.6f), waterColor);
        drawn(e, water, "Look", std::move(w.d), vertexColoured("mini_water", true));

        if (!t.bridge || bridge >= profile_.bridges.size()) continue;
        const std::vector<Vec2>& pts = profile_.bridges[bridge++];
        SceneObject& b = e.createObject("Bridge" + std::to_string(index), &object());
        b.setTag("Ground");
        auto* deck = b.addComponent<EdgeCollider2D>();
        deck->points = List<Vec2>(pts);
        deck->friction = 1.2f;
        Painter d;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            Vec2 a = pts[i - 1], c = pts[i];
            float gap = 0.06f;
            // A plank across the deck's depth, its front face and its top.
            d.quad({a.x + gap, a.y - 0.25f, kFrontZ}, {c.x - gap, c.y - 0.25f, kFrontZ},
                   {c.x - gap, c.y, kFrontZ}, {a.x + gap, a.y, kFrontZ}, shade(plank, 0.7f), plank);
            d.quad({a.x + gap, a.y, kFrontZ}, {c.x - gap, c.y, kFrontZ}, {c.x - gap, c.y, kBackZ},
                   {a.x + gap, a.y, kBackZ}, plank, shade(plank, 0.85f));
            // The rope rail above it.
            d.quad({a.x, a.y + 0.9f, kFrontZ - 0.05f}, {c.x, c.y + 0.9f, kFrontZ - 0.05f},
                   {c.x, c.y + 1.0f, kFrontZ - 0.05f}, {a.x, a.y + 1.0f, kFrontZ - 0.05f}, rope,
                   rope);
        }
        for (Vec2 post : {pts.front(), pts.back()})
            d.quad({post.x - 0.12f, post.y - 0.3f, kFrontZ - 0.06f},
                   {post.x + 0.12f, post.y - 0.3f, kFrontZ - 0.06f},
                   {post.x + 0.12f, post.y + 1.2f, kFrontZ - 0.06f},
                   {post.x - 0.12f, post.y + 1.2f, kFrontZ - 0.06f}, rope, rope);
        drawn(e, b, "Look", std::move(d.d), wood);
    }
}

void MiniTrack::buildFinishAndWalls() {
    Engine& e = engine();
    float fx = profile_.finishX;
    float fy = profile_.heightAt(fx);
    SceneObject& finish = e.createObject("Finish", &object());
    finish.setTag("Complete");
    finish.setPosition({fx, fy + 10, 0});
    auto* line = finish.addComponent<BoxCollider2D>();
    line->isTrigger = true;
    line->size = {1, 20};
    // A chequered banner on two poles over the line, facing the camera from behind the car's
    // plane: the car drives past in front of it, and it reads the same from any side of the view.
    Painter f;
    Color pole{0.85f, 0.85f, 0.88f, 1}, dark{0.08f, 0.08f, 0.1f, 1}, light{0.97f, 0.97f, 0.97f, 1};
    constexpr int kColumns = 8, kRows = 2;
    constexpr float kCell = 0.4f, kPoleHeight = 4.2f;
    float base = -10, z = kBackZ - 0.2f;
    float half = kCell * static_cast<float>(kColumns) * 0.5f;
    for (float px : {-half - 0.1f, half + 0.1f})
        f.quad({px - 0.1f, base, z}, {px + 0.1f, base, z}, {px + 0.1f, base + kPoleHeight, z},
               {px - 0.1f, base + kPoleHeight, z}, pole, pole);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            float y0 = base + kPoleHeight - kCell * static_cast<float>(kRows - row);
            float x0 = -half + kCell * static_cast<float>(col);
            Color c = (row + col) % 2 ? dark : light;
            f.quad({x0, y0, z}, {x0 + kCell, y0, z}, {x0 + kCell, y0 + kCell, z},
                   {x0, y0 + kCell, z}, c, c);
        }
    // The finish stripe across the grass.
    for (int k = 0; k < 6; ++k) {
        float z0 = kFrontZ + (kBackZ - kFrontZ) * static_cast<float>(k) / 6.0f;
        float z1 = kFrontZ + (kBackZ - kFrontZ) * static_cast<float>(k + 1) / 6.0f;
        Color c = k % 2 ? dark : light;
        f.quad({-0.5f, base + 0.01f, z0}, {0.5f, base + 0.01f, z0}, {0.5f, base + 0.01f, z1},
               {-0.5f, base + 0.01f, z1}, c, c);
    }
    drawn(e, finish, "Look", std::move(f.d), vertexColoured("mini_finish"));

    // Walls at both ends keep the car on the track.
    float ends[] = {-3.0f, profile_.endX - 1};
    for (int i = 0; i < 2; ++i) {
        SceneObject& w = e.createObject(i == 0 ? "StartWall" : "EndWall", &object());
        float wy = profile_.heightAt(ends[i]);
        w.setPosition({ends[i], wy + 5, 0});
        w.addComponent<BoxCollider2D>()->size = {1, 14};
        Painter p;
        Color stone{0.45f, 0.42f, 0.40f, 1};
        p.quad({-0.5f, -7, kFrontZ - 0.05f}, {0.5f, -7, kFrontZ - 0.05f},
               {0.5f, 7, kFrontZ - 0.05f}, {-0.5f, 7, kFrontZ - 0.05f}, shade(stone, 0.7f), stone);
        drawn(e, w, "Look", std::move(p.d), vertexColoured("mini_wall"));
    }
}

void MiniTrack::buildBackdrop() {
    Engine& e = engine();
    SceneObject& back = e.createObject("Backdrop", &object());
    float from = -160, to = profile_.endX + 220;
    struct Layer {
        float z, base, height, wave;
        Color color;
    };
    const Layer layers[] = {{120, -6, 26, 90, farHillColor}, {50, -5, 12, 40, nearHillColor}};
    Painter p;
    const float firstPhase = static_cast<float>(seed) * 1.7f;
    // The near layer first: the far one's pixels behind it then fail the depth test unshaded.
    for (int i = 1; i >= 0; --i) {
        const Layer& l = layers[i];
        float phase = i == 0 ? firstPhase : firstPhase + 2.1f;
        for (float x = from; x < to; x += 4) {
            auto h = [&](float xx) {
                return l.base + l.height * (0.6f + 0.4f * std::sin(xx / l.wave * 6.283f + phase) +
                                            0.25f * std::sin(xx / l.wave * 15.7f + phase * 2));
            };
            p.quad({x, -60, l.z}, {x + 4, -60, l.z}, {x + 4, h(x + 4), l.z}, {x, h(x), l.z},
                   shade(l.color, 0.75f), l.color);
        }
    }
    drawnInPieces(e, back, "Look", p.d, vertexColoured("mini_hills"));
}

void MiniTrack::buildCoins() {
    if (coinTemplate.empty()) return;
    Engine& e = engine();
    SceneObject& coins = e.createObject("Coins", &object());
    int n = 0;
    for (Vec2 c : profile_.coins) {
        // Upright: the template's own parts turn the face towards the camera, and a collected
        // coin rises straight up.
        SceneObject& coin = e.instantiate(coinTemplate, {c.x, c.y, 0}, Quat{}, &coins);
        coin.setName("Coin" + std::to_string(++n));
        if (SceneObject* spin = coin.findChild("Spin")) coins_.push_back({spin, c.x});
    }
    // Along the track, so that a frame walks only the coins near the camera.
    std::stable_sort(coins_.begin(), coins_.end(),
                     [](const Spinning& a, const Spinning& b) { return a.x < b.x; });
}

void MiniTrack::onUpdate() {
    if (coins_.empty() || coinTurnSpeed == 0) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    float cx = cam->object().position().x;
    float t = Time::time();
    // The first coin no farther behind the camera than kCoinsTurnWithin.
    auto first = std::lower_bound(coins_.begin(), coins_.end(), cx, [](const Spinning& c, float x) {
        return x - c.x > kCoinsTurnWithin;
    });
    for (auto it = first; it != coins_.end() && it->x - cx <= kCoinsTurnWithin; ++it) {
        SceneObject* spin = it->spin.get();
        if (!spin) continue;
        // Each coin a little behind the one before it, so a line of coins ripples. A turn about
        // y alone: the same rotation as Quat::euler(0, angle, 0), without its two idle turns.
        float angle = std::fmod(t * coinTurnSpeed - it->x * 12.0f, 360.0f);
        spin->setLocalRotation(Quat::angleAxis(angle, Vec3::up()).normalized());
    }
}

}  // namespace zk
