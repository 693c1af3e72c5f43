#pragma once
// Keeps a widget where a scene object stands on screen, as the main camera sees it: the coin
// burst starts from the bike. Follows the shown object of that name (of a level's hidden
// bikes, the one being ridden), found afresh when the one followed goes. Runs after the
// cameras have moved, so it sits on the drawn frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class ScreenFollow : public Component {
  public:
    std::string followName;
    Vec3 offset;  // world units above or beside the object

    void onLateUpdate() override;
    static void reflect(TypeBuilder<ScreenFollow>& t);

  private:
    Ref<SceneObject> followed_;
};

}  // namespace zk
