/*
 * Sells the next income level for coins or for a video. Its methods work from the level stored in
 * TinyPlayerData and the price table in Config, and IsFullyUpgraded guards the table lookup in
 * NextPrice. Both purchase paths raise the stored level, redraw through Refresh and then report
 * through InvokeOnClick.
 */
#include "ui/UIInComeUpgradeView.h"

#include <fmt/format.h>

#include "economy/PlayerDataCommit.h"
#include "economy/TinyPlayerData.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "framework/configs/MiscConfigs.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/ui/UIText.h"
#include "ui/UICoinDataView.h"

namespace game {

void UIInComeUpgradeView::OnInit() {
    Refresh();
    _vibrationService = &ServicesHub::Container->Resolve<VibrationService>();
}

// Reads one entry past the current level without a bounds check: at level 2 it returns the price
// in entry 3.
int UIInComeUpgradeView::NextPrice() const {
    return Config()
        .RewardUpgradesValues[static_cast<std::size_t>(TinyPlayerData::InComeLevel() + 1)]
        .Price;
}

void UIInComeUpgradeView::Refresh() {
    if (IsFullyUpgraded()) {
        GetNode().SetActive(false);
        return;
    }
    if (LvlInfo)
        LvlInfo->SetText(LevelText(TinyPlayerData::InComeLevel() + 1));
    if (UpgradePrice)
        UpgradePrice->SetText(fmt::format(fmt::runtime(PRICE_FORMAT), NextPrice()));
}

bool UIInComeUpgradeView::IsFullyUpgraded() const {
    const int entries = static_cast<int>(Config().RewardUpgradesValues.size());
    // With five entries the last level is 4: level 3 gives 4 > 4, false, and level 4 gives 5 > 4,
    // true. The size is made signed first so that an empty table gives -1 instead of wrapping
    // round.
    return TinyPlayerData::InComeLevel() + 1 > entries - 1;
}

bool UIInComeUpgradeView::HasMoney() const {
    if (IsFullyUpgraded())
        return false;
    return TinyPlayerData::Coins() >= NextPrice();
}

void UIInComeUpgradeView::G_Upgrade() {
    if (IsFullyUpgraded())
        return;
    if (HasMoney()) {
        PlayFx();
        // Taken before UpgradeIncome, which raises the level; afterwards NextPrice would return
        // the following level's price or read past the table.
        const int price = NextPrice();
        {
            // The level and its price reach the disk together or not at all.
            PlayerDataCommit purchase;
            TinyPlayerData::UpgradeIncome();
            // The coin display hears the new balance through the player data's currency event.
            TinyPlayerData::AddCoins(-price);
            if (UICoinDataView* counter = UICoinDataView::Instance())
                counter->OnCurrencyChanged_Handler();
            purchase.Commit();
        }
        if (_vibrationService)
            _vibrationService->Vibrate(VibrationPlaceType::Upgrade);
        Refresh();
    }
    // Also reached when the coins fall short, so the listener hears of every press on an upgrade
    // that is not yet complete.
    InvokeOnClick();
}

void UIInComeUpgradeView::G_RewardUpgrade() {
    if (IsFullyUpgraded())
        return;
    ServicesHub::Container->Resolve<AdsService>().TryShowRewarded(REWARDED_PLACEMENT, [this] {
        PlayFx();
        TinyPlayerData::UpgradeIncome();
        Refresh();
        InvokeOnClick();
    });
}

}  // namespace game
