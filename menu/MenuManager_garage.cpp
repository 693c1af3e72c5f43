// The garage: the coin counter, the bike on show with its lock, price, drive and upgrade
// buttons, the rider on show, buying with coins, the handlebar and tyre choices, and the
// staging of the models as the garage opens and closes.
#include <string>

#include "menu/MenuManager.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/IntStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/StoredChoice.h"

namespace zk {

namespace {

// Where the models stand: the main panel's spot right of the buttons, and the garage's spot in
// the middle of the picture, near enough to fill it, with the rider on foot behind and left.
// In the garage the bike stops turning and stands side-on, so its frame, bars and tyres show.
constexpr Vec3 kBikeMainSpot{-15.5f, -0.6f, -1};
constexpr Vec3 kBikeGarageSpot{-16.7f, -0.6f, -0.3f};
constexpr Vec3 kBikeGarageTurn{0, 110, 0};
constexpr Vec3 kRiderGarageSpot{-19.2f, -0.77f, 1.2f};
constexpr Vec3 kRiderGarageTurn{0, -70, 0};
constexpr Vec3 kRiderMainSpot{-17.04f, -0.77f, 3.55f};
constexpr Vec3 kRiderMainTurn{0, -120, 0};
constexpr Vec3 kRiderFurtherSpot{-17.5f, -1, 1.2f};
constexpr float kStagingSeconds = 1;

}  // namespace

int MenuManager::storedIndex(std::string_view key, std::size_t listSize) const {
    return zk::storedIndex("MenuManager", key, static_cast<int>(listSize), 0);
}

void MenuManager::CashAdjustment() {
    guarded("CashAdjustment",
            [&] { cash->text = std::to_string(ProgressStore::ReadInt(keys::Cash)); });
}

namespace {
// Shows the one entry of a per-item list that belongs to the item shown.
void showOnly(const List<Ref<SceneObject>>& list, int shown) {
    for (int n = 0; n < list.size(); ++n)
        list[n]->setActive(n == shown);
}
}  // namespace

void MenuManager::SelectedPlayer() {
    for (const auto& b : bike)
        b->setActive(false);
    bike[i]->setActive(true);
    showOnly(bikeInfo, i);
    showBikeOwnership();
    const BiCycle& parts = cycle[i];
    parts.handle[storedIndex(composedKey(keys::Handles, i), parts.handle.size())]->setActive(true);
    showFittingMarks();
    arrowRule(*PreBtn, *NextBtn, i, static_cast<int>(bike.size()));
}

// The fitting buttons mark what the bike on show wears: the stored handlebar, and the tyre look
// its tyre material carries now (the tyre choice is stored but not put back after a restart,
// so the material, not the store, says what the player sees).
void MenuManager::showFittingMarks() {
    const BiCycle& parts = cycle[i];
    showOnly(handleMarks, storedIndex(composedKey(keys::Handles, i), parts.handle.size()));
    int worn = -1;
    auto look = parts.trye ? parts.trye->mainTexture() : nullptr;
    for (int n = 0; look && n < tyretexture.size(); ++n)
        if (tyretexture[n] && tyretexture[n]->name() == look->name()) worn = n;
    showOnly(tyreMarks, worn);
}

// An owned bike offers the drive and upgrade buttons and becomes the one the levels use; one
// not owned shows its lock and price.
void MenuManager::showBikeOwnership() {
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
}

void MenuManager::SelectedRider() {
    rider->setMainTexture(riderTexture[j]);
    showOnly(riderInfo, j);
    bool owned = ProgressStore::ReadInt(composedKey(keys::BuyRider, j)) == 1;
    if (riderState) {
        riderState->object().setActive(owned);
        riderState->text = ProgressStore::ReadInt(keys::Rider) == j ? "SELECTED" : "OWNED";
    }
    if (owned) {
        SelectBtn->interactable = true;
        lockRider->setActive(false);
        costRider->setActive(false);
    } else {
        SelectBtn->interactable = false;
        lockRider->setActive(true);
        costRider->setActive(true);
        riderCostText->text = std::to_string(riderCost[j]);
    }
    arrowRule(*PreBtnRider, *NextBtnRider, j, static_cast<int>(riderTexture.size()));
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

// The stand's slow turn, held while the garage shows the bike side-on.
void MenuManager::standTurning(SceneObject& model, bool turning) {
    if (auto* spin = model.getComponent<Spinner>()) spin->setEnabled(turning);
}

// The new bike slides in from the main panel's spot to the garage's, side-on.
void MenuManager::stageBikeSlideIn() {
    SceneObject& model = *bike[i];
    standTurning(model, false);
    model.setPosition(kBikeMainSpot);
    model.setLocalEulerAngles(kBikeGarageTurn);
    TweenSystem::of(engine()).move(model, kBikeGarageSpot, kStagingSeconds, Space::Local);
}

void MenuManager::NextPlayer() {
    if (i < static_cast<int>(bike.size()) - 1) ++i;
    guarded("NextPlayer", [&] {
        SelectedPlayer();
        stageBikeSlideIn();
        click();
    });
}

void MenuManager::PrePlayer() {
    if (i > 0) --i;
    guarded("PrePlayer", [&] {
        SelectedPlayer();
        stageBikeSlideIn();
        click();
    });
}

void MenuManager::NextRider() {
    if (j < static_cast<int>(riderTexture.size()) - 1) ++j;
    guarded("NextRider", [&] {
        SelectedRider();
        click();
    });
}

void MenuManager::PreRider() {
    if (j > 0) --j;
    guarded("PreRider", [&] {
        SelectedRider();
        click();
    });
}

void MenuManager::SelectRider() {
    guarded("SelectRider", [&] {
        ProgressStore::WriteInt(keys::Rider, j);
        SelectedRider();  // its state now reads SELECTED
    });
}

// The shown look goes back to the chosen rider; `j` and the lock stay on what was browsed, so
// the arrows carry on from there.
void MenuManager::BackRider() {
    guarded("BackRider", [&] {
        showChosenRiderLook();
        int chosen = storedIndex(keys::Rider, riderTexture.size());
        arrowRule(*PreBtnRider, *NextBtnRider, chosen, static_cast<int>(riderTexture.size()));
    });
}

// The shared material "rider" is what every level draws the rider with, so a look browsed in
// the garage but not chosen must not ride out with the player.
void MenuManager::showChosenRiderLook() {
    rider->setMainTexture(riderTexture[storedIndex(keys::Rider, riderTexture.size())]);
}

void MenuManager::showChosenRider() {
    j = storedIndex(keys::Rider, riderTexture.size());
    SelectedRider();
}

void MenuManager::RiderPos() {
    TweenSystem::of(engine()).move(*rid, kRiderFurtherSpot, kStagingSeconds, Space::Local);
}

void MenuManager::SetHandle(int val) {
    guarded("SetHandle", [&] {
        click();
        const BiCycle& parts = cycle[i];
        for (const auto& h : parts.handle)
            h->setActive(false);
        parts.handle.at(val)->setActive(true);
        ProgressStore::WriteInt(composedKey(keys::Handles, i), val);
        showFittingMarks();
    });
}

void MenuManager::SetTyre(int val) {
    guarded("SetTyre", [&] {
        click();
        cycle[i].trye->setMainTexture(tyretexture.at(val));
        ProgressStore::WriteInt(composedKey(keys::Tyres, i), val);
        showFittingMarks();
    });
}

bool MenuManager::buy(std::int32_t price, IntStore::Batch purchase) {
    std::int32_t coins = ProgressStore::ReadInt(keys::Cash);
    if (price < 0 || coins < price) {
        notEnoughCoins->setActive(true);
        invoke("NotEnough", 2);
        return false;
    }
    // What is bought and the coins it costs land together.
    purchase.emplace_back(keys::Cash, coins - price);
    ProgressStore::WriteInts(purchase);
    return true;
}

// A bought bike is the one that rides from then on, in the same batch as the purchase.
void MenuManager::BuyBike() {
    guarded("BuyBike", [&] {
        click();
        if (!buy(playerCost.at(i),
                 {{composedKey(keys::BuyBikes, i), 1}, {std::string(keys::Bikes), i}}))
            return;
        CashAdjustment();
        SelectedPlayer();
    });
}

void MenuManager::BuyRider() {
    guarded("BuyRider", [&] {
        click();
        if (!buy(riderCost.at(j), {{composedKey(keys::BuyRider, j), 1}})) return;
        CashAdjustment();
        SelectedRider();
    });
}

void MenuManager::NotEnough() {
    notEnoughCoins->setActive(false);
}

// Into the garage: the selected bike rolls back to its spot and the rider walks up beside it.
void MenuManager::garageEntryStaging() {
    TweenSystem& tweens = TweenSystem::of(engine());
    SceneObject& model = *bike[storedIndex(keys::Bikes, bike.size())];
    standTurning(model, false);
    tweens.move(model, kBikeGarageSpot, kStagingSeconds, Space::Local);
    tweens.rotateLocal(model, kBikeGarageTurn, kStagingSeconds);
    // The bikes' models dress their tyre materials as they start, after the menu's set-up.
    showFittingMarks();
    tweens.move(*rid, kRiderGarageSpot, kStagingSeconds, Space::Local);
    tweens.rotateLocal(*rid, kRiderGarageTurn, kStagingSeconds);
}

// Back on the main panel the stand shows the selected bike again, whatever was browsed, and the
// chosen rider, not the last one browsed: its look and its panel together, so that the garage,
// opened again, offers to buy nothing the player is not looking at.
void MenuManager::garageExitStaging() {
    int selected = storedIndex(keys::Bikes, bike.size());
    for (const auto& b : bike)
        b->setActive(false);
    bike[selected]->setActive(true);
    bike[selected]->setPosition(kBikeMainSpot);
    for (const auto& b : bike)
        standTurning(*b, true);
    i = selected;
    showBikeOwnership();  // its handlebars stay as they are
    arrowRule(*PreBtn, *NextBtn, selected, static_cast<int>(bike.size()));
    showOnly(bikeInfo, i);
    showFittingMarks();
    showChosenRider();
    TweenSystem& tweens = TweenSystem::of(engine());
    tweens.move(*rid, kRiderMainSpot, kStagingSeconds, Space::Local);
    tweens.rotateLocal(*rid, kRiderMainTurn, kStagingSeconds);
}

}  // namespace zk
