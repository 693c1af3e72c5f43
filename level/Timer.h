#pragma once
// The level's stopwatch, on the manager's object. The countdown sets it running; the
// read-out and the advancing of the time come with the completion rules.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Text;

class Timer : public Component {
  public:
    float timeRemaining = 1;  // elapsed riding time, seconds; the scene's start value is above 0
    bool timerIsRunning = false;
    Ref<Text> timeText;

    static void reflect(TypeBuilder<Timer>& t);
};

}  // namespace zk
