#pragma once
// Stored numbers that choose from a scene's lists: a mode, a level, a bike, its handlebar, a
// rider's look, a count of unlocked levels. An old, damaged or hand-edited store may hold any
// 32-bit value under these keys; every reader takes it through here, so a value the scene has
// no entry for falls back to one it has, with a warning naming the key and the value, instead
// of failing the scene's set-up.
#include <string_view>

namespace zk {

// What becomes of a stored value that fell back.
enum class StoredFallback {
    Show,   // only this reader uses the fallback; the store keeps its value (the menu's displays)
    Store,  // the scene plays the fallback and stores it, so that everything that reads the key
            // later (the finish, the reports, the next level, the bike's own parts) speaks of
            // what is played
};

// The stored value of `key` when it is an index into a list of `count` (0 to count - 1), else
// `fallback`, with a warning from `reader` (the component that reads it).
int storedIndex(std::string_view reader, std::string_view key, int count, int fallback,
                StoredFallback onFallback = StoredFallback::Show);

// The same for a level number, 1 to `count`: level n is entry n - 1 of the scene's lists.
int storedLevel(std::string_view reader, std::string_view key, int count, int fallback,
                StoredFallback onFallback = StoredFallback::Show);

// A stored count of unlocked levels, read as at least 1 (the first level is always open) and at
// most `limit` (what the list holds); outside that the nearest bound is used, with a warning.
// The store keeps its value. A list that holds no levels reads 0.
int storedCount(std::string_view reader, std::string_view key, int limit);

// The count of unlocked levels once level `completed` of a list of `lastLevel` is finished:
// the level after it opens (the last one opens nothing), and the count never goes below the
// `stored` one, nor below 1. The career, the stunt levels and the mini game share this rule.
int unlockedAfter(int completed, int stored, int lastLevel);

}  // namespace zk
