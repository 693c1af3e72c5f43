#pragma once
// What a kill of the game at any moment of an outcome leaves on the device.
//
// KillableStore stands in front of the engine's store. It counts the write calls that reach it
// (a batch is one call: the device's store writes a batch in one transaction) and, killed at N,
// persists nothing from the N-th call on, as if the game had died just before that write reached
// the disk. The run itself goes on reading what it wrote, so a test can play an outcome to its
// end and then look at what the next start would find.
//
// expectAllOrNothing plays an outcome once whole, to count its writes and see its result, then
// once more from the same start for each of those writes, killed at it: what the next start
// finds of the keys the outcome writes must be either all of its result or the state before it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/store/IntStore.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class KillableStore final : public IntStore {
  public:
    // Each key's value, or nothing when the key is not there.
    using Values = std::map<std::string, std::optional<std::int32_t>, std::less<>>;

    // `killAt` 0: never killed.
    KillableStore(std::unique_ptr<IntStore> inner, int killAt)
        : inner_(std::move(inner)), killAt_(killAt) {}

    std::int32_t readInt(std::string_view key) const override { return inner_->readInt(key); }
    bool hasKey(std::string_view key) const override { return inner_->hasKey(key); }
    void writeInt(std::string_view key, std::int32_t value) override {
        writeInts({{std::string(key), value}});
    }
    void writeInts(const Batch& values) override {
        ++writes_;
        const bool lands = killAt_ == 0 || writes_ < killAt_;
        for (const auto& [key, value] : values) {
            before_.try_emplace(key, valueOf(key));
            inner_->writeInt(key, value);
            if (lands) disk_.insert_or_assign(key, value);
        }
    }

    // Write calls so far.
    int writes() const { return writes_; }
    // Every key written, with its value before the first write.
    const Values& before() const { return before_; }
    // What the next start reads under each of `keys`: the last write that reached the disk, else
    // what was there before.
    Values onDisk(const Values& keys) const {
        Values found;
        for (const auto& entry : keys) {
            const std::string& key = entry.first;
            if (auto it = disk_.find(key); it != disk_.end()) {
                found[key] = it->second;
            } else if (auto was = before_.find(key); was != before_.end()) {
                found[key] = was->second;
            } else {
                found[key] = valueOf(key);
            }
        }
        return found;
    }

  private:
    std::optional<std::int32_t> valueOf(std::string_view key) const {
        return inner_->hasKey(key) ? std::optional(inner_->readInt(key)) : std::nullopt;
    }

    std::unique_ptr<IntStore> inner_;
    int killAt_;
    int writes_ = 0;
    Values before_;
    std::map<std::string, std::int32_t, std::less<>> disk_;
};

// Puts a KillableStore in front of the engine's store; the engine owns it.
inline KillableStore& installKillable(Engine& engine, int killAt) {
    auto store = std::make_unique<KillableStore>(ProgressStore::install(engine, nullptr), killAt);
    KillableStore& installed = *store;
    ProgressStore::install(engine, std::move(store));
    return installed;
}

inline std::string describe(const KillableStore::Values& values) {
    std::ostringstream text;
    for (const auto& [key, value] : values)
        text << " " << key << "=" << (value ? std::to_string(*value) : "(none)");
    return text.str();
}

// `start` brings the game to the moment before the outcome, the same way each time (a new
// engine, a new scene); `outcome` plays it. Returns how many writes the outcome makes.
inline int expectAllOrNothing(TestContext& context, const std::function<void()>& start,
                              const std::function<void()>& outcome) {
    start();
    KillableStore& whole = installKillable(context.engine(), 0);
    outcome();
    const int writes = whole.writes();
    const KillableStore::Values before = whole.before();
    const KillableStore::Values after = whole.onDisk(before);
    EXPECT_GE(writes, 1) << "the outcome wrote nothing";
    for (int killAt = 1; killAt <= writes; ++killAt) {
        start();
        KillableStore& killed = installKillable(context.engine(), killAt);
        outcome();
        const KillableStore::Values found = killed.onDisk(before);
        EXPECT_TRUE(found == before || found == after)
            << "killed at write " << killAt << " of " << writes << ", the next start finds"
            << describe(found) << "\n  before:" << describe(before)
            << "\n  after: " << describe(after);
    }
    return writes;
}

}  // namespace zk::test
