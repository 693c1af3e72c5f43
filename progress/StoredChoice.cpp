#include "progress/StoredChoice.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {

std::string quoted(std::string_view reader, std::string_view key, int value) {
    return std::string(reader) + ": stored \"" + std::string(key) + "\" = " + std::to_string(value);
}

// The one rule: a value from `first` to `first + count - 1` is used as it is; any other falls
// back, said in the log with `what`, and is replaced in the store when the reader plays it.
int storedChoice(std::string_view reader, std::string_view key, int first, int count, int fallback,
                 StoredFallback onFallback, const std::string& what) {
    int value = ProgressStore::ReadInt(key);
    // In 64 bits: no stored value or count can overflow the comparison.
    long long offset = static_cast<long long>(value) - first;
    if (offset >= 0 && offset < count) return value;
    Log::warning(quoted(reader, key, value) + what);
    if (onFallback == StoredFallback::Store) ProgressStore::WriteInt(key, fallback);
    return fallback;
}

}  // namespace

int storedIndex(std::string_view reader, std::string_view key, int count, int fallback,
                StoredFallback onFallback) {
    return storedChoice(reader, key, 0, count, fallback, onFallback,
                        " is not one of the " + std::to_string(count) + " the scene has; using " +
                            std::to_string(fallback));
}

int storedLevel(std::string_view reader, std::string_view key, int count, int fallback,
                StoredFallback onFallback) {
    return storedChoice(reader, key, 1, count, fallback, onFallback,
                        " is not a level of this scene (1 to " + std::to_string(count) +
                            "); playing level " + std::to_string(fallback));
}

int storedCount(std::string_view reader, std::string_view key, int limit) {
    if (limit < 1) return 0;  // a list with no levels shows none
    int value = ProgressStore::ReadInt(key);
    if (value >= 1 && value <= limit) return value;
    int used = value < 1 ? 1 : limit;
    Log::warning(quoted(reader, key, value) + " lies outside 1.." + std::to_string(limit) +
                 "; the list shows " + std::to_string(used));
    return used;
}

int unlockedAfter(int completed, int stored, int lastLevel) {
    int count = std::max(stored, 1);
    if (completed < lastLevel) count = std::max(count, completed + 1);
    return count;
}

}  // namespace zk
