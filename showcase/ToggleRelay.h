#pragma once
// Passes a toggle's change on only when it turns on. A toggle's own binding hears every
// change, so in a group the one switched off would call its operation too; bind the toggle's
// onValueChanged to Changed and put the operation in `whenOn` instead.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class ToggleRelay : public Component {
  public:
    OperationBinding whenOn;

    void Changed();
    static void reflect(TypeBuilder<ToggleRelay>& t);
};

}  // namespace zk
