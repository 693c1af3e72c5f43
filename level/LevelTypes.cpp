/*
 * Enters the level's component classes in the shared type registry, under strings that do not
 * follow a rename of the class.
 */
#include "level/Counter.h"
#include "level/CutScene.h"
#include "level/GameManager.h"
#include "level/KeyboardOnly.h"
#include "level/ReviveCountdown.h"
#include "level/StoredNumberText.h"
#include "level/TimedCalls.h"
#include "level/Timer.h"

namespace zk {

void registerLevelTypes() {
    // Bound by reference, so the entries go into the shared registry itself.
    auto& r = Registry::instance();
    r.add<GameManager>("GameManager");
    r.add<Timer>("Timer");
    r.add<Counter>("Counter");
    r.add<StoredNumberText>("StoredNumberText");
    r.add<CutScene>("CutScene");
    r.add<TimedCalls>("TimedCalls");
    r.add<KeyboardOnly>("KeyboardOnly");
    r.add<ReviveCountdown>("ReviveCountdown");
}

}  // namespace zk
