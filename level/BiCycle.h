#pragma once
// What the level knows of one bike beyond its root object: its handlebar variants (entry
// "Handles" + bike index is the one fitted in the garage) and its own front camera.
#include "platform/core/Codec.h"
#include "platform/core/Ref.h"

namespace zk {

struct BiCycle {
    List<Ref<SceneObject>> handle;
    Ref<SceneObject> cameraFront;

    static void reflect(StructBuilder<BiCycle>& b) {
        b.field("handle", &BiCycle::handle);
        b.field("cameraFront", &BiCycle::cameraFront);
    }
};

}  // namespace zk
