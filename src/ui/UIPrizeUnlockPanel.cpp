/*
 * Runs the choice between taking a gift and skipping it. Show resets both flags and starts a
 * delayed call that reveals the skip button, while Update keeps the reward button in step with
 * whether a video can be shown. G_Skip and the reward callback in G_TakeGift both check and set
 * _done, so only one outcome takes effect per showing, and both ask the parent panel to start the
 * next level. The delayed call is targeted at this object, which lets Hide and OnDisable cancel
 * it.
 */
#include "ui/UIPrizeUnlockPanel.h"

#include "economy/ShopController.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/ShopUiSupport.h"
#include "ui/UICompleteLevelPanel.h"

namespace game {

void UIPrizeUnlockPanel::Show(UICompleteLevelPanel& parentPanel) {
    _parentPanel = &parentPanel;
    // The prize takes the player's choice: the level reward's skip is gone under it.
    if (parentPanel.SkipButton)
        parentPanel.SkipButton->SetActive(false);
    _videoRequested = false;
    _done = false;
    if (Root)
        Root->SetActive(true);
    if (ShopController* shop = ShopController::Instance) {
        if (const ShopSkinItemConfig* gift = shop->GetCurrentGiftConfig())
            ShopUiSupport::ShowIcon(GiftIcon, *gift);
    }
    if (GetRewardButton)
        GetRewardButton->SetInteractable(false);
    if (SkipButton)
        SkipButton->SetActive(false);
    if (platform::Scene* scene = GetScene()) {
        // Drops a delay left from an earlier Show, which could otherwise reveal the skip button
        // too soon.
        scene->Tweens().KillAll(this);
        scene->Tweens()
            .DelayedCall(parentPanel.SkipButtonDelay(), [this] { EnableSkip(); })
            .SetTarget(this)
            .SetUpdate(true);
    }
    // Gives the reward button its real state at once instead of leaving it disabled until the next
    // frame.
    Update();
}

void UIPrizeUnlockPanel::Hide() {
    if (SkipButton)
        SkipButton->SetActive(false);
    if (Root)
        Root->SetActive(false);
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

// Asks about the whole hierarchy, so a hidden parent also counts as not shown and blocks both
// actions.
bool UIPrizeUnlockPanel::IsShown() const {
    return Root && Root->ActiveInHierarchy();
}

void UIPrizeUnlockPanel::EnableSkip() {
    if (SkipButton)
        SkipButton->SetActive(true);
}

void UIPrizeUnlockPanel::OnDisable() {
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void UIPrizeUnlockPanel::Update() {
    if (!IsShown() || !GetRewardButton || !ServicesHub::Container)
        return;
    AdsService& ads = ServicesHub::Container->Resolve<AdsService>();
    // Once no rewarded video is showing, the request is over. If no reward came, _done is still
    // false and the button can be enabled again.
    if (_videoRequested && !ads.IsShowingRewarded())
        _videoRequested = false;
    const bool ready = !_done && !_videoRequested && ads.IsCanShowRewarded();
    if (GetRewardButton->Interactable() != ready)
        GetRewardButton->SetInteractable(ready);
}

void UIPrizeUnlockPanel::G_Skip() {
    // Checking the button's own active flag makes the skip delay binding for the action too, not
    // just for the visuals.
    if (!IsShown() || _done || !SkipButton || !SkipButton->ActiveSelf())
        return;
    _done = true;
    if (ShopController* shop = ShopController::Instance)
        shop->SkipGif();
    StartNextLevel();
    Hide();
}

void UIPrizeUnlockPanel::G_TakeGift() {
    if (!IsShown() || _done || _videoRequested || !ServicesHub::Container)
        return;
    AdsService& ads = ServicesHub::Container->Resolve<AdsService>();
    // Reports the click, or the press with no video to show.
    _videoRequested = ads.TryShowRewarded(PLACEMENT, [this] {
        // A repeated reward call, or one that comes after a skip, must not take the gift or start
        // the level again.
        if (_done)
            return;
        _done = true;
        if (ShopController* shop = ShopController::Instance)
            shop->TakeGift();
        Hide();
        StartNextLevel();
    });
}

void UIPrizeUnlockPanel::StartNextLevel() {
    if (_parentPanel)
        _parentPanel->StartNextLevel();
}

bool UIPrizeUnlockPanel::OnUIAction(std::string_view action) {
    if (action == "G_Skip")
        G_Skip();
    else if (action == "G_TakeGift")
        G_TakeGift();
    else
        return false;
    return true;
}

void UIPrizeUnlockPanel::Reflect(platform::FieldVisitor& v) {
    v("SkipButton", SkipButton);
    v("Root", Root);
    v("GetRewardButton", GetRewardButton);
    v("GiftIcon", GiftIcon);
}

}  // namespace game
