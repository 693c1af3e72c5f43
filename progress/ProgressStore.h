#pragma once
// The game's persistent map from string keys to signed 32-bit integers (keys: ProgressKeys.h).
// Components keep no copy: each reads a key when it needs the value and writes it when the value
// changes, so the store is also the channel between the menu and the gameplay scenes.
// One for each engine (a service of the engine), it outlives every scene; the static faces reach
// the running engine's. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/store/IntStore.h"

namespace zk {

class Engine;

class ProgressStore {
  public:
    // 0 when the key was never written.
    static std::int32_t ReadInt(std::string_view key);
    // Visible to every later ReadInt at once, in this scene and later ones, and kept across
    // restarts by the installed backend.
    static void WriteInt(std::string_view key, std::int32_t value);
    // Whether the key was ever written; for first-run initialisation only.
    static bool HasKey(std::string_view key);
    // Writes values that belong together, all or none (see IntStore::writeInts).
    static void WriteInts(const IntStore::Batch& values);

    // The app installs the device store (openIntStore) in its engine at start; until then, and
    // after install(nullptr), a MemoryIntStore serves. Returns the previous backend.
    static std::unique_ptr<IntStore> install(Engine& engine, std::unique_ptr<IntStore> store);
    static IntStore& backend(Engine& engine);
    // The running engine's.
    static std::unique_ptr<IntStore> install(std::unique_ptr<IntStore> store);
    static IntStore& backend();
};

}  // namespace zk
