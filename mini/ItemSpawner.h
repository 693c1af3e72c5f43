#pragma once
// Settings for laying out pickups, kept in the scene for a layout tool; nothing runs in the
// game.
#include <string>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class ItemSpawner : public Component {
  public:
    List<TemplateRef> Items;
    Ref<SceneObject> parent;
    Ref<SceneObject> mover;
    float distance = 1000;
    std::string itemName = "Item";
    float betweenItems = 1.4f;
    float betweenEachItemSet = 14;
    float itemsDurationOnEachSet = 14;

    static void reflect(TypeBuilder<ItemSpawner>& t);
};

// Registers the mini game's components; safe to call any number of times.
void registerMiniTypes();

}  // namespace zk
