#pragma once
// The graphics quality a device gets until its player picks one in the menu, from its memory
// size. One rule for the whole game: the menu's detection and anything else that needs a
// first guess read it here.
#include <cstdint>

namespace zk {

// 0 (low) up to 1500 MB, 2 (medium) from 1501 to 2500 MB, 4 (high) above.
std::int32_t qualityForMemory(int megabytes);

// Stores "Quality" from the memory size unless the player has chosen ("Memory" is 1). Writes
// the stored value only; the engine's level changes when the player picks one.
void detectQuality(int megabytes);

}  // namespace zk
