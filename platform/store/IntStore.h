#pragma once
// A map from case-sensitive string keys to signed 32-bit integers that outlives scenes.
// Keys are never deleted, so "was it ever written" is a stable question (hasKey).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class IntStore {
  public:
    virtual ~IntStore() = default;

    // The last value written under `key`, or 0 when it was never written.
    virtual std::int32_t readInt(std::string_view key) const = 0;
    // Visible to every later read at once. Must not throw: a backend that cannot persist the
    // value logs that and still serves it for the rest of the run.
    virtual void writeInt(std::string_view key, std::int32_t value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Several values that belong together (coins spent and the item bought): a backend that
    // persists writes them in one transaction, so a crash keeps all of them or none.
    using Batch = std::vector<std::pair<std::string, std::int32_t>>;
    virtual void writeInts(const Batch& values) {
        for (const auto& [key, value] : values)
            writeInt(key, value);
    }
};

}  // namespace zk
