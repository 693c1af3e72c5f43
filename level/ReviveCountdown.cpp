#include "level/ReviveCountdown.h"

#include <cmath>

#include "level/GameManager.h"
#include "platform/ui/Text.h"

namespace zk {

std::string ReviveCountdown::caption(double secondsLeft) {
    if (secondsLeft < 0) return "";
    // Whole seconds rounded up, so the label reads 1 until the very end, never 0 before it.
    int s = std::max(1, int(std::ceil(secondsLeft - 1e-6)));
    return "Ends in " + std::to_string(s) + " s";
}

void ReviveCountdown::onUpdate() {
    std::string now = caption(manager->reviveTimeLeft());
    if (text->text != now) text->text = now;
}

void ReviveCountdown::reflect(TypeBuilder<ReviveCountdown>& t) {
    t.field("manager", &ReviveCountdown::manager);
    t.field("text", &ReviveCountdown::text);
}

}  // namespace zk
