#include "progress/ProgressStore.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryIntStore.h"

namespace zk {
namespace {

std::unique_ptr<IntStore>& installed() {
    // The log is touched first so that it is built before, and so destroyed after, a store that
    // logs unsaved values from its destructor at exit.
    static std::unique_ptr<IntStore> store =
        (Log::errorCount(), std::make_unique<MemoryIntStore>());
    return store;
}

}  // namespace

std::int32_t ProgressStore::ReadInt(std::string_view key) {
    return installed()->readInt(key);
}

void ProgressStore::WriteInt(std::string_view key, std::int32_t value) {
    installed()->writeInt(key, value);
}

void ProgressStore::WriteInts(const IntStore::Batch& values) {
    installed()->writeInts(values);
}

bool ProgressStore::HasKey(std::string_view key) {
    return installed()->hasKey(key);
}

std::unique_ptr<IntStore> ProgressStore::install(std::unique_ptr<IntStore> store) {
    if (store == nullptr) store = std::make_unique<MemoryIntStore>();
    installed().swap(store);
    return store;
}

IntStore& ProgressStore::backend() {
    return *installed();
}

}  // namespace zk
