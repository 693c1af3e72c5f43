// The three level lists: which levels are open, the stars of the best runs, the offers that
// unlock a level by video, and the start of a chosen level through the loading screen.
#include <algorithm>
#include <string>

#include "ads/AnalyticsEvents.h"
#include "menu/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "progress/LevelCounts.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/StoredChoice.h"

namespace zk {

// A stored count of unlocked levels, kept inside what the list can show. An old or damaged
// store may hold more than the list has buttons, or a count below 1; the list then opens what
// it has, or level 1, and the stored value stays as it is.
int MenuManager::storedCount(std::string_view key, std::size_t listSize) const {
    return zk::storedCount("MenuManager", key, static_cast<int>(listSize));
}

void MenuManager::UnlockLevels() {
    guarded("UnlockLevels", [&] {
        struct List3 {
            std::string_view key;
            List<Ref<Button>>& buttons;
            List<Ref<SceneObject>>& locks;
        };
        const List3 lists[] = {{keys::UnlockLevels, levels, levelLocks},
                               {keys::UnlockLevelsStunt, levelsStunt, levelLocksStunt},
                               {keys::UnlockLevelsMini, levelsMini, levelLocksMini}};
        for (const List3& list : lists) {
            if (!ProgressStore::HasKey(list.key)) ProgressStore::WriteInt(list.key, 1);
            std::size_t shown = std::min(list.buttons.size(), list.locks.size());
            for (int k = 0; k < storedCount(list.key, shown); ++k) {
                list.buttons[k]->interactable = true;
                list.locks[k]->setActive(false);
            }
        }
    });
}

// The highest unlocked level of a list never shows stars: it is the one still to be beaten.
void MenuManager::StarFun() {
    auto show = [&](std::string_view unlockKey, std::string_view starKey, auto& list,
                    auto starsOf) {
        int finished = storedCount(unlockKey, list.size()) - 1;
        for (int k = 0; k < finished; ++k) {
            const List<Ref<SceneObject>>& stars = starsOf(list[k]);
            int earned = ProgressStore::ReadInt(composedKey(starKey, k + 1));
            int count = std::clamp(earned, 0, static_cast<int>(stars.size()));
            for (int s = 0; s < count; ++s)
                stars[s]->setActive(true);
        }
    };
    show(keys::UnlockLevels, keys::Timer, levelStar,
         [](const LevelsStar& l) -> const List<Ref<SceneObject>>& { return l.stars; });
    show(keys::UnlockLevelsStunt, keys::TimerStunt, levelStarStunt,
         [](const LevelsStarStunt& l) -> const List<Ref<SceneObject>>& { return l.starsStunt; });
}

void MenuManager::checkIAP() {
    if (storedCount(keys::UnlockLevels, kCareerLevels) == kCareerLevels)
        levelsButton2->setActive(false);
    if (storedCount(keys::UnlockLevelsMini, kMiniLevels) == kMiniLevels)
        levelsButton->setActive(false);
    if (storedCount(keys::UnlockLevelsStunt, kStuntLevels) == kStuntLevels)
        levelsButtonstunt->setActive(false);
}

void MenuManager::startLevel(std::string_view levelKey, int level, SceneObject& list,
                             bool cancelDelayed, const char* scene, std::string_view parameter) {
    ProgressStore::WriteInt(levelKey, level);
    list.setActive(false);
    loadingPanel->setActive(true);
    // The notices' delayed calls would act on a menu that is being replaced.
    if (cancelDelayed) cancelInvoke();
    startRoutine(LoadingScene(scene));
    adsHideBanner();
    adsInterstitial();
    events::send(events::level_select, parameter, ProgressStore::ReadInt(levelKey));
}

void MenuManager::SelectLevels(int level) {
    guarded("SelectLevels", [&] {
        click();
        startLevel(keys::Levels, level, *levelPanel, true, "ZUV_bicycle_FullSuspension",
                   events::offroad_q4n);
    });
}

void MenuManager::SelectLevelsStunt(int level) {
    guarded("SelectLevelsStunt", [&] {
        click();
        startLevel(keys::LevelsStunt, level, *levelPanelStunt, true, "Stunt Mode",
                   events::stunt_q4n);
    });
}

void MenuManager::SelectLevelsMini(int level) {
    guarded("SelectLevelsMini", [&] {
        click();
        startLevel(keys::SelectedLevel, level, *levelPanelMini, false, "Mini", events::mini_q4n);
    });
}

}  // namespace zk
