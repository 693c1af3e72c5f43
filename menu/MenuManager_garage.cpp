// The garage's displays the menu needs from its first start: the coin counter and the bike
// on show with its drive button (shown for an owned bike) or its lock and price.
#include <string>

#include "menu/MenuManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

void MenuManager::CashAdjustment() {
    guarded("CashAdjustment",
            [&] { cash->text = std::to_string(ProgressStore::ReadInt(keys::Cash)); });
}

void MenuManager::SelectedPlayer() {
    for (const auto& b : bike)
        b->setActive(false);
    bike[i]->setActive(true);
    if (ProgressStore::ReadInt(composedKey(keys::BuyBikes, i)) == 1) {
        driveBtn->setActive(true);
        costBike->setActive(false);
        lockBike->setActive(false);
        upGrade->setActive(true);
        ProgressStore::WriteInt(keys::Bikes, i);
    } else {
        driveBtn->setActive(false);
        lockBike->setActive(true);
        upGrade->setActive(false);
        costBike->setActive(true);
        playerCostText->text = std::to_string(playerCost[i]);
    }
    const BiCycle& parts = cycle[i];
    parts.handle[ProgressStore::ReadInt(composedKey(keys::Handles, i))]->setActive(true);
    arrowRule(*PreBtn, *NextBtn, i, static_cast<int>(bike.size()));
}

void MenuManager::arrowRule(Button& previous, Button& next, int index, int count) {
    if (index == 0) {
        previous.interactable = false;
        next.interactable = true;
    } else if (index == count - 1) {
        next.interactable = false;
        previous.interactable = true;
    } else {
        previous.interactable = true;
        next.interactable = true;
    }
}

// Back on the main panel the stand shows the selected bike again, whatever was browsed.
void MenuManager::garageExitStaging() {
    for (const auto& b : bike)
        b->setActive(false);
    i = ProgressStore::ReadInt(keys::Bikes);
    bike[i]->setActive(true);
}

}  // namespace zk
