#pragma once
// The end of the stunt intro: its last timed call starts the level.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class GameManager;

class CutScene : public Component {
  public:
    Ref<GameManager> manager;

    void CutSceneOff();

    static void reflect(TypeBuilder<CutScene>& t);
};

}  // namespace zk
