// Seeded random runs of ad requests against random fills, latencies, ends and reward reports,
// with the app sent to the background and scenes changed while ads show. After every run:
// each rewarded video watched to the end paid exactly once (its kind, to the manager active
// then), no skipped or closed one paid, the game is not left held or silent, and the manager
// never asked for a full-screen ad while one was on screen. ZEMBRIK_ADS_SOAK_RUNS sets the count.
#include <cstdlib>
#include <iostream>
#include <random>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "tests/ads/AdsFixture.h"

namespace zk::test {
namespace {

struct Counts {
    int runs = 0, requests = 0, shown = 0, completed = 0, skipped = 0, closed = 0, paid = 0;
    int sceneChanges = 0, backgrounds = 0, appOpens = 0, refused = 0;
};

const Json kScene = Json::parse(R"({"objects": [
    {"name": "AdsManager", "components": [{"type": "AdsManager",
        "fields": {"secondaryGameId": "7654321"}}]},
    {"name": "Level", "components": [{"type": "RewardTarget"}]},
    {"name": "Menu", "components": [{"type": "RewardTarget"}]}]})");

class AdsSoak : public AdsTest {
  protected:
    // One run; returns "" or what went wrong.
    std::string runOnce(std::uint64_t seed, Counts& counts) {
        std::mt19937_64 rng(seed);
        AdsManager::OpenAppPause = false;
        auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
        auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };

        Engine& e = restart();
        AudioSystem& audio = AudioSystem::of(e);
        e.registerScene("a", kScene);
        e.registerScene("b", kScene);
        const double fills[] = {0, 0.3, 0.7, 1};
        ads::LocalAdOptions o;
        o.fill = fills[pick(4)];
        if (chance(0.3)) o.primaryFill = fills[pick(4)];
        o.latency = pick(4) * 0.25;
        o.end = ads::AdEnd(pick(3));
        o.reward = ads::RewardReport(pick(3));
        o.length = 0.5 + pick(3) * 0.5;
        o.initFailures = pick(3);
        o.seed = seed;
        auto* net = ads::LocalAdNetwork::install(e, o);
        e.loadScene("a");

        // Each scene registers its own level and menu, as the real managers do.
        auto registerScene = [&] {
            for (auto* t : e.findComponents<RewardTarget>()) {
                RewardDispatch::Register(
                    t->object().name() == "Level" ? RewardSide::Level : RewardSide::Menu, *t);
            }
        };
        registerScene();
        std::map<std::string, int> granted;  // operation -> grants, over every scene
        auto harvest = [&] {
            for (auto* t : e.findComponents<RewardTarget>()) {
                for (auto& [op, n] : t->calls)
                    granted[(t->object().name() == "Level" ? "level." : "menu.") + op] += n;
                t->calls.clear();
            }
        };

        AdsManager* manager = AdsManager::Instance();
        // What each shown rewarded video was requested for, by show number.
        std::map<int, int> kindOfShow;
        double gameScale = 1;
        int steps = 10 + pick(20);
        for (int s = 0; s < steps; ++s) {
            int before = net->fullScreensShown();
            switch (pick(10)) {
                case 0:
                case 1: {
                    int kind = pick(8) - 1;
                    ++counts.requests;
                    manager->ShowRewardBasedVideo(kind);
                    if (net->fullScreensShown() > before) kindOfShow[before + 1] = kind;
                    break;
                }
                case 2:
                    ++counts.requests;
                    chance(0.5) ? manager->ShowInterstitail() : manager->priorityad();
                    break;
                case 3:
                    chance(0.5) ? manager->showBanner() : manager->hidesmartBanner();
                    break;
                case 4:
                    ++counts.backgrounds;
                    e.setAppPaused(true);
                    e.frame(1.0 / 60);
                    e.setAppPaused(false);
                    break;
                case 5:
                    ++counts.sceneChanges;
                    harvest();
                    e.loadScene(chance(0.5) ? "a" : "b");
                    registerScene();
                    break;
                case 6:
                    if (net->fullScreenShowing()) net->endFullScreen(ads::AdEnd(pick(3)));
                    break;
                case 7:
                    gameScale = chance(0.5) ? 1.0 : 0.0001;
                    Time::setTimeScale(float(gameScale));
                    break;
                default:
                    break;
            }
            if (net->fullScreensShown() > before && !kindOfShow.count(before + 1))
                kindOfShow[before + 1] = -100;  // not a rewarded request
            e.runFrames(1 + pick(90));
        }
        // Let every ad end by itself and every late report arrive.
        for (int k = 0; k < 60 * 12 && net->fullScreenShowing(); ++k)
            e.runFrames(1);
        e.runFrames(60);
        harvest();

        if (net->fullScreenShowing()) return "an ad never ended";
        if (e.clock().held()) return "the game clock is still held";
        if (audio.silenced()) return "the sound is still silenced";
        if (std::abs(Time::timeScale() - gameScale) > 1e-6)
            return "the time scale was not restored";
        if (net->overlapsRefused() != 0) return "the manager asked for an ad over another";
        if (manager->fullScreenOnScreen()) return "the manager thinks an ad is still on screen";

        // Expected grants: each rewarded video watched to the end, by its kind.
        std::map<std::string, int> expected;
        int completedRewarded = 0;
        for (std::size_t k = 0; k < net->ended().size(); ++k) {
            const auto& end = net->ended()[k];
            ++counts.shown;
            if (end.kind == ads::FullScreenKind::AppOpen) ++counts.appOpens;
            if (end.kind != ads::FullScreenKind::Rewarded) continue;
            int kind = kindOfShow.count(int(k) + 1) ? kindOfShow[int(k) + 1] : -100;
            if (end.how == ads::AdEnd::Complete) {
                ++counts.completed;
                ++completedRewarded;
                auto action = RewardDispatch::action(kind);
                if (action) {
                    std::string side = action->first == RewardSide::Level ? "level." : "menu.";
                    ++expected[side + std::string(action->second)];
                }
            } else if (end.how == ads::AdEnd::Skip) {
                ++counts.skipped;
            } else {
                ++counts.closed;
            }
        }
        counts.paid += manager->rewardsPaid();
        if (manager->rewardsPaid() != completedRewarded) {
            return "paid " + std::to_string(manager->rewardsPaid()) + " rewards for " +
                   std::to_string(completedRewarded) + " completed videos";
        }
        std::erase_if(granted, [](const auto& g) { return g.second == 0; });
        if (granted != expected) return "the grants differ from the completed videos' kinds";
        ++counts.runs;
        return "";
    }
};

TEST_F(AdsSoak, ThousandsOfRandomRunsPayExactlyWhatWasWatched) {
    int runs = 1000;
    if (const char* env = std::getenv("ZEMBRIK_ADS_SOAK_RUNS")) runs = std::atoi(env);
    Counts counts;
    for (int r = 0; r < runs; ++r) {
        std::string why = runOnce(std::uint64_t(r) + 1, counts);
        ASSERT_EQ(why, "") << "seed " << r + 1;
    }
    std::cout << "ads soak: " << counts.runs << " runs, " << counts.requests
              << " full-screen requests, " << counts.shown << " ads shown (" << counts.appOpens
              << " app-open), rewarded: " << counts.completed << " completed, " << counts.skipped
              << " skipped, " << counts.closed << " closed; " << counts.paid << " rewards paid; "
              << counts.backgrounds << " trips to the background, " << counts.sceneChanges
              << " scene changes\n";
    EXPECT_EQ(counts.runs, runs);
}

}  // namespace
}  // namespace zk::test
