/*
 * Keeps one registered manager for the level and one for the menu, and turns a reward kind into
 * one reflected call on the matching one. Dispatch gets the side and operation name from action,
 * then asks registered for a manager that is still alive, and returns false when either step
 * yields nothing. The registrations are process-wide state.
 */
#include "ads/RewardDispatch.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace {

struct Registration {
    Component* manager = nullptr;
    Life life;
};

Registration& slot(RewardSide side) {
    static Registration level, menu;
    return side == RewardSide::Level ? level : menu;
}

}  // namespace

void RewardDispatch::Register(RewardSide side, Component& manager) {
    slot(side) = {&manager, manager.life()};
}

void RewardDispatch::Clear(const Component& manager) {
    for (RewardSide side : {RewardSide::Level, RewardSide::Menu}) {
        // Matching by address matters when a new manager registers before the old one is
        // destroyed: clearing the old one then leaves the newer registration in place.
        if (slot(side).manager == &manager) slot(side) = {};
    }
}

Component* RewardDispatch::registered(RewardSide side) {
    Registration& r = slot(side);
    // The life handle is asked before the pointer is followed, because the pointer may outlive its
    // manager.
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

bool RewardDispatch::Dispatch(int kind) {
    auto what = action(kind);
    if (!what) return false;
    Component* manager = registered(what->first);
    if (!manager) return false;
    auto call = [&] { Registry::invoke(*manager, what->second); };
    // With no engine there is no guard, so an exception from the operation reaches the caller.
    if (!Engine::hasCurrent()) {
        call();
        return true;
    }
    return Engine::current().guard(manager, "reward " + std::to_string(kind), call);
}

}  // namespace zk
