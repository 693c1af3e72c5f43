#pragma once
// Something shown only to a player who has keys to press, such as the list of the trick keys on
// the pause panel: on a phone it hides itself as it first shows, and stays hidden.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class KeyboardOnly : public Component {
  public:
    void onStarted() override;
    static void reflect(TypeBuilder<KeyboardOnly>&) {}
};

}  // namespace zk
