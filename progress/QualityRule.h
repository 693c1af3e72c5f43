#pragma once
// The graphics quality a device gets until its player picks one in the menu, from its memory
// size. One rule for the whole game: the menu's detection and anything else that needs a
// first guess read it here.
#include <cstdint>

namespace zk {

// 0 (low) up to 1500 MB, 2 (medium) from 1501 to 2500 MB, 4 (high) above.
std::int32_t qualityForMemory(int megabytes);

// Stores "Quality" from the memory size unless the player has chosen ("Memory" is 1).
void detectQuality(int megabytes);

// Puts the stored "Quality" in force when it is one the game offers (0, 2 or 4), so the level
// drawn is the one the settings panels show. The menu calls it after its detection, the app at
// start after its own guess.
void applyStoredQuality();

// The app's first guess, before any scene runs: the stored choice once the player made one,
// else the memory rule, stored and applied as the menu's detection would.
void startQuality(int megabytes);

}  // namespace zk
