#pragma once
// The level's stopwatch, on the manager's object: while it runs, the riding time grows by the
// game time of each frame and the in-ride panel shows it. The countdown, resume and closing the
// settings start it; pause, the settings panel, a crash, a dead zone and the finish stop it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Text;

class Timer : public Component {
  public:
    // Elapsed riding time in seconds (a stopwatch, not a countdown). The scene's start value
    // must be above 0: a timer at 0 or below stops with "Time has run out!".
    float timeRemaining = 1;
    bool timerIsRunning = false;
    Ref<Text> timeText;

    void onUpdate() override;
    // Writes "mm:ss" of `seconds` + 1 to the read-out, so a ride shows 00:01 from its start.
    void DisplayTime(float seconds);

    static std::string format(float seconds);
    static void reflect(TypeBuilder<Timer>& t);
};

}  // namespace zk
