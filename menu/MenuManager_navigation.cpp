// The menu's panel handlers. Each acts on the panels it names without asking which one is
// shown; the scene starts with the main panel alone, and the buttons sit on the panels they
// lead away from.
#include "menu/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {
constexpr const char* kOffroadScene = "ZUV_bicycle_FullSuspension";
constexpr int kFreeRideUnlock = 4;  // career levels unlocked before free ride opens
}  // namespace

void MenuManager::ToPlay() {
    guarded("ToPlay", [&] {
        click();
        menuPanel->setActive(false);
        garragePanel->setActive(true);
        garageEntryStaging();
        // The first garage visit of an installation is the one that asks for an
        // interstitial.
        if (ProgressStore::ReadInt(keys::FirstAds) != 1) {
            adsInterstitial();
            ProgressStore::WriteInt(keys::FirstAds, 1);
        }
    });
}

void MenuManager::FromPlay() {
    guarded("FromPlay", [&] {
        click();
        menuPanel->setActive(true);
        garragePanel->setActive(false);
        garageExitStaging();
    });
}

void MenuManager::ToDrive() {
    guarded("ToDrive", [&] {
        click();
        garragePanel->setActive(false);
        modePanel->setActive(true);
        showChosenRider();
    });
}

void MenuManager::FromDrive() {
    guarded("FromDrive", [&] {
        click();
        garragePanel->setActive(true);
        modePanel->setActive(false);
    });
}

// Career and stunt write the mode as the list opens, so it holds even if the player backs
// out again; the mini list leaves it alone (the mini scene does not read it).
void MenuManager::ToCareer() {
    guarded("ToCareer", [&] {
        click();
        modePanel->setActive(false);
        levelPanel->setActive(true);
        ProgressStore::WriteInt(keys::Mode, 1);
    });
}

void MenuManager::ToStunt() {
    guarded("ToStunt", [&] {
        click();
        modePanel->setActive(false);
        levelPanelStunt->setActive(true);
        ProgressStore::WriteInt(keys::Mode, 2);
    });
}

void MenuManager::ToMiniLevel() {
    guarded("ToMiniLevel", [&] {
        click();
        modePanel->setActive(false);
        levelPanelMini->setActive(true);
    });
}

void MenuManager::FromMiniLevele() {
    guarded("FromMiniLevele", [&] {
        click();
        modePanel->setActive(true);
        levelPanelMini->setActive(false);
    });
}

void MenuManager::FromLevel() {
    guarded("FromLevel", [&] {
        click();
        levelPanel->setActive(false);
        modePanel->setActive(true);
    });
}

void MenuManager::FromLevelStunt() {
    guarded("FromLevelStunt", [&] {
        click();
        levelPanelStunt->setActive(false);
        modePanel->setActive(true);
    });
}

// Locked: a notice for two seconds over the mode choice. Each press schedules its own
// `textOff`, so the first of two quick presses hides the notice.
void MenuManager::ToFree() {
    guarded("ToFree", [&] {
        click();
        if (ProgressStore::ReadInt(keys::UnlockLevels) < kFreeRideUnlock) {
            lockFreeModetext->setEnabled(true);
            invoke("textOff", 2);
            return;
        }
        modePanel->setActive(false);
        loadingPanel->setActive(true);
        ProgressStore::WriteInt(keys::Mode, 0);
        startRoutine(LoadingScene(kOffroadScene));
        adsHideBanner();
    });
}

void MenuManager::textOff() {
    lockFreeModetext->setEnabled(false);
}

void MenuManager::ToSetting() {
    guarded("ToSetting", [&] {
        click();
        settingPanel->setActive(true);
        adsBannerToRectangle();
    });
}

void MenuManager::FromSetting() {
    guarded("FromSetting", [&] {
        click();
        settingPanel->setActive(false);
        adsBannerToStandard();
    });
}

void MenuManager::ToExit() {
    guarded("ToExit", [&] {
        click();
        exitPanel->setActive(true);
        adsBannerToRectangle();
        exitSwappedBanners_ = true;
    });
}

void MenuManager::FromExit() {
    guarded("FromExit", [&] {
        click();
        exitPanel->setActive(false);
        adsBannerToStandard();
        exitSwappedBanners_ = false;
    });
}

void MenuManager::Quit() {
    guarded("Quit", [&] {
        click();
        Device::current().quit();
    });
}

}  // namespace zk
