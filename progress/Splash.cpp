/*
 * Moves one bar in two phases: by elapsed time in the update, then by load progress in a routine.
 * The startLoading flag marks the handover, so the update stops touching the bar and starts no
 * second load.
 */
#include "progress/Splash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace zk {

namespace {
constexpr float kFillPerSecond = 0.1f;
constexpr float kLoadFrom = 0.7f;
constexpr float kHoldFull = 1.0f;  // seconds on a full bar before the menu comes in

void addFill(Image& bar, float amount) {
    bar.fillAmount = std::clamp(bar.fillAmount + amount, 0.0f, 1.0f);
}
}  // namespace

void Splash::onUpdate() {
    if (startLoading) return;
    addFill(*fillbar, Time::deltaTime() * kFillPerSecond);
    if (fillbar->fillAmount >= kLoadFrom) {
        startRoutine(LoadingScene("Menu"));
        startLoading = true;
    }
}

Routine Splash::LoadingScene(std::string SceneName) {
    std::shared_ptr<SceneLoad> load = engine().loadSceneAsync(SceneName);
    // Set before the first wait, so the menu cannot come in while the bar is still filling.
    load->allowSceneActivation = false;
    while (fillbar->fillAmount < 1) {
        // Adds a third of the whole progress each frame, not of its change: at progress 0.6 a bar
        // at 0.7 goes to 0.9, then is clamped to 1, which ends the loop.
        addFill(*fillbar, std::clamp(load->progress() / 3, 0.0f, 1.0f));
        co_await NextFrame{};
    }
    co_await WaitSeconds{kHoldFull};
    load->allowSceneActivation = true;
    cancelInvoke();
}

void Splash::reflect(TypeBuilder<Splash>& t) {
    t.field("fillbar", &Splash::fillbar);
    t.field("startLoading", &Splash::startLoading);
}

void registerProgressTypes() {
    Registry::instance().add<Splash>("Splash");
}

}  // namespace zk
