#pragma once
// What the level and the garage know of one bike beyond its root object: its handlebar variants
// (entry "Handles" + bike index is the one fitted in the garage), its own front camera, and the
// material its tyres are drawn with (the garage gives it another tread).
#include "platform/core/Codec.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace zk {

struct BiCycle {
    List<Ref<SceneObject>> handle;
    Ref<SceneObject> cameraFront;
    std::shared_ptr<Material> trye;

    static void reflect(StructBuilder<BiCycle>& b) {
        b.field("handle", &BiCycle::handle);
        b.field("cameraFront", &BiCycle::cameraFront);
        b.field("trye", &BiCycle::trye);
    }
};

}  // namespace zk
