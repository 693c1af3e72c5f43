/*
 * Turns camera fields into pixel rectangles, matrices and point conversions, and lists an engine's
 * cameras in depth order. World, viewport and screen conversions chain through viewport space, and
 * share the clipped rectangle and its aspect ratio. Enabling and disabling keep a per-engine list
 * up to date; the camera queries copy that list, then filter and sort the copy.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/EnabledList.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Screen.h"

namespace zk {

void ViewportRect::reflect(StructBuilder<ViewportRect>& b) {
    b.field("x", &ViewportRect::x);
    b.field("y", &ViewportRect::y);
    b.field("width", &ViewportRect::width);
    b.field("height", &ViewportRect::height);
}

void Camera::pixelRect(int sw, int sh, float& x, float& y, float& w, float& h) const {
    // Clipped to the screen as a viewport must be.
    float x0 = clampf(rect.x, 0, 1), y0 = clampf(rect.y, 0, 1);
    // The far edges are clipped, not the size, so a rectangle hanging off the screen loses only
    // the part outside: x = 0.5 with width 0.75 ends at 1 and is half the screen wide.
    float x1 = clampf(rect.x + rect.width, 0, 1), y1 = clampf(rect.y + rect.height, 0, 1);
    x = x0 * float(sw);
    y = y0 * float(sh);
    w = std::max(0.0f, x1 - x0) * float(sw);
    h = std::max(0.0f, y1 - y0) * float(sh);
}

float Camera::aspect() const {
    float x, y, w, h;
    const ScreenSize& screen = Screen::of(engine());
    pixelRect(screen.width, screen.height, x, y, w, h);
    // An empty viewport counts as square, because worldToViewportPoint divides by this value.
    return h > 0 && w > 0 ? w / h : 1.0f;
}

namespace {
float focal(float fov) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, 60 gives about 1.73. The clamp
    // keeps the tangent away from zero and from its pole at 180 degrees.
    return 1.0f / std::tan(clampf(fov, 1e-3f, 179.0f) * kDegToRad * 0.5f);
}
}  // namespace

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 local = object().rotation().inverse() * (world - object().position());
    float f = focal(fieldOfView);
    // A point exactly in the camera's plane has no projection; keep it finite.
    float z = std::fabs(local.z) < 1e-12f ? 1e-12f : local.z;
    float ndcX = f / aspect() * local.x / z;
    float ndcY = f * local.y / z;
    // Depth goes back unadjusted, so a negative z marks a point behind the camera, whose x and y
    // come out mirrored by the division.
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    float f = focal(fieldOfView);
    float d = v.z;
    // Undoes worldToViewportPoint step by step. With a 90 degree field and aspect 2, (1, 0.5, 10)
    // becomes local (20, 0, 10). At depth 0 every point lands on the camera itself.
    Vec3 local{(v.x * 2 - 1) * d * aspect() / f, (v.y * 2 - 1) * d / f, d};
    return object().position() + object().rotation() * local;
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    float x, y, w, h;
    const ScreenSize& screen = Screen::of(engine());
    pixelRect(screen.width, screen.height, x, y, w, h);
    return {x + v.x * w, y + v.y * h, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    float x, y, w, h;
    const ScreenSize& screen = Screen::of(engine());
    pixelRect(screen.width, screen.height, x, y, w, h);
    return {w > 0 ? (s.x - x) / w : 0, h > 0 ? (s.y - y) / h : 0, s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Mat4 Camera::viewMatrix() const {
    return zk::viewMatrix(object().position(), object().rotation());
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(1e-4f, nearClipPlane);
    // Far stays at least 0.1% beyond near, so the depth range can't collapse: near 0.3 with far
    // 0.1 gives 0.3003.
    float f = std::max(n * 1.001f, farClipPlane);
    return perspective(clampf(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

void Camera::onEnabled() {
    EnabledList<Camera>::of(engine()).add(this);
}

void Camera::onDisabled() {
    EnabledList<Camera>::of(engine()).remove(this);
}

std::vector<Camera*> Camera::allCameras() {
    return Engine::hasCurrent() ? allCameras(Engine::current()) : std::vector<Camera*>{};
}

Camera* Camera::main() {
    return Engine::hasCurrent() ? main(Engine::current()) : nullptr;
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    std::vector<Camera*> all = EnabledList<Camera>::of(engine).items();
    std::erase_if(all, [](Camera* c) { return !c->activeAndEnabled(); });
    if (all.size() > 1)
        std::sort(all.begin(), all.end(),
                  [](Camera* a, Camera* b) { return beforeInScene(*a, *b); });
    // Must be stable, to keep the scene order of the sort above among equal depths: A, B, C with
    // depths 1, 0, 1 become B, A, C.
    std::stable_sort(all.begin(), all.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return all;
}

Camera* Camera::main(Engine& engine) {
    auto all = allCameras(engine);
    for (Camera* c : all) {
        // With several tagged cameras, the lowest depth wins.
        if (c->object().compareTag("MainCamera")) return c;
    }
    return all.empty() ? nullptr : all.front();
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    // Same limits as the clamps in focal() and projectionMatrix(), which still matter because code
    // can assign these public fields directly.
    t.field("fieldOfView", &Camera::fieldOfView).range(1e-3, 179);
    t.field("nearClipPlane", &Camera::nearClipPlane).range(1e-4, 1e9);
    t.field("farClipPlane", &Camera::farClipPlane).range(1e-3, 1e9);
    t.field("depth", &Camera::depth);
    t.field("rect", &Camera::rect);
    t.field("clearFlags", &Camera::clearFlags).range(0, 3);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
}

}  // namespace zk
