/*
 * Adds frame time to a running total and turns it into minutes and seconds for a label; the
 * display step can also be called by name.
 */
#include "level/Timer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace zk {

void Timer::onUpdate() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining += Time::deltaTime();
        DisplayTime(timeRemaining);
    } else {
        Log::info("Time has run out!");
        timeRemaining = 0;
        timerIsRunning = false;
    }
}

std::string Timer::format(float seconds) {
    // Adding 1 turns 59.5 into 60.5, shown as 01:00. Minutes do not wrap into hours: 3600 gives
    // 60:01.
    double u = double(seconds) + 1;
    long minutes = long(std::floor(u / 60));
    long secs = long(std::floor(std::fmod(u, 60.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, secs);
    return text;
}

void Timer::DisplayTime(float seconds) {
    // With no label set, the timer still counts.
    if (Text* label = timeText.get()) label->text = format(seconds);
}

void Timer::reflect(TypeBuilder<Timer>& t) {
    t.field("timeRemaining", &Timer::timeRemaining);
    t.field("timerIsRunning", &Timer::timerIsRunning);
    t.field("timeText", &Timer::timeText);
    t.operation("DisplayTime", &Timer::DisplayTime);
}

}  // namespace zk
