#pragma once
// The writes of one outcome (a finished level's unlock, stars, best time and coins; a purchase;
// a reward's payout), gathered and then written together through ProgressStore::WriteInts. The
// device's store writes a batch in one transaction, so a kill of the game keeps all of an
// outcome or none of it: never the unlock without the coins. Reads see the batch's own values
// first, so an outcome reads and adds as it would against the store itself.
#include <cstdint>
#include <string_view>

#include "platform/store/IntStore.h"

namespace zk {

class ProgressBatch {
  public:
    // The value set in this batch, else the stored one.
    std::int32_t read(std::string_view key) const;
    void set(std::string_view key, std::int32_t value);
    // Adds to what read() gives, stopping at the 32-bit limits (saturatingAdd).
    void add(std::string_view key, std::int32_t amount);
    // Writes every value set, in one batch (nothing when none was), and empties the batch.
    void commit();
    const IntStore::Batch& values() const { return values_; }

  private:
    IntStore::Batch values_;  // one entry a key, in the order the keys were first set
};

}  // namespace zk
