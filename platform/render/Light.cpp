/*
 * Picks the one light and the one environment that apply to an engine's scene. Components enter a
 * per-engine list when enabled and leave it when disabled. Each query scans that list for the
 * active entry that comes first in the scene, so the order of enabling doesn't matter.
 */
#include "platform/render/Light.h"

#include "platform/core/EnabledList.h"
#include "platform/core/Engine.h"

namespace zk {

Vec3 Light::direction() const {
    return object().forward();
}

namespace {

// The first of the enabled ones as a walk of the scene would meet them.
template <class T>
T* firstInScene(const std::vector<T*>& enabled) {
    T* first = nullptr;
    for (T* c : enabled) {
        // The null test comes before beforeInScene, which needs two objects to compare. A single
        // pass is enough, since only the earliest entry is wanted.
        if (c->activeAndEnabled() && (!first || beforeInScene(*c, *first))) first = c;
    }
    return first;
}

}  // namespace

void Light::onEnabled() {
    EnabledList<Light>::of(engine()).add(this);
}

void Light::onDisabled() {
    EnabledList<Light>::of(engine()).remove(this);
}

Light* Light::sun(Engine& engine) {
    return firstInScene(EnabledList<Light>::of(engine).items());
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity).range(0, 100);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength).range(0, 1);
    t.field("shadowDistance", &Light::shadowDistance).range(1, 10000);
}

void RenderEnvironment::onEnabled() {
    EnabledList<RenderEnvironment>::of(engine()).add(this);
}

void RenderEnvironment::onDisabled() {
    EnabledList<RenderEnvironment>::of(engine()).remove(this);
}

const RenderEnvironment& RenderEnvironment::active(Engine& engine) {
    // Static, so the returned reference stays valid after the call; all engines without an active
    // environment share this one object.
    static const RenderEnvironment defaults;
    // This reference is to the component itself: later changes to its fields show through it, and
    // it must not be kept beyond the component's life.
    if (auto* e = firstInScene(EnabledList<RenderEnvironment>::of(engine).items())) return *e;
    return defaults;
}

void RenderEnvironment::reflect(TypeBuilder<RenderEnvironment>& t) {
    t.field("skyTop", &RenderEnvironment::skyTop);
    t.field("skyHorizon", &RenderEnvironment::skyHorizon);
    t.field("skyBottom", &RenderEnvironment::skyBottom);
    t.field("ambientSky", &RenderEnvironment::ambientSky);
    t.field("ambientGround", &RenderEnvironment::ambientGround);
    t.field("fog", &RenderEnvironment::fog);
    t.field("fogColor", &RenderEnvironment::fogColor);
    t.field("fogStart", &RenderEnvironment::fogStart).range(0, 1e9);
    t.field("fogEnd", &RenderEnvironment::fogEnd).range(0, 1e9);
}

}  // namespace zk
