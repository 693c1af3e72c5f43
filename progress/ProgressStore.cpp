/*
 * Forwards the static reads and writes to the IntStore held in a slot of the current engine,
 * looked up anew on each call, so an installed backend serves the very next access.
 */
#include "progress/ProgressStore.h"

#include "platform/core/Engine.h"
#include "platform/store/MemoryIntStore.h"

namespace zk {
namespace {

// The engine's slot for its store.
struct StoreSlot {
    std::unique_ptr<IntStore> store = std::make_unique<MemoryIntStore>();
};

IntStore& running() {
    return ProgressStore::backend(Engine::current());
}

}  // namespace

std::int32_t ProgressStore::ReadInt(std::string_view key) {
    return running().readInt(key);
}

void ProgressStore::WriteInt(std::string_view key, std::int32_t value) {
    running().writeInt(key, value);
}

void ProgressStore::WriteInts(const IntStore::Batch& values) {
    running().writeInts(values);
}

bool ProgressStore::HasKey(std::string_view key) {
    return running().hasKey(key);
}

std::unique_ptr<IntStore> ProgressStore::install(Engine& engine, std::unique_ptr<IntStore> store) {
    if (store == nullptr) store = std::make_unique<MemoryIntStore>();
    // The swap leaves the previous backend in the parameter, which then goes to the caller. A
    // reference taken earlier from backend() still points to that object and dies with it.
    engine.ensureService<StoreSlot>().store.swap(store);
    return store;
}

IntStore& ProgressStore::backend(Engine& engine) {
    return *engine.ensureService<StoreSlot>().store;
}

std::unique_ptr<IntStore> ProgressStore::install(std::unique_ptr<IntStore> store) {
    return install(Engine::current(), std::move(store));
}

IntStore& ProgressStore::backend() {
    return backend(Engine::current());
}

}  // namespace zk
