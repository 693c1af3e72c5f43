/*
 * Helpers that open one career, stunt or free-ride scene and hand a test shortcuts into it.
 * career(), stunt() or freeRide() must come first: each goes through open(), which loads the scene
 * and fills root, manager and bike, and most of the other helpers read those three. They are plain
 * pointers into the loaded scene, so opening another scene binds them afresh.
 */
#pragma once
// A real level scene with its bike, manager and trigger volumes at hand, the analytics reports
// recorded and a fixed seed, for the track's scoring and the end-of-run rules.
#include <cmath>
#include <string>

#include "bike/SmoothFallow.h"
#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {

inline constexpr const char* kCareerScene = "ZUV_bicycle_FullSuspension";
inline constexpr const char* kStuntScene = "Stunt Mode";

class Outcome : public LevelScene {
  protected:
    void career(int n) { open(kCareerScene, 1, "Levels", n, "Levels/Level" + std::to_string(n)); }
    // The bike may not be findable right after loading, leaving bike null, so this steps up to 600
    // frames (ten seconds at 60 per second), stops once it is found and binds again.
    void stunt(int n) {
        open(kStuntScene, 2, "LevelsStunt", n, "Levels/StuntLevel" + std::to_string(n));
        // The intro ends, the bike is shown.
        for (int i = 0; i < 60 * 10 && !engine().find("rigid_bike"); ++i)
            engine().frame(1.0 / 60.0);
        bindBike();
    }
    void freeRide() { open(kCareerScene, 0, nullptr, 0, "FreeRide"); }

    // Rounds to the nearest whole frame instead of truncating: 1.01 s is 60.6 frames, so 61 run.
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
    // The path is relative to the opened level: after career(3), "Finish/Line" means
    // "Levels/Level3/Finish/Line".
    SceneObject& volume(const std::string& rest) { return at(root + "/" + rest); }
    bool shown(Ref<SceneObject>& o) { return o->activeSelf(); }
    std::string joy(int i) { return manager->joyText[i]->getComponent<Text>()->text; }
    bool joyShown(int i) { return manager->joyText[i]->activeSelf(); }
    Timer& timer() { return manager->timer(); }
    RigidBody& body() { return *bike->object().getComponent<RigidBody>(); }
    SmoothFallow& follow() { return *manager->mainCamera->getComponent<SmoothFallow>(); }
    const std::vector<AnalyticsEvent>& reports() { return analytics().events(); }
    int reportsNamed(const std::string& name) {
        int count = 0;
        for (const AnalyticsEvent& e : reports())
            count += e.name == name ? 1 : 0;
        return count;
    }
    // Lays the bike on its side: the next physics step finds a crash attitude.
    void topple() { bike->object().setRotation(bike->object().rotation() * Quat::euler(0, 0, 80)); }

    GameManager* manager = nullptr;
    bicycle_code* bike = nullptr;
    std::string root;

  private:
    void open(const char* scene, int mode, const char* key, int n, std::string levelRoot) {
        seed = 7;
        load(scene, mode, key, n);
        Log::clearRecent();
        root = std::move(levelRoot);
        manager = GameManager::Instance;
        // A failure here returns from open() alone, so the caller carries on with bike not bound
        // by this call.
        ASSERT_NE(manager, nullptr);
        bindBike();
    }
    // Leaves bike null when no rigid_bike is found; body() and topple() need it set.
    void bindBike() {
        SceneObject* b = engine().find("rigid_bike");
        bike = b ? b->getComponent<bicycle_code>() : nullptr;
    }
};

}  // namespace zk::test
