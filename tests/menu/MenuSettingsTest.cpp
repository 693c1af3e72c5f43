// The menu's copy of the settings: a first start's displays, the quality guessed from the
// device's memory and put in force, and the player's choice that ends the guessing.
#include "MenuFixture.h"

namespace zk::test {
namespace {

TEST_F(MenuTest, AFirstStartShowsTheDefaultsAndTheGuessedQualityInForce) {
    struct Case {
        int memoryMB;
        int quality;
        const char* toggle;
    } cases[] = {
        {1024, 0, "UI/Setting/Low"}, {2048, 2, "UI/Setting/Medium"}, {4096, 4, "UI/Setting/High"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        restartApp();
        memory->memoryMB = c.memoryMB;
        load();
        EXPECT_EQ(get(keys::music), 1);
        EXPECT_EQ(get(keys::Sound), 1);
        EXPECT_TRUE(shown("UI/Setting/MusicOn"));
        EXPECT_TRUE(shown("UI/Setting/SoundOn"));
        EXPECT_FALSE(ProgressStore::HasKey(keys::Controls));
        EXPECT_TRUE(component<Toggle>("UI/Setting/Arrow").isOn);
        EXPECT_EQ(get(keys::Quality), c.quality);
        EXPECT_EQ(QualitySettings::current(), c.quality) << "the level shown is the one drawn";
        for (const char* t : {"UI/Setting/Low", "UI/Setting/Medium", "UI/Setting/High"})
            EXPECT_EQ(component<Toggle>(t).isOn, std::string(t) == c.toggle) << t;
        EXPECT_FALSE(ProgressStore::HasKey(keys::Memory)) << "a display is not a choice";
    }
}

TEST_F(MenuTest, AQualityChosenInTheMenuSurvivesLaterStarts) {
    memory->memoryMB = 4096;
    load();
    component<Toggle>("UI/Setting/Medium").setIsOn(true);  // the player taps "medium"
    EXPECT_EQ(QualitySettings::current(), 2);
    EXPECT_EQ(get(keys::Quality), 2);
    EXPECT_EQ(get(keys::Memory), 1);
    restartApp(Keep::Store);  // the same phone starts the app again
    memory->memoryMB = 4096;
    load();
    EXPECT_EQ(get(keys::Quality), 2);
    EXPECT_EQ(QualitySettings::current(), 2);
    EXPECT_TRUE(component<Toggle>("UI/Setting/Medium").isOn);
}

// A quality the run chose (the command line's --quality) holds against the stored one the menu
// puts in force as it starts, also when the menu starts again; with no choice of the run the
// stored one applies. Either way the player's tap on the panel replaces it.
TEST_F(MenuTest, ARunsQualityHoldsAgainstTheStoredOneTheMenuApplies) {
    constexpr int kNone = -1;
    struct Case {
        int run, stored, drawn;
    } cases[] = {{4, 0, 4}, {0, 4, 0}, {kNone, 0, 0}, {kNone, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("run " + std::to_string(c.run) + ", stored " + std::to_string(c.stored));
        restartApp();
        set(keys::Quality, c.stored);
        set(keys::Memory, 1);  // the player's earlier choice: the menu guesses nothing
        if (c.run != kNone) QualitySettings::of(engine()).request(c.run, QualitySource::Run);
        load();
        EXPECT_EQ(QualitySettings::current(), c.drawn);
        load();  // back in the menu from a level
        EXPECT_EQ(QualitySettings::current(), c.drawn);
        EXPECT_EQ(get(keys::Quality), c.stored) << "the run's choice is not stored";
        component<Toggle>("UI/Setting/Medium").setIsOn(true);
        EXPECT_EQ(QualitySettings::current(), 2);
    }
}

TEST_F(MenuTest, SoundOffSilencesTheClicks) {
    load();
    menu->SoundOff();
    EXPECT_EQ(component<AudioSource>("Sound").volume, 0);
    EXPECT_TRUE(shown("UI/Setting/SoundOff"));
    EXPECT_FALSE(shown("UI/Setting/SoundOn"));
    menu->MusicOff();
    EXPECT_EQ(component<AudioSource>("Music").volume, 0);
    menu->TiltControl();
    EXPECT_EQ(get(keys::Controls), 1);
}

}  // namespace
}  // namespace zk::test
