#include "platform/render/Light.h"

#include "platform/core/Engine.h"

namespace zk {

Vec3 Light::direction() const {
    return object().forward();
}

Light* Light::sun() {
    if (!Engine::hasCurrent()) return nullptr;
    for (Light* l : Engine::current().findComponents<Light>()) {
        if (l->activeAndEnabled()) return l;
    }
    return nullptr;
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity).range(0, 100);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength).range(0, 1);
    t.field("shadowDistance", &Light::shadowDistance).range(1, 10000);
}

const RenderEnvironment& RenderEnvironment::active() {
    static const RenderEnvironment defaults;
    if (Engine::hasCurrent()) {
        for (RenderEnvironment* e : Engine::current().findComponents<RenderEnvironment>()) {
            if (e->activeAndEnabled()) return *e;
        }
    }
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
