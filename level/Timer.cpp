#include "level/Timer.h"

#include "platform/ui/Text.h"

namespace zk {

void Timer::reflect(TypeBuilder<Timer>& t) {
    t.field("timeRemaining", &Timer::timeRemaining);
    t.field("timerIsRunning", &Timer::timerIsRunning);
    t.field("timeText", &Timer::timeText);
}

}  // namespace zk
