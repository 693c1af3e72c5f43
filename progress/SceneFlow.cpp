/*
 * Starts a background scene load and copies its progress, held within 0 to 1, into a bar each
 * frame until done.
 */
#include "progress/SceneFlow.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace zk {

Routine loadingRoutine(Engine& engine, std::string sceneName, Ref<Image> fillbar) {
    std::shared_ptr<SceneLoad> load = engine.loadSceneAsync(sceneName);
    while (!load->isDone()) {
        fillbar->fillAmount = std::clamp(load->progress(), 0.0f, 1.0f);
        co_await NextFrame{};
    }
}

}  // namespace zk
