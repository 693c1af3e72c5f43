/*
 * Ends the stunt intro by forwarding one reflected operation to the level manager's GamePlay.
 */
#include "level/CutScene.h"

#include "level/GameManager.h"

namespace zk {

void CutScene::CutSceneOff() {
    manager->GamePlay();
}

void CutScene::reflect(TypeBuilder<CutScene>& t) {
    t.field("manager", &CutScene::manager);
    t.operation("CutSceneOff", &CutScene::CutSceneOff);
}

}  // namespace zk
