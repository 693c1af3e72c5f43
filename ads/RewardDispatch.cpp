/*
 * Holds one slot per side in the engine's services, each with a manager and its life token, and
 * turns a reward number into a named operation on the manager found there. Dispatch picks the side
 * and name first, then asks for a live manager, and gives up with false if either is lacking.
 */
#include "ads/RewardDispatch.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace {

// The pointer alone cannot tell whether its object still exists, so the life token is kept beside
// it.
struct Registration {
    Component* manager = nullptr;
    Life life;
};

// An engine's two registrations (a service of the engine).
struct Registrations {
    Registration level, menu;
    Registration& of(RewardSide side) { return side == RewardSide::Level ? level : menu; }
};

Registration& slot(Engine& engine, RewardSide side) {
    return engine.ensureService<Registrations>().of(side);
}

}  // namespace

void RewardDispatch::Register(RewardSide side, Component& manager) {
    slot(manager.engine(), side) = {&manager, manager.life()};
}

void RewardDispatch::Clear(const Component& manager) {
    for (RewardSide side : {RewardSide::Level, RewardSide::Menu}) {
        Registration& r = slot(manager.engine(), side);
        // Comparing first keeps a newer manager's registration when the one it replaced is
        // destroyed later.
        if (r.manager == &manager) r = {};
    }
}

Component* RewardDispatch::registered(RewardSide side) {
    if (!Engine::hasCurrent()) return nullptr;
    Registration& r = slot(Engine::current(), side);
    // The life token must be tested before destroyed(), which would otherwise read through a
    // dangling pointer.
    if (!r.manager || !r.life || !r.life->alive || r.manager->destroyed()) return nullptr;
    return r.manager;
}

std::optional<std::pair<RewardSide, std::string_view>> RewardDispatch::action(int kind) {
    switch (kind) {
        case 0:
            return std::pair{RewardSide::Level, std::string_view("GameRevive")};
        case 1:
            return std::pair{RewardSide::Level, std::string_view("CoinsGiven")};
        case 2:
            return std::pair{RewardSide::Menu, std::string_view("CoinsGiven")};
        case 3:
            return std::pair{RewardSide::Menu, std::string_view("IapUnlockLevelsCareer")};
        case 4:
            return std::pair{RewardSide::Menu, std::string_view("IapUnlockLevelsStunt")};
        case 5:
            return std::pair{RewardSide::Menu, std::string_view("IapUnlockLevelsMini")};
        default:
            return std::nullopt;
    }
}

// There is no fallback to the other side: kind 4 with only a level registered finds no menu
// manager and returns false.
bool RewardDispatch::Dispatch(int kind) {
    auto what = action(kind);
    if (!what) return false;
    Component* manager = registered(what->first);
    if (!manager) return false;
    return manager->engine().guard(manager, "reward " + std::to_string(kind),
                                   [&] { Registry::invoke(*manager, what->second); });
}

}  // namespace zk
