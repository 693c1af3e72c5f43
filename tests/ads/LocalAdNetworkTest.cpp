// The local ad network on its own: the --ads option, fill and latency, and the screen it draws
// over the game (banners at their places and density, the full-screen card and its buttons).
#include "tests/ads/AdsFixture.h"

#include "platform/ads/LocalAdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace zk::test {
namespace {

using ads::LocalAdOptions;

// A default is checked for an empty text first, so a key left out of a longer list is known to
// keep its value: fill 1, half a second of latency, an ad that completes.
TEST(LocalAdOptionsTest, ParsesEveryKeyAndNamesWhatIsWrong) {
    std::string error;
    auto o = LocalAdOptions::parse("", error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->fill, 1);
    EXPECT_EQ(o->latency, 0.5);
    EXPECT_EQ(o->end, ads::AdEnd::Complete);
    EXPECT_FALSE(o->off);

    o = LocalAdOptions::parse(
        "fill=0.25,latency=2,end=skip,seed=9,length=3,initfail=2,"
        "reward=twice,primaryfill=0",
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->fill, 0.25);
    EXPECT_EQ(o->latency, 2);
    EXPECT_EQ(o->end, ads::AdEnd::Skip);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->length, 3);
    EXPECT_EQ(o->initFailures, 2);
    EXPECT_EQ(o->reward, ads::RewardReport::Twice);
    EXPECT_EQ(o->primaryFill, 0);
    // The switch works bare or with a value. Other keys need one: a bare "fill" is among the
    // refused texts below.
    EXPECT_TRUE(LocalAdOptions::parse("off", error)->off);
    EXPECT_TRUE(LocalAdOptions::parse("off=true", error)->off);

    // `names` is the key the error must mention, so whoever typed the option learns which part to
    // change.
    struct Bad {
        const char* text;
        const char* names;
    };
    // The rows cover values out of range, text that is no number, unknown words, an unknown key
    // and a missing value. "nan" has its own row because comparisons with NaN are false, so a
    // plain "below 0" check would let it through.
    for (Bad b : {Bad{"fill=1.5", "fill"}, Bad{"fill=x", "fill"}, Bad{"latency=-1", "latency"},
                  Bad{"end=later", "end"}, Bad{"seed=-3", "seed"}, Bad{"colour=red", "colour"},
                  Bad{"fill", "fill"}, Bad{"length=0", "length"}, Bad{"reward=never", "reward"},
                  Bad{"latency=nan", "latency"}}) {
        // Without this, a message left by the previous row could satisfy the search below.
        error.clear();
        EXPECT_FALSE(LocalAdOptions::parse(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.names), std::string::npos) << b.text << ": " << error;
    }
}

// A long session shows thousands of ads; the network's record of them keeps the latest.
TEST_F(AdsTest, TheRecordOfEndedAdsKeepsTheLatest) {
    // With no latency, the single frame run in the loop is enough for each load to finish.
    net = ads::LocalAdNetwork::install(engine(), LocalAdOptions{.latency = 0});
    // Three times the kept count goes past the limit of twice that count checked below, so the
    // record has to drop old entries during the loop.
    const int shows = int(3 * ads::LocalAdNetwork::kEndedKept);
    const ads::AdEnd ends[] = {ads::AdEnd::Complete, ads::AdEnd::Close};
    std::size_t most = 0;
    for (int k = 0; k < shows; ++k) {
        auto ad = net->primary().createInterstitial("x");
        ad->loadAd({});
        engine().runFrames(1);
        ASSERT_TRUE(ad->isLoaded()) << k;
        ad->show();
        ASSERT_TRUE(net->endFullScreen(ends[k % 2])) << k;
        // The peak is taken after every show, since the size at the end alone would not reveal a
        // record that had grown too long in between.
        most = std::max(most, net->ended().size());
    }
    EXPECT_EQ(net->fullScreensShown(), shows);
    EXPECT_LE(most, 2 * ads::LocalAdNetwork::kEndedKept);
    ASSERT_GE(net->ended().size(), ads::LocalAdNetwork::kEndedKept);
    // In order, the last one last.
    const auto& ended = net->ended();
    // Walks back from the newest entry: i = 0 is show `shows - 1`, i = 1 the one before it. The
    // ends alternate, so a single lost or doubled entry would shift the pattern and fail.
    for (std::size_t i = 0; i < ended.size(); ++i)
        EXPECT_EQ(ended[ended.size() - 1 - i].how, ends[(shows - 1 - i) % 2]) << i;
}

TEST_F(AdsTest, LoadsFinishAfterTheLatencyAndFillAsOftenAsAsked) {
    net = ads::LocalAdNetwork::install(engine(),
                                       LocalAdOptions{.fill = 0.3, .latency = 0.25, .seed = 5});
    // The ads are held here until their loads finish, because a destroyed ad reports neither
    // result and would be missing from the counts.
    std::vector<std::unique_ptr<ads::InterstitialAd>> ads;
    int loaded = 0, failed = 0;
    for (int k = 0; k < 400; ++k) {
        ads.push_back(net->primary().createInterstitial("x"));
        ads.back()->OnAdLoaded.subscribe([&] { ++loaded; });
        ads.back()->OnAdFailedToLoad.subscribe([&](const ads::AdError&) { ++failed; });
        ads.back()->loadAd({});
    }
    engine().runFrames(14);  // 0.233 s
    EXPECT_EQ(loaded + failed, 0);
    // At 60 frames a second the latency of 0.25 s is 15 frames, so 14 frames fall short of it and
    // 16 are past it.
    engine().runFrames(2);
    EXPECT_EQ(loaded + failed, 400);
    // The tolerance accepts 92 to 148 loaded ads out of 400, about three standard deviations
    // either side of the expected 120.
    EXPECT_NEAR(loaded / 400.0, 0.3, 0.07);
    // A destroyed ad hears nothing more.
    auto late = net->primary().createInterstitial("x");
    bool heard = false;
    late->OnAdLoaded.subscribe([&] { heard = true; });
    late->OnAdFailedToLoad.subscribe([&](const ads::AdError&) { heard = true; });
    late->loadAd({});
    // The load is still pending here. The 30 frames that follow last 0.5 s, twice the latency, so
    // its result would have come by then.
    late.reset();
    engine().runFrames(30);
    EXPECT_FALSE(heard);
}

class AdScreenTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        ui = &UiSystem::install(engine());
        // The tests press buttons with click() and probe with hitTest(), so they need no pointer
        // input.
        ui->setReadsInput(false);
    }
    // Gives an object's rectangle in screen coordinates. Layout runs first so that sizes are
    // current, then the object's position is added to its own rectangle: x of -320 at position 640
    // starts at 320. A missing object fails the test and gives an empty rectangle instead of a
    // null dereference.
    UiRect rectOf(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        ui->layout();
        UiRect r = o->getComponent<RectTransform>()->rect();
        Vec3 p = o->position();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
    UiSystem* ui = nullptr;
};

TEST_F(AdScreenTest, BannersSitAtTheirPlacesSizedByTheScreenDensity) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        ui->setScreenSize(w, h);
        float d = ads::LocalAdScreen::density(w, h);
        Engine& e = engine();
        // The first pass installs the network and the second reuses it, so the second screen size
        // is tried on a network that has already drawn banners.
        ads::LocalAdNetwork* n = net ? net : ads::LocalAdNetwork::install(e, {});
        net = n;
        auto top = n->primary().createBanner("b", ads::AdSize::Banner(), ads::AdPosition::Top);
        auto rect = n->primary().createBanner("b", ads::AdSize::MediumRectangle(),
                                              ads::AdPosition::BottomLeft);
        top->loadAd({});
        rect->loadAd({});
        top->show();
        rect->show();
        // 40 frames are about 0.67 s, past the default latency of 0.5 s, so both banners have
        // loaded.
        engine().runFrames(40);
        ASSERT_EQ(n->bannersShown(), 2u);
        UiRect a = rectOf("Local Ads/Banners/Banner");
        EXPECT_NEAR(a.width, 320 * d, 0.5);
        EXPECT_NEAR(a.height, 50 * d, 0.5);
        EXPECT_NEAR(a.x + a.width / 2, w / 2.0, 0.5);
        // y grows upwards from the bottom edge. At 1280 by 720 the density is 2, so the top banner
        // is 640 by 100 and spans y from 620 to 720.
        EXPECT_NEAR(a.y + a.height, h, 0.5);
        top.reset();
        engine().runFrames(1);
        // Both banners have the same path, and the lookup gives the top one while it lives. Only
        // after it is destroyed and a frame has run does the path lead to the rectangle.
        UiRect b = rectOf("Local Ads/Banners/Banner");
        EXPECT_NEAR(b.width, 300 * d, 0.5);
        EXPECT_NEAR(b.height, 250 * d, 0.5);
        EXPECT_NEAR(b.x, 0, 0.5);
        EXPECT_NEAR(b.y, 0, 0.5);
        rect.reset();
    }
    EXPECT_FLOAT_EQ(ads::LocalAdScreen::density(1280, 720), 2.0f);
    EXPECT_FLOAT_EQ(ads::LocalAdScreen::density(2340, 1080), 3.0f);
}

TEST_F(AdScreenTest, TheCardNamesTheNetworkCountsDownAndItsButtonsEndTheAd) {
    ui->setScreenSize(1280, 720);
    start(LocalAdOptions{.length = 3});
    run(1.2);
    manager->ShowRewardBasedVideo(0);
    run(1.0);
    ASSERT_TRUE(net->fullScreenShowing());
    EXPECT_TRUE(engine().findPath("Local Ads/FullScreen")->activeInHierarchy());
    auto text = [&](const std::string& p) {
        return engine().findPath(p)->getComponent<Text>()->text;
    };
    EXPECT_EQ(text("Local Ads/FullScreen/Card/Network"), "Primary ads (local)  \xc2\xb7  test ad");
    EXPECT_EQ(text("Local Ads/FullScreen/Card/Kind"), "REWARDED VIDEO");
    // One second of the three-second ad has run, which leaves 2.
    EXPECT_EQ(text("Local Ads/FullScreen/Card/Countdown"), "Ends in 2");
    EXPECT_TRUE(engine().findPath("Local Ads/FullScreen/Card/Skip")->activeInHierarchy());
    // The shade takes pointers anywhere on screen.
    EXPECT_NE(ui->hitTest({5, 5}), nullptr);
    ASSERT_TRUE(
        engine().findPath("Local Ads/FullScreen/Card/Skip")->getComponent<Button>()->click());
    run(0.1);
    EXPECT_FALSE(engine().findPath("Local Ads/FullScreen")->activeInHierarchy());
    EXPECT_EQ(net->ended().back().how, ads::AdEnd::Skip);
    // Kind 0 pays the level's manager, so a total of 0 shows that a skipped video earns nothing.
    EXPECT_EQ(level->total(), 0);

    run(1.2);
    manager->ShowInterstitail();
    run(0.1);
    EXPECT_EQ(text("Local Ads/FullScreen/Card/Kind"), "INTERSTITIAL");
    // The button remains in the tree and is merely inactive, so the lookup still finds it.
    EXPECT_FALSE(engine().findPath("Local Ads/FullScreen/Card/Skip")->activeInHierarchy());
    ASSERT_TRUE(
        engine().findPath("Local Ads/FullScreen/Card/Close")->getComponent<Button>()->click());
    // The click itself records the end, so no frame has to run before it is read.
    EXPECT_EQ(net->ended().back().how, ads::AdEnd::Close);
}

TEST_F(AdsTest, AFullScreenAdEndsByItselfAsTheOptionSays) {
    struct Case {
        ads::AdEnd end;
        double endsAfter;
    };
    for (Case c : {Case{ads::AdEnd::Complete, 2.0}, Case{ads::AdEnd::Skip, 1.0},
                   Case{ads::AdEnd::Close, 1.0}}) {
        // A new engine for each case keeps the record of ended ads down to the single one checked
        // below.
        Engine& e = restart();
        auto* n = ads::LocalAdNetwork::install(e, LocalAdOptions{.end = c.end, .length = 2});
        auto* m = e.createObject("AdsManager").addComponent<AdsManager>();
        m->secondaryGameId = "7654321";
        e.runFrames(70);
        // Kind 9 is outside 0 to 5, so the completed video pays nobody and the case needs no
        // reward manager.
        m->ShowRewardBasedVideo(9);
        int frames = 0;
        e.runFrames(1);
        // The cap of 600 frames, 10 seconds, turns an ad that never ends into a failed check
        // instead of a hang.
        while (n->fullScreenShowing() && frames < 600) {
            e.runFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, c.endsAfter, 0.05) << ads::toString(c.end);
        ASSERT_EQ(n->ended().size(), 1u);
        EXPECT_EQ(n->ended()[0].how, c.end);
    }
}

}  // namespace
}  // namespace zk::test
