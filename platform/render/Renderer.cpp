/*
 * Turns an engine's scene into a FrameScene and passes it to a backend. gather() collects the mesh
 * renderers once as candidates with bounding spheres, then culls and sorts that list for each
 * camera and filters it again for the shadow map. Batched renderers and particles become vertex
 * lists built on the CPU for each camera. gatherStaged() builds a simpler frame from the objects
 * handed to it, for the backend to prepare from. Draw items hold raw pointers to meshes and
 * materials, so a frame is usable only while the renderers it came from keep theirs.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/EnabledList.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Screen.h"

namespace zk {

namespace {

// Six planes taken straight from a view-projection matrix, in the space the matrix maps from (the
// world here). Each one's normal points inwards, so a point inside gives a value of zero or more
// for all six.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // The matrix is stored by columns, so row i is found at i, i + 4, i + 8 and i + 12.
        auto row = [&](int i) { return Vec4{m.m[i], m.m[4 + i], m.m[8 + i], m.m[12 + i]}; };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vec4 a, Vec4 b, float s) {
            return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        };
        // A clip-space point is inside when -w <= x <= w, and the same for y and z. "x + w >= 0"
        // is row 3 plus row 0 applied to the point, "w - x >= 0" is row 3 minus row 0, and so on
        // for the other pairs.
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
    }
    // True only when the sphere lies wholly behind one plane. A sphere near a corner can miss the
    // frustum and still pass, which costs a draw but never drops something visible.
    bool outside(Vec3 c, float radius) const {
        for (const Vec4& p : planes) {
            // The planes are not normalised, so the radius is scaled by the normal's length
            // instead of dividing the distance by it.
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * len) return true;
        }
        return false;
    }
};

// A renderer that could be drawn, with its world bounding sphere; every camera and the shadow pass
// test the same list. A null `group` means it is drawn by itself.
struct Candidate {
    DrawItem item;
    Vec3 centre;
    float radius;
    int layer;
    bool anyDistance = false;
    const Material* group = nullptr;  // batched: the shared material it is drawn with
    Color tint;                       // batched: its own colour
};

std::vector<Candidate> collectRenderers(Engine& engine) {
    std::vector<Candidate> out;
    for (MeshRenderer* r : EnabledList<MeshRenderer>::of(engine).items()) {
        if (!r->activeAndEnabled() || !r->mesh || r->mesh->triangleCount() == 0) continue;
        Candidate c;
        c.item.mesh = r->mesh.get();
        c.item.material = &r->drawMaterial();
        c.item.model = r->object().drawnLocalToWorld();
        c.item.castShadows = r->castShadows;
        c.item.receiveShadows = r->receiveShadows;
        Vec3 s = r->object().lossyScale();
        // The largest axis keeps the sphere around the mesh under uneven scaling: a scale of (1,
        // -3, 2) and a mesh radius of 0.5 give 1.5. The absolute value is for mirrored objects.
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        c.centre = c.item.model.transformPoint(r->mesh->boundsCentre());
        c.radius = r->mesh->boundsRadius() * scale;
        c.layer = r->object().layer();
        c.anyDistance = r->anyDistance;
        if (r->batched) {
            // Grouping goes by the source material while the tint comes from the drawn one, so
            // copies that differ in colour still share a batch. Without a source the drawn
            // material stands in, which keeps `group` non-null for every batched renderer.
            c.group = r->sourceMaterial() ? r->sourceMaterial() : c.item.material;
            c.tint = c.item.material->color();
        }
        out.push_back(c);
    }
    return out;
}

// Batched renderers of one mesh and material become one dynamic batch: each copy's vertices
// placed on the CPU in its own colour, drawn with a white copy of the shared material.
void addBatches(CameraView& view, const std::vector<const Candidate*>& seen) {
    // Sorting by address only brings equal pairs next to each other, so one pass can cut the list
    // into batches; the order between groups carries no meaning.
    std::vector<const Candidate*> order(seen);
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
        if (a->group != b->group) return a->group < b->group;
        return a->item.mesh < b->item.mesh;
    });
    DynamicBatch* batch = nullptr;
    const Candidate* first = nullptr;
    for (const Candidate* c : order) {
        if (!first || c->group != first->group || c->item.mesh != first->item.mesh) {
            first = c;
            view.particles.emplace_back();
            // The pointer is taken again after each emplace_back, since growing the vector may
            // move the batches already in it.
            batch = &view.particles.back();
            auto white = std::make_shared<Material>(*c->group);
            white->setColor(Color::white());
            white->setUnlit(true);
            // `material` is a raw pointer, so the batch also owns the copy to keep it alive as
            // long as the frame.
            batch->ownedMaterial = white;
            batch->material = white.get();
        }
        const MeshData& d = c->item.mesh->data();
        // Indices count from the batch's first vertex, so each copy shifts its own by what is
        // already there: the second copy of a 24-vertex mesh starts at 24.
        auto base = static_cast<std::uint32_t>(batch->vertices.size());
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            Vec2 uv = i < d.uvs.size() ? d.uvs[i] : Vec2{};
            batch->vertices.push_back({c->item.model.transformPoint(d.positions[i]), uv, c->tint});
        }
        for (std::uint32_t i : d.indices)
            batch->indices.push_back(base + i);
    }
}

// Builds one batch of quads for each system with live particles. It reads view.position and
// view.forward for the sorting, so the caller must have set them.
void addParticles(Engine& engine, CameraView& view, Quat cameraRotation) {
    Vec3 right = cameraRotation * Vec3::right();
    Vec3 up = cameraRotation * Vec3::up();
    for (ParticleSystem* ps : EnabledList<ParticleSystem>::of(engine).items()) {
        if (!ps->activeAndEnabled() || ps->particles().empty()) continue;
        static const Material defaultParticle = [] {
            Material m("Default-Particle");
            m.setBlendMode(BlendMode::Transparent);
            m.setUnlit(true);
            return m;
        }();
        DynamicBatch batch;
        batch.material = ps->material ? ps->material.get() : &defaultParticle;
        // Back to front within the system so blending reads right.
        std::vector<const Particle*> order;
        for (const Particle& p : ps->particles())
            order.push_back(&p);
        // Depth is measured along the view direction, not as distance from the eye, which matches
        // quads that all lie parallel to the view plane.
        std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            return dot(a->position - view.position, view.forward) >
                   dot(b->position - view.position, view.forward);
        });
        for (const Particle* p : order) {
            // Half the size is the offset from the centre to each side: sizes 0.3 to 0.6 at age
            // 0.75 of 1.5 give t = 0.5, a size of 0.45 and a half of 0.225.
            float t = clampf(p->age / p->lifetime, 0, 1);
            float half = lerpf(ps->startSize, ps->endSize, t) * 0.5f;
            Color c = lerp(ps->startColor, ps->endColor, t);
            auto base = static_cast<std::uint32_t>(batch.vertices.size());
            Vec3 r = right * half, u = up * half;
            batch.vertices.push_back({p->position - r - u, {0, 0}, c});
            batch.vertices.push_back({p->position + r - u, {1, 0}, c});
            batch.vertices.push_back({p->position + r + u, {1, 1}, c});
            batch.vertices.push_back({p->position - r + u, {0, 1}, c});
            // The corners run bottom left, bottom right, top right, top left; these two triangles
            // wind clockwise as the camera sees them.
            for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
                batch.indices.push_back(base + i);
        }
        view.particles.push_back(std::move(batch));
    }
}

}  // namespace

FrameScene Renderer::gather(Engine& engine) {
    FrameScene f;
    const QualityLevel& q = QualitySettings::of(engine).level();
    const ScreenSize& screen = Screen::of(engine);
    f.width = screen.width;
    f.height = screen.height;
    f.renderScale = q.renderScale;
    f.msaa = q.msaa;
    f.blendMipmaps = q.blendMipmaps;

    const RenderEnvironment& env = RenderEnvironment::active(engine);
    f.skyTop = env.skyTop;
    f.skyHorizon = env.skyHorizon;
    f.skyBottom = env.skyBottom;
    f.ambientSky = env.ambientSky;
    f.ambientGround = env.ambientGround;
    f.fog = env.fog;
    f.fogColor = env.fogColor;
    f.fogStart = env.fogStart;
    // Keeps the end beyond the start, so the fog range is not zero or negative: a start and end of
    // 50 become 50 and 50.001.
    f.fogEnd = std::max(env.fogEnd, env.fogStart + 1e-3f);

    Light* sun = Light::sun(engine);
    if (sun) {
        f.lightDirection = sun->direction().normalized();
        f.lightColor = sun->color;
        f.lightIntensity = sun->intensity;
        f.shadowStrength = sun->shadowStrength;
    }

    std::vector<Candidate> candidates = collectRenderers(engine);
    for (Camera* cam : Camera::allCameras(engine)) {
        CameraView v;
        Quat camRotation;
        cam->object().drawnPose(v.position, camRotation);
        v.view = zk::viewMatrix(v.position, camRotation);
        v.projection = cam->projectionMatrix();
        v.viewProjection = v.projection * v.view;
        v.forward = camRotation * Vec3::forward();
        v.nearPlane = cam->nearClipPlane;
        v.farPlane = cam->farClipPlane;
        cam->pixelRect(f.width, f.height, v.viewportX, v.viewportY, v.viewportWidth,
                       v.viewportHeight);
        // A camera with an empty viewport adds no view to the frame.
        if (v.viewportWidth <= 0 || v.viewportHeight <= 0) continue;
        v.clear = cam->clearFlags;
        v.background = cam->backgroundColor;
        // With a draw distance of 400 and a far plane of 1000, ordinary renderers stop at 400 and
        // those marked `anyDistance` at 1000.
        float reach = std::min(q.drawDistance, cam->farClipPlane);
        Frustum frustum(v.viewProjection);
        std::vector<const Candidate*> batched;
        for (const Candidate& c : candidates) {
            // The mask keeps the shift within 0..31, so layer 33 tests bit 1. Renderers dropped
            // here are not counted in `culled`.
            if (!(cam->cullingMask & (1 << (c.layer & 31)))) continue;
            float d = distance(c.centre, v.position);
            // The nearest point of the sphere decides: at a reach of 400, an object 405 away with
            // a radius of 10 is still drawn.
            if (d - c.radius > (c.anyDistance ? cam->farClipPlane : reach) ||
                frustum.outside(c.centre, c.radius)) {
                ++v.culled;
                continue;
            }
            if (c.group) {
                // These point into `candidates`, which must not change until addBatches() has run.
                batched.push_back(&c);
                continue;
            }
            DrawItem item = c.item;
            item.viewDistance = d;
            (item.material->transparent() ? v.transparent : v.opaque).push_back(item);
        }
        // Stable: renderers come in the order they were enabled, and equals keep it.
        std::stable_sort(
            v.opaque.begin(), v.opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDistance < b.viewDistance; });
        // Far to near, so that each transparent surface blends over what lies behind it.
        std::stable_sort(
            v.transparent.begin(), v.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDistance > b.viewDistance; });
        addBatches(v, batched);
        addParticles(engine, v, camRotation);
        f.cameras.push_back(std::move(v));
    }

    Camera* mainCam = Camera::main(engine);
    if (q.shadows && q.shadowMapSize > 0 && sun && sun->shadows && mainCam) {
        // One shadow map covers a sphere ahead of the main camera.
        float reach = std::min(sun->shadowDistance, q.drawDistance);
        // The sphere's near side touches the camera and its far side ends at `reach`: a reach of
        // 80 gives a radius of 40, centred 40 ahead.
        float radius = reach * 0.5f;
        Vec3 centre = mainCam->object().position() + mainCam->object().forward() * radius;
        Vec3 dir = f.lightDirection;
        // A light pointing almost straight up or down is nearly parallel to the up vector, which
        // would leave the rotation undefined, so forward serves as the reference.
        Quat lightRot =
            Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
        // Snap the centre to whole shadow texels so that the edges do not crawl as it moves.
        Mat4 toLight = zk::viewMatrix(Vec3{}, lightRot);
        // The view sits at the world origin, so this only rotates, and the texel grid stays fixed
        // to the world while the light's direction holds. With a radius of 40 and a 1024 map a
        // texel is 0.078125, and an x of 10.1 snaps to 10.078125.
        Vec3 lc = toLight.transformPoint(centre);
        float texel = 2 * radius / float(q.shadowMapSize);
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        centre = lightRot * lc;
        // The eye stands three radii before the centre and the box is six deep, so casters between
        // the sun and the sphere are caught as well.
        Mat4 lightView = zk::viewMatrix(centre - dir * (radius * 3), lightRot);
        f.lightViewProjection =
            orthographic(-radius, radius, -radius, radius, 0.1f, radius * 6) * lightView;
        Frustum lightFrustum(f.lightViewProjection);
        // Casters are tested against the light's box and not the camera's frustum, since an object
        // out of sight can throw a shadow into view. Batched and transparent renderers cast none.
        for (const Candidate& c : candidates) {
            if (c.item.castShadows && !c.group && !c.item.material->transparent() &&
                !lightFrustum.outside(c.centre, c.radius)) {
                f.shadowCasters.push_back(c.item);
            }
        }
        f.shadowMapSize = q.shadowMapSize;
        f.shadowTaps = q.shadowTaps;
    }
    return f;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    // Must be read before the null backend fills the gap, or every renderer would seem to have a
    // GPU.
    gpu_ = backend_ != nullptr;
    if (!backend_) backend_ = makeNullBackend();
}

std::shared_ptr<Renderer> Renderer::create(Window* window) {
    std::unique_ptr<RenderBackend> backend;
    if (window) backend = makeGlBackend(*window);
    return std::make_shared<Renderer>(std::move(backend));
}

void Renderer::render(double /*interpolation*/) {
    ++framesDrawn_;
    if (!gpu_) {
        // Only marks the frame; lastFrame() gathers it on demand. The frame still counts in
        // framesDrawn().
        frameStale_ = true;
        return;
    }
    frame_ = gather(engine());
    backend_->draw(frame_, ui_);
}

// Walks the components of the given objects directly instead of the engine's enabled lists. Items
// get no model matrix or view distance and nothing is culled, since only what is drawn with
// matters here, not where.
FrameScene Renderer::gatherStaged(Engine& engine,
                                  const std::vector<std::unique_ptr<SceneObject>>& objects) {
    FrameScene f;
    const QualityLevel& q = QualitySettings::of(engine).level();
    f.width = Screen::of(engine).width;
    f.height = Screen::of(engine).height;
    f.renderScale = q.renderScale;
    f.msaa = q.msaa;
    f.blendMipmaps = q.blendMipmaps;
    CameraView view;
    // Without an environment of its own the scene draws with the defaults'.
    static const RenderEnvironment defaults;
    f.fog = defaults.fog;
    bool environment = false, sun = false, camera = false;
    for (const auto& o : objects) {
        if (!o->activeSelf()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* env = dynamic_cast<const RenderEnvironment*>(c.get())) {
                // The first enabled environment wins, and likewise the first light below; later
                // ones change nothing.
                if (!environment) f.fog = env->fog;
                environment = true;
            } else if (auto* light = dynamic_cast<const Light*>(c.get())) {
                if (!sun) f.shadowMapSize = light->shadows ? q.shadowMapSize : 0;
                sun = true;
            } else if (dynamic_cast<const Camera*>(c.get())) {
                camera = true;
            } else if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                // Batched renderers are drawn from the CPU's vertices, unlit: nothing to ready.
                if (!r->mesh || r->mesh->triangleCount() == 0 || r->batched) continue;
                DrawItem item;
                item.mesh = r->mesh.get();
                item.material = &r->drawMaterial();
                item.castShadows = r->castShadows;
                item.receiveShadows = r->receiveShadows;
                (item.material->transparent() ? view.transparent : view.opaque).push_back(item);
            }
        }
    }
    // As gather() decides: shadows only with a sun that casts them, at a quality level that
    // draws them, seen by a camera.
    if (!q.shadows || !camera) f.shadowMapSize = 0;
    f.shadowTaps = q.shadowTaps;
    if (f.shadowMapSize > 0) {
        // Reads view.opaque, so it must come before the view is moved into the frame.
        for (const DrawItem& item : view.opaque)
            if (item.castShadows) f.shadowCasters.push_back(item);
    }
    // A frame without cameras tells sceneStaged() that there is nothing to prepare.
    if (!view.opaque.empty() || !view.transparent.empty()) f.cameras.push_back(std::move(view));
    return f;
}

bool Renderer::sceneStaged(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    if (!gpu_) return false;
    FrameScene staged = gatherStaged(engine(), objects);
    if (staged.cameras.empty()) return false;
    backend_->prepare(staged);
    return true;
}

// Gathers at most once after each render() without a GPU; further calls return the same frame
// until the next render(). The frame members are mutable so that this can stay const.
const FrameScene& Renderer::lastFrame() const {
    if (frameStale_) {
        frame_ = gather(engine());
        frameStale_ = false;
    }
    return frame_;
}

void Renderer::submitUi(UiDrawList list) {
    ui_ = std::move(list);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!backend_->readPixels(w, h, rgba)) {
        Log::warning("screenshot '" + file.string() + "' not written: the " +
                     std::string(backend_->name()) + " renderer has no pixels");
        return false;
    }
    return writePng(file, w, h, rgba);
}

}  // namespace zk
