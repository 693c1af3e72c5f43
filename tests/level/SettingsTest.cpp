// The level's settings: the displays at level start, the on/off and control operations and the
// quality choice.
#include <functional>

#include "progress/QualityRule.h"
#include "tests/level/LevelFixture.h"

namespace zk::test {
namespace {

// Lies outside the values the cases store (0, 1 and 7), so it cannot be mistaken for one of them.
constexpr int kAbsent = -100;

// One stored value before the level starts, and the marks, volume and stored value expected after
// it.
struct SwitchCase {
    int stored;  // kAbsent: never written
    bool onShown, offShown;
    float volume;
    int storedAfter;
};

// The pairs are authored shown (both marks) at volume 0.5, so "left as it is" is visible.
TEST_F(LevelTest, MusicAndSoundDisplaysFollowTheStoredSwitch) {
    const SwitchCase cases[] = {
        {kAbsent, true, false, 1, 1},
        {0, false, true, 0, 0},
        {1, true, false, 1, 1},
        {7, true, true, 0.5f, 7},
    };
    struct Channel {
        std::string_view key;
        const char *on, *off, *source;
    };
    const Channel channels[] = {
        {keys::music, "UI/Setting/MusicOn", "UI/Setting/MusicOff", "Music"},
        {keys::Sound, "UI/Setting/SoundOn", "UI/Setting/SoundOff", "Sound"},
    };
    for (const Channel& ch : channels) {
        for (const SwitchCase& c : cases) {
            SCOPED_TRACE(std::string(ch.key) + " stored " + std::to_string(c.stored));
            installStore();
            set(keys::Mode, 0);
            if (c.stored != kAbsent) set(ch.key, c.stored);
            load();
            EXPECT_EQ(at(ch.on).activeSelf(), c.onShown);
            EXPECT_EQ(at(ch.off).activeSelf(), c.offShown);
            EXPECT_EQ(component<AudioSource>(ch.source).volume, c.volume);
            EXPECT_EQ(get(ch.key), c.storedAfter);
        }
    }
}

TEST_F(LevelTest, OnOffOperationsClickStoreAndShow) {
    set(keys::Mode, 0);
    load();
    auto& sound = component<AudioSource>("Sound");
    auto& music = component<AudioSource>("Music");
    struct Op {
        std::function<void()> call;
        std::string_view key;
        int stored;
        const char* shownMark;
        const char* hiddenMark;
        AudioSource* source;
    };
    const Op ops[] = {
        {[&] { manager->MusicOff(); }, keys::music, 0, "UI/Setting/MusicOff", "UI/Setting/MusicOn",
         &music},
        {[&] { manager->MusicOn(); }, keys::music, 1, "UI/Setting/MusicOn", "UI/Setting/MusicOff",
         &music},
        {[&] { manager->SoundOff(); }, keys::Sound, 0, "UI/Setting/SoundOff", "UI/Setting/SoundOn",
         &sound},
        {[&] { manager->SoundOn(); }, keys::Sound, 1, "UI/Setting/SoundOn", "UI/Setting/SoundOff",
         &sound},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(std::string(op.key) + " := " + std::to_string(op.stored));
        int clicks = sound.playOnceCount();
        op.call();
        EXPECT_EQ(sound.playOnceCount(), clicks + 1);
        EXPECT_EQ(sound.lastClipPlayed(), "click");
        EXPECT_EQ(get(op.key), op.stored);
        EXPECT_TRUE(shown(op.shownMark));
        EXPECT_FALSE(shown(op.hiddenMark));
        EXPECT_EQ(op.source->volume, static_cast<float>(op.stored));
    }
}

TEST_F(LevelTest, ControlDisplayLaysOutTheButtonsOfTheStoredScheme) {
    auto expectAt = [&](const char* button, const char* marker) {
        EXPECT_TRUE(shown(button)) << button;
        EXPECT_NEAR(distance(at(button).position(), at(marker).position()), 0, 1e-3) << button;
    };
    set(keys::Mode, 0);
    load();
    EXPECT_FALSE(ProgressStore::HasKey(keys::Controls)) << "the display never writes the scheme";
    EXPECT_TRUE(component<Toggle>("UI/Setting/Arrow").isOn);
    EXPECT_FALSE(component<Toggle>("UI/Setting/Tilt").isOn);
    expectAt("UI/GamePlay/race", "UI/Marks/race");
    expectAt("UI/GamePlay/brake", "UI/Marks/brake");
    expectAt("UI/GamePlay/right", "UI/Marks/right");
    expectAt("UI/GamePlay/left", "UI/Marks/left");

    manager->TiltControl();
    EXPECT_EQ(get(keys::Controls), 1);
    expectAt("UI/GamePlay/race", "UI/Marks/race");  // the layout follows at the next display

    manager->ControlOnStart();
    EXPECT_FALSE(component<Toggle>("UI/Setting/Arrow").isOn);
    EXPECT_TRUE(component<Toggle>("UI/Setting/Tilt").isOn);
    expectAt("UI/GamePlay/race", "UI/Marks/raceTilt");
    expectAt("UI/GamePlay/brake", "UI/Marks/brakeTilt");
    EXPECT_FALSE(shown("UI/GamePlay/right"));
    EXPECT_FALSE(shown("UI/GamePlay/left"));

    manager->ArrowControl();
    manager->ControlOnStart();
    expectAt("UI/GamePlay/right", "UI/Marks/right");
    expectAt("UI/GamePlay/race", "UI/Marks/race");

    Vec3 before = at("UI/GamePlay/race").position();
    set(keys::Controls, 2);
    manager->ControlOnStart();
    EXPECT_EQ(at("UI/GamePlay/race").position(), before) << "an unknown scheme moves nothing";
    EXPECT_TRUE(component<Toggle>("UI/Setting/Arrow").isOn);
}

TEST_F(LevelTest, QualityDisplayShowsTheStoredLevelWithoutApplyingIt) {
    struct Case {
        int stored;
        bool low, medium, high;
    };
    // The toggles are authored off; 3 is not a level the game produces.
    const Case cases[] = {{0, true, false, false},
                          {2, false, true, false},
                          {4, false, false, true},
                          {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        installStore();
        set(keys::Mode, 0);
        set(keys::Quality, c.stored);
        load();
        EXPECT_EQ(component<Toggle>("UI/Setting/Low").isOn, c.low);
        EXPECT_EQ(component<Toggle>("UI/Setting/Medium").isOn, c.medium);
        EXPECT_EQ(component<Toggle>("UI/Setting/High").isOn, c.high);
        EXPECT_EQ(QualitySettings::current(), 5) << "the toggles' GraphicFunc did not run";
        EXPECT_EQ(get(keys::Quality), c.stored);
    }
}

TEST_F(LevelTest, GraphicFuncAppliesAndStoresButLeavesTheMenuDetectionOn) {
    set(keys::Mode, 0);
    load();
    auto& sound = component<AudioSource>("Sound");
    int clicks = sound.playOnceCount();

    manager->GraphicFunc(2);
    EXPECT_EQ(QualitySettings::current(), 2);
    EXPECT_EQ(get(keys::Quality), 2);
    EXPECT_FALSE(ProgressStore::HasKey(keys::Memory));
    EXPECT_EQ(sound.playOnceCount(), clicks) << "no click";

    component<Toggle>("UI/Setting/High").setIsOn(true);  // the player taps "high"
    EXPECT_EQ(QualitySettings::current(), 4);
    EXPECT_EQ(get(keys::Quality), 4);

    detectQuality(1024);
    EXPECT_EQ(get(keys::Quality), 0) << "a level's choice is replaced by the next detection";
}

TEST_F(LevelTest, AFaultySettingsWidgetSkipsTheRestOfThatDisplayOnly) {
    scene["objects"][0]["components"][0]["fields"]["tiltToggle"] = nullptr;
    engine().registerScene("level", scene);
    set(keys::Mode, 0);
    set(keys::music, 0);
    set(keys::Val, 12);
    load();

    EXPECT_TRUE(component<Toggle>("UI/Setting/Arrow").isOn)
        << "the step before the fault stays done";
    EXPECT_NE(at("UI/GamePlay/race").position(), at("UI/Marks/race").position());
    EXPECT_TRUE(Log::contains("tiltToggle"));
    EXPECT_EQ(component<AudioSource>("Music").volume, 0) << "the other displays still ran";
    EXPECT_EQ(get(keys::Val), 0);
}

}  // namespace
}  // namespace zk::test
