// Everything the game shares lives in one engine: two engines in one process share nothing, the
// running engine is the newest alive whatever order engines go in, and an engine's services
// outlive the destroyed hooks of its objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/java/JavaBridge.h"
#include "platform/render/Quality.h"
#include "platform/render/Screen.h"
#include "platform/store/MemoryIntStore.h"
#include "progress/ProgressStore.h"
#include "progress/QualityRule.h"
#include "tests/support/QuietLog.h"

namespace zk {
namespace {

// These tests make their engines themselves: how engines live beside each other is the point.
class EnginesTest : public ::testing::Test {
    test::QuietLog quiet_;
};

TEST_F(EnginesTest, TwoEnginesShareNothing) {
    Engine first;
    ProgressStore::WriteInt("Cash", 500);
    Input::current().setVirtualAxis("Vertical", 1);
    QualitySettings::setCurrent(5);
    Screen::setSize(2340, 1080);
    Device::current().setOffline(true);
    Analytics::send("first", "k", 1);
    const float firstDraw = Random::value();

    Engine second;  // now the running one
    EXPECT_EQ(Random::value(), firstDraw) << "a fresh engine draws from a fresh generator";
    EXPECT_EQ(ProgressStore::ReadInt("Cash"), 0);
    EXPECT_FALSE(ProgressStore::HasKey("Cash"));
    EXPECT_EQ(Input::current().getAxis("Vertical"), 0);
    EXPECT_EQ(QualitySettings::current(), 2);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(Device::current().offline());
    EXPECT_NE(&JavaRuntime::of(first), &JavaRuntime::of(second));
    auto* recorded = dynamic_cast<RecordingAnalytics*>(&Analytics::service());
    ASSERT_NE(recorded, nullptr);
    EXPECT_TRUE(recorded->events().empty());

    // The first engine kept its own, untouched by the second.
    EXPECT_EQ(ProgressStore::backend(first).readInt("Cash"), 500);
    EXPECT_EQ(Input::of(first).getAxis("Vertical"), 1);
    EXPECT_EQ(QualitySettings::of(first).index(), 5);
    EXPECT_EQ(Screen::of(first).width, 2340);
    EXPECT_TRUE(Device::of(first).offline());
    EXPECT_EQ(dynamic_cast<RecordingAnalytics&>(Analytics::service(first)).events().size(), 1u);
}

TEST_F(EnginesTest, TheRunningEngineIsTheNewestAliveInAnyOrderOfDestruction) {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    auto c = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::current(), c.get());
    b.reset();  // from the middle of the chain
    EXPECT_EQ(&Engine::current(), c.get());
    c.reset();
    EXPECT_EQ(&Engine::current(), a.get()) << "the survivor runs, not the one destroyed";
    ProgressStore::WriteInt("Levels", 3);
    EXPECT_EQ(ProgressStore::backend(*a).readInt("Levels"), 3);
    a.reset();
    EXPECT_FALSE(Engine::hasCurrent());
    EXPECT_THROW(ProgressStore::ReadInt("Levels"), std::exception);
    // An event with no engine is dropped, never thrown at the caller.
    Analytics::send("nobody", "k", 1);
}

// A store that notes when it goes, and a component that writes into it as it is destroyed.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
class NotingStore final : public IntStore {
  public:
    ~NotingStore() override { events().push_back("store closed"); }
    std::int32_t readInt(std::string_view key) const override { return inner_.readInt(key); }
    void writeInt(std::string_view key, std::int32_t value) override {
        events().push_back("write " + std::string(key));
        inner_.writeInt(key, value);
    }
    bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }

  private:
    MemoryIntStore inner_;
};
class SavesOnDestroy : public Component {
  public:
    void onDestroyed() override { ProgressStore::WriteInt("Saved", 1); }
};

TEST_F(EnginesTest, ServicesOutliveTheObjectsThatUseThem) {
    events().clear();
    {
        Engine engine;
        ProgressStore::install(std::make_unique<NotingStore>());
        engine.createObject("saver").addComponent<SavesOnDestroy>();
        engine.runFrames(1);
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"write Saved", "store closed"}));
}

TEST_F(EnginesTest, QualityHasOneWriterAndARunsChoiceHoldsForTheRun) {
    struct Step {
        QualitySource source;
        int asked;
        int inForce;
    };
    // A stored level replaces nothing the run chose, the player's choice replaces it, and after
    // the player chose the stored level applies again; out-of-range asks are clamped.
    const Step steps[] = {
        {QualitySource::Stored, 4, 4}, {QualitySource::Run, 0, 0},    {QualitySource::Stored, 4, 0},
        {QualitySource::Player, 2, 2}, {QualitySource::Stored, 4, 4}, {QualitySource::Run, 9, 5},
        {QualitySource::Run, -3, 0},
    };
    Engine engine;
    QualitySettings& quality = QualitySettings::of(engine);
    for (const Step& s : steps) {
        quality.request(s.asked, s.source);
        EXPECT_EQ(quality.index(), s.inForce)
            << "asked " << s.asked << " from source " << static_cast<int>(s.source);
    }

    // The menu's start puts the stored level in force unless the command line chose one.
    Engine menu;
    ProgressStore::WriteInt("Quality", 4);
    QualitySettings::setCurrent(0);
    applyStoredQuality();
    EXPECT_EQ(QualitySettings::current(), 0);
    Engine fresh;
    ProgressStore::WriteInt("Quality", 4);
    applyStoredQuality();
    EXPECT_EQ(QualitySettings::current(), 4);
}

}  // namespace
}  // namespace zk
