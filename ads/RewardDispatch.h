#pragma once
// The reward dispatch: turns the reward kind of an earned rewarded video into one call on the
// level or the menu that is active at that moment.
//
//   kind 0  GameRevive             of the level's manager (the revive is granted)
//   kind 1  CoinsGiven             of the level's manager (the level's payout again)
//   kind 2  CoinsGiven             of the menu's manager (a hundred coins)
//   kind 3  IapUnlockLevelsCareer  of the menu's manager (the next career level)
//   kind 4  IapUnlockLevelsStunt   of the menu's manager
//   kind 5  IapUnlockLevelsMini    of the menu's manager
//   any other kind grants nothing.
//
// The managers register themselves when their object is created and clear their registration
// when it is destroyed; the dispatch also checks that a registered manager is still alive, so a
// reward that pays out after its scene is gone grants nothing. The actions are called as the
// manager's registered operations (reflection), under the engine's guard:
//     void GameManager::onCreated()   { RewardDispatch::Register(RewardSide::Level, *this); ... }
//     void GameManager::onDestroyed() { RewardDispatch::Clear(*this); ... }
//     t.operation("GameRevive", &GameManager::GameRevive);   // in GameManager::reflect
#include <optional>
#include <string_view>
#include <utility>

namespace zk {

class Component;

enum class RewardSide { Level, Menu };

class RewardDispatch {
  public:
    // The manager now active on that side (a later registration replaces an earlier one).
    static void Register(RewardSide side, Component& manager);
    // Clears every registration that names this manager.
    static void Clear(const Component& manager);
    // The running engine's live manager registered on that side, or nullptr.
    static Component* registered(RewardSide side);

    // What kind `kind` grants: the side and the operation; nothing for unknown kinds.
    static std::optional<std::pair<RewardSide, std::string_view>> action(int kind);

    // One earned reward. True when an action was called (and did not throw).
    static bool Dispatch(int kind);
};

}  // namespace zk
