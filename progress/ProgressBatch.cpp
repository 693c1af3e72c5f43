/*
 * Gathers values by key in memory, where reads find them before the stored ones, until commit
 * hands them to ProgressStore in one call.
 */
#include "progress/ProgressBatch.h"

#include <algorithm>
#include <string>

#include "progress/ProgressStore.h"
#include "progress/Saturating.h"

namespace zk {

std::int32_t ProgressBatch::read(std::string_view key) const {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    return it != values_.end() ? it->second : ProgressStore::ReadInt(key);
}

void ProgressBatch::set(std::string_view key, std::int32_t value) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != values_.end()) {
        it->second = value;
    } else {
        // The entry owns a copy of the key, since the view may point into a temporary such as
        // composedKey's result.
        values_.emplace_back(std::string(key), value);
    }
}

// With 100 stored, adding 50 and then 20 leaves one entry of 170.
void ProgressBatch::add(std::string_view key, std::int32_t amount) {
    set(key, saturatingAdd(read(key), amount));
}

void ProgressBatch::commit() {
    if (values_.empty()) return;
    IntStore::Batch values;
    // The swap empties the batch, so another commit straight after writes nothing.
    values.swap(values_);
    ProgressStore::WriteInts(values);
}

}  // namespace zk
