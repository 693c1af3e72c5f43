/*
 * Registers the mini game's seven component classes by name and lists the fields of ItemSpawner,
 * which has no behaviour of its own. A component added to the mini game needs its own line in
 * registerMiniTypes.
 */
#include "mini/CarController.h"
#include "mini/CarInput.h"
#include "mini/DeadTrigger.h"
#include "mini/GameManagerMini.h"
#include "mini/ItemSpawner.h"
#include "mini/ScoreItem.h"
#include "mini/SmoothFollow2D.h"

namespace zk {

// The strings are separate from the C++ names, so renaming a member leaves its reflected name as
// it was.
void ItemSpawner::reflect(TypeBuilder<ItemSpawner>& t) {
    t.field("Items", &ItemSpawner::Items);
    t.field("parent", &ItemSpawner::parent);
    t.field("mover", &ItemSpawner::mover);
    t.field("distance", &ItemSpawner::distance);
    t.field("itemName", &ItemSpawner::itemName);
    t.field("betweenItems", &ItemSpawner::betweenItems);
    t.field("betweenEachItemSet", &ItemSpawner::betweenEachItemSet);
    t.field("itemsDurationOnEachSet", &ItemSpawner::itemsDurationOnEachSet);
}

void registerMiniTypes() {
    Registry& r = Registry::instance();
    r.add<GameManagerMini>("GameManagerMini");
    r.add<CarController>("CarController");
    r.add<CarInput>("CarInput");
    r.add<DeadTrigger>("DeadTrigger");
    r.add<ScoreItem>("ScoreItem");
    r.add<SmoothFollow2D>("SmoothFollow2D");
    r.add<ItemSpawner>("ItemSpawner");
}

}  // namespace zk
