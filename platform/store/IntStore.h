#pragma once
// A map from case-sensitive string keys to signed 32-bit integers that outlives scenes.
// Keys are never deleted, so "was it ever written" is a stable question (hasKey).
#include <cstdint>
#include <string_view>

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
};

}  // namespace zk
