#pragma once
// The silent backend: everything lives for the run only. Used by tests, by headless runs that
// must not touch the player's data, and as the fallback when no file can be opened at all.
#include <map>
#include <string>

#include "platform/store/IntStore.h"

namespace zk {

class MemoryIntStore final : public IntStore {
  public:
    std::int32_t readInt(std::string_view key) const override;
    void writeInt(std::string_view key, std::int32_t value) override;
    bool hasKey(std::string_view key) const override;

  private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace zk
