#pragma once
// An engine with the local ad network and one AdsManager, frames of exactly 1/60 s, and a
// stand-in for the level's and the menu's managers that counts what the reward dispatch calls.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ads/AdsManager.h"
#include "ads/RewardDispatch.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// Grants counted by operation name.
class RewardTarget : public Component {
  public:
    std::map<std::string, int> calls;
    int total() const {
        int n = 0;
        for (const auto& [_, c] : calls)
            n += c;
        return n;
    }
    void GameRevive() { ++calls["GameRevive"]; }
    void CoinsGiven() { ++calls["CoinsGiven"]; }
    void IapUnlockLevelsCareer() { ++calls["IapUnlockLevelsCareer"]; }
    void IapUnlockLevelsStunt() { ++calls["IapUnlockLevelsStunt"]; }
    void IapUnlockLevelsMini() { ++calls["IapUnlockLevelsMini"]; }
    static void reflect(TypeBuilder<RewardTarget>& t) {
        t.operation("GameRevive", &RewardTarget::GameRevive);
        t.operation("CoinsGiven", &RewardTarget::CoinsGiven);
        t.operation("IapUnlockLevelsCareer", &RewardTarget::IapUnlockLevelsCareer);
        t.operation("IapUnlockLevelsStunt", &RewardTarget::IapUnlockLevelsStunt);
        t.operation("IapUnlockLevelsMini", &RewardTarget::IapUnlockLevelsMini);
    }
};

class AdsTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        Registry::instance().add<RewardTarget>("RewardTarget");
        AdsManager::OpenAppPause = false;
        AdsManager::UtcNow = [] { return AdsManager::UtcClock::now(); };
        addInput();
    }
    void TearDown() override {
        AdsManager::UtcNow = [] { return AdsManager::UtcClock::now(); };
    }

    // The network, an AdsManager started on it, and a level and a menu that take rewards.
    void start(ads::LocalAdOptions options = {}) {
        net = ads::LocalAdNetwork::install(engine(), options);
        SceneObject& o = engine().createObject("AdsManager");
        manager = o.addComponent<AdsManager>();
        manager->secondaryGameId = "7654321";
        level = engine().createObject("Level").addComponent<RewardTarget>();
        menu = engine().createObject("Menu").addComponent<RewardTarget>();
        RewardDispatch::Register(RewardSide::Level, *level);
        RewardDispatch::Register(RewardSide::Menu, *menu);
        engine().runFrames(1);
    }
    // Frames of 1/60 s on the unscaled clock, which the ads run on.
    void run(double seconds) { engine().runFrames(int(seconds * 60 + 0.5)); }
    bool logged(const std::string& text) const { return Log::contains(text); }

    ads::LocalAdNetwork* net = nullptr;
    AdsManager* manager = nullptr;
    RewardTarget* level = nullptr;
    RewardTarget* menu = nullptr;
};

}  // namespace zk::test
