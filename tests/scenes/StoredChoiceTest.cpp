// Whatever the store holds under the keys a level reads (the mode, the level, the bike, its
// handlebar), the real level scenes set up a level that can be played: a value the scene has no
// entry for falls back to one it has, says so in the log and is stored as played.
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

constexpr const char* kOffroad = "ZUV_bicycle_FullSuspension";
constexpr const char* kStunt = "Stunt Mode";
// The bikes of both scenes, in the order of "Bikes"; each has three handlebars.
const char* const kBikeGroups[] = {"Trail", "Hardtail", "DirtJump", "Downhill"};

struct Stored {
    const char* scene;
    std::string what;                  // the case, for the test's output
    std::map<std::string, int> store;  // the keys a menu start would have left, good or bad
    const char* badKey;                // the key whose value the scene lacks, or none
    // What is played.
    int mode, level, bike, handle;
};

void PrintTo(const Stored& s, std::ostream* os) {
    *os << s.scene << ", " << s.what;
}

class StoredChoices : public LevelScene, public ::testing::WithParamInterface<Stored> {
  protected:
    std::string bikePath(int b) { return std::string("Bikes/") + kBikeGroups[b] + "/rigid_bike"; }
    std::string levelRoot(int mode, int n) {
        if (mode == 0) return "FreeRide";
        return (mode == 1 ? "Levels/Level" : "Levels/StuntLevel") + std::to_string(n);
    }
};

TEST_P(StoredChoices, TheLevelSetsUpWithWhatTheSceneHas) {
    const Stored& c = GetParam();
    for (const auto& [key, value] : c.store)
        set(key, value);
    addInput();
    loadScene(c.scene);

    GameManager* manager = engine().findComponent<GameManager>();
    ASSERT_NE(manager, nullptr) << "the manager was created";
    EXPECT_EQ(GameManager::Instance, manager);
    SceneObject& bike = at(bikePath(c.bike));
    // The stunt levels fly their intro first; the bike shows when it ends.
    for (int i = 0; i < 60 * 15 && !bike.activeSelf(); ++i)
        frames(1);
    ASSERT_TRUE(bike.activeInHierarchy()) << "bike " << c.bike << " is ridden";
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(at(bikePath(b)).activeSelf(), b == c.bike) << "bike " << b;
        for (int h = 0; h < 3; ++h) {
            std::string handle = bikePath(b) + "/handlebar/handle_" + std::to_string(h);
            EXPECT_EQ(at(handle).activeSelf(), b == c.bike && h == c.handle) << handle;
        }
    }
    EXPECT_TRUE(at(levelRoot(c.mode, c.level)).activeInHierarchy());

    // The bike stands on the level's start and stays there: it is on the track.
    frames(60);
    Vec3 start = at(levelRoot(c.mode, c.level) + "/Start").position();
    EXPECT_LT(distance(bike.position(), start), 1.5f);
    EXPECT_FALSE(bike.getComponent<bicycle_code>()->crashed);

    const char* parameter = c.mode == 0 ? "free_q4n" : c.mode == 1 ? "offroad_q4n" : "stunt_q4n";
    EXPECT_EQ(analytics().events(),
              (std::vector<AnalyticsEvent>{{"level_start", parameter, c.mode == 0 ? 1 : c.level}}));
    EXPECT_EQ(Log::errorCount(), 0u) << "the level starts clean";
    if (c.badKey) {
        std::string said =
            "stored \"" + std::string(c.badKey) + "\" = " + std::to_string(c.store.at(c.badKey));
        EXPECT_TRUE(Log::contains(said)) << "the log names the key and its value: " << said;
    } else {
        EXPECT_FALSE(Log::contains("stored \"")) << "nothing fell back";
    }
    // What is played is what the store holds now, for the finish, the reports and the next
    // level to speak of.
    EXPECT_EQ(get("Mode"), c.mode);
    if (c.mode != 0) {
        EXPECT_EQ(get(c.mode == 1 ? "Levels" : "LevelsStunt"), c.level);
    }
    EXPECT_EQ(get("Bikes"), c.bike);
    EXPECT_EQ(get("Handles" + std::to_string(c.bike)), c.handle);
}

// Each key gets the values a damaged store may hold: just below and just past its list (an index
// equal to the list's size, a level one past the last), far past it, and the ends of the 32-bit
// range.
std::vector<Stored> cases() {
    std::vector<Stored> out;
    const int beyond[] = {99, INT_MIN, INT_MAX};
    auto values = [&](std::initializer_list<int> boundary) {
        std::vector<int> v(boundary);
        v.insert(v.end(), std::begin(beyond), std::end(beyond));
        return v;
    };
    auto add = [&](const char* scene, const char* key, int value, std::map<std::string, int> store,
                   int mode, int level, int bike, int handle) {
        store[key] = value;
        std::string what = std::string(key) + " " + std::to_string(value);
        out.push_back({scene, what, store, key, mode, level, bike, handle});
    };
    // Good values, played as stored: the table's checks tell a fallback from a choice.
    auto good = [&](const char* scene, std::map<std::string, int> store, int level, int bike,
                    int handle) {
        out.push_back({scene, "as stored", store, nullptr, store.at("Mode"), level, bike, handle});
    };
    good(kOffroad, {{"Mode", 1}, {"Levels", 20}, {"Bikes", 3}, {"Handles3", 2}}, 20, 3, 2);
    good(kStunt, {{"Mode", 2}, {"LevelsStunt", 20}, {"Bikes", 2}, {"Handles2", 1}}, 20, 2, 1);
    // The off-road scene has no stunt intro: its modes are free ride and career, and a mode it
    // lacks plays the career level stored.
    for (int v : values({-1, 2, 3}))
        add(kOffroad, "Mode", v, {{"Levels", 3}}, 1, 3, 0, 0);
    for (int v : values({-1, 3}))
        add(kStunt, "Mode", v, {{"LevelsStunt", 4}}, 2, 4, 0, 0);
    for (int v : values({-1, 0, 21}))
        add(kOffroad, "Levels", v, {{"Mode", 1}}, 1, 1, 0, 0);
    for (int v : values({-1, 0, 21}))
        add(kStunt, "LevelsStunt", v, {{"Mode", 2}}, 2, 1, 0, 0);
    for (int v : values({-1, 4})) {
        add(kOffroad, "Bikes", v, {{"Mode", 0}}, 0, 1, 0, 0);
        add(kOffroad, "Bikes", v, {{"Mode", 1}, {"Levels", 2}}, 1, 2, 0, 0);
        add(kStunt, "Bikes", v, {{"Mode", 2}, {"LevelsStunt", 2}}, 2, 2, 0, 0);
    }
    for (int v : values({-1, 3})) {
        add(kOffroad, "Handles1", v, {{"Mode", 1}, {"Levels", 5}, {"Bikes", 1}}, 1, 5, 1, 0);
        add(kStunt, "Handles1", v, {{"Mode", 2}, {"LevelsStunt", 5}, {"Bikes", 1}}, 2, 5, 1, 0);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Values, StoredChoices, ::testing::ValuesIn(cases()));

}  // namespace
}  // namespace zk::test
