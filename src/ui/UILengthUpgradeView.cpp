/*
 * Sells the next length level for coins or for a video, and carries the change over to the running
 * scene. The stored level in TinyPlayerData picks the entry of the price table, and
 * IsFullyUpgraded must be false before NextPrice is used. A purchase first changes the stored
 * data, then redraws the offer, and only then grows the live snake.
 */
#include "ui/UILengthUpgradeView.h"

#include <fmt/format.h>

#include "economy/PlayerDataCommit.h"
#include "economy/TinyPlayerData.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "framework/configs/MiscConfigs.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/ui/UIText.h"
#include "snake/body/SnakeLevel.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "ui/UICoinDataView.h"

namespace game {

void UILengthUpgradeView::OnInit() {
    ServicesHub& services = *ServicesHub::Container;
    _playerService = &services.Resolve<PlayerService>();
    _vibrationService = &services.Resolve<VibrationService>();
    _enemiesService = &services.Resolve<EnemiesService>();
    Refresh();
}

int UILengthUpgradeView::NextPrice() const {
    // The index is not checked here: at level 0 it reads entry 1, and at the last level it would
    // run past the table.
    return Config().LengthUpgradePrice[static_cast<std::size_t>(TinyPlayerData::LengthLevel() + 1)];
}

void UILengthUpgradeView::Refresh() {
    if (IsFullyUpgraded()) {
        GetNode().SetActive(false);
        return;
    }
    if (LvlInfo)
        LvlInfo->SetText(LevelText(TinyPlayerData::LengthLevel() + 1));
    if (UpgradePrice)
        UpgradePrice->SetText(fmt::format(fmt::runtime(PRICE_FORMAT), NextPrice()));
}

bool UILengthUpgradeView::IsFullyUpgraded() const {
    const int entries = static_cast<int>(Config().LengthUpgradePrice.size());
    // With four entries, level 2 still has entry 3 to buy, while level 3 is complete. The signed
    // size makes an empty table count as complete at level 0.
    return TinyPlayerData::LengthLevel() + 1 > entries - 1;
}

bool UILengthUpgradeView::HasMoney() const {
    if (IsFullyUpgraded())
        return false;
    return TinyPlayerData::Coins() >= NextPrice();
}

// Walks from the player node to its controller on each call, so a replaced player is found again.
// A missing service, node or component gives null, and callers then skip the live snake.
SnakePlayerController* UILengthUpgradeView::PlayerController() const {
    platform::Node* root = _playerService ? _playerService->Player() : nullptr;
    SnakePlayer* player = root ? root->GetComponent<SnakePlayer>() : nullptr;
    return player ? player->SnakeController() : nullptr;
}

void UILengthUpgradeView::RaisePlayerSnake() const {
    if (SnakePlayerController* controller = PlayerController())
        controller->Level().ChangeSnakeLevel(false, 1, false);
}

void UILengthUpgradeView::G_Upgrade() {
    if (IsFullyUpgraded())
        return;
    // Kept from before the level rises, since NextPrice would then look at the following entry.
    // The return above makes this lookup valid even when the coins turn out to be short.
    const int price = NextPrice();
    if (HasMoney()) {
        PlayFx();
        {
            // The level and its price reach the disk together or not at all.
            PlayerDataCommit purchase;
            TinyPlayerData::UpgradeLength();
            // The coin display hears the new balance through the player data's currency event.
            TinyPlayerData::AddCoins(-price);
            if (UICoinDataView* counter = UICoinDataView::Instance())
                counter->OnCurrencyChanged_Handler();
            purchase.Commit();
        }
        Refresh();
        if (_vibrationService)
            _vibrationService->Vibrate(VibrationPlaceType::Upgrade);
        // UpgradeLength has changed only the stored level; the snake already in the scene has to
        // be raised separately.
        RaisePlayerSnake();
        if (SnakePlayerController* controller = PlayerController())
            controller->PlayUpgradeEffect();
        if (_enemiesService)
            _enemiesService->UpgradeEnemiesLength(1);
    }
    // Runs after a refused purchase too, so the listener can choose the offers again.
    InvokeOnClick();
}

void UILengthUpgradeView::G_RewardUpgrade() {
    if (IsFullyUpgraded())
        return;
    // The work waits in the callback, so a press alone changes no level. No coins are taken on
    // this path, and the upgrade effect on the snake is left to the coin purchase.
    ServicesHub::Container->Resolve<AdsService>().TryShowRewarded(REWARDED_PLACEMENT, [this] {
        PlayFx();
        TinyPlayerData::UpgradeLength();
        Refresh();
        RaisePlayerSnake();
        InvokeOnClick();
    });
}

}  // namespace game
