#pragma once
// Calls bound operations at set game times after its object is shown: the countdown panel's
// "3, 2, 1, go" and the stunt intro's ending. Showing the object again plays the list from
// the start; hiding it stops it. Calls are made in the order listed, each once its time has
// come; one that hides the object ends the play there.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

struct TimedCall {
    float time = 0;  // game seconds after the object was shown
    OperationBinding call;

    static void reflect(StructBuilder<TimedCall>& b) {
        b.field("time", &TimedCall::time);
        b.field("call", &TimedCall::call);
    }
};

class TimedCalls : public Component {
  public:
    List<TimedCall> calls;

    void onEnabled() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<TimedCalls>& t);

  private:
    float elapsed_ = 0;
    int next_ = 0;
};

}  // namespace zk
