#include "level/TimedCalls.h"

#include "platform/core/Time.h"

namespace zk {

void TimedCalls::onEnabled() {
    elapsed_ = 0;
    next_ = 0;
}

void TimedCalls::onUpdate() {
    elapsed_ += Time::deltaTime();
    // The list is played in the order written; a call listed after a later time waits for it.
    while (next_ < calls.size() && calls[next_].time <= elapsed_) {
        const OperationBinding& call = calls[next_++].call;
        call.call();
        if (!activeAndEnabled()) break;
    }
}

void TimedCalls::reflect(TypeBuilder<TimedCalls>& t) {
    t.field("calls", &TimedCalls::calls);
}

}  // namespace zk
