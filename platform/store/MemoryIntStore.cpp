/*
 * Serves integers from a map; a missing key reads as 0, so only hasKey tells it from a stored 0.
 */
#include "platform/store/MemoryIntStore.h"

namespace zk {

std::int32_t MemoryIntStore::readInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryIntStore::writeInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        // Only a new key needs its own std::string; the find above compares the view directly.
        values_.emplace(std::string(key), value);
    }
}

bool MemoryIntStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

}  // namespace zk
