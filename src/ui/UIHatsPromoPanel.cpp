/*
 * Offers the picked hat for a video and leaves by one of two ways, both ending in
 * ShowLevelComplete. OnShow locks the video button, hides the decline button and schedules its
 * return; Update then keeps the video button in step with the ads service. _videoRequested links
 * G_GetHat and Update, blocking a second request while a video is up.
 */
#include "ui/UIHatsPromoPanel.h"

#include "economy/ShopController.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/ScreenService.h"
#include "ui/ShopUiSupport.h"

namespace game {

void UIHatsPromoPanel::OnShow() {
    _videoRequested = false;
    if (RewardedButton)
        RewardedButton->SetInteractable(false);
    if (NoThanksButton)
        NoThanksButton->SetActive(false);
    // Without this a call left from an earlier showing could bring the decline button back before
    // the new delay is over.
    _noThanksCall.Kill();
    if (platform::Scene* scene = GetScene(); scene && ServicesHub::Container) {
        const float delay = static_cast<float>(ServicesHub::Container->Resolve<ResourcesService>()
                                                   .GameConfig()
                                                   .AdsConfig.NoThanksDelay());
        _noThanksCall = scene->Tweens()
                            .DelayedCall(delay, [this] { ShowNoThanks(); })
                            .SetTarget(this)
                            .SetUpdate(true);
    }
    if (const ShopHatItemConfig* hat = ShopController::PickedHatItem)
        ShopUiSupport::ShowIcon(HatRenderIcon, *hat);
    // Checks the ads right away, so a video that is already available unlocks the button without
    // waiting for the next update.
    Update();
}

void UIHatsPromoPanel::OnHide() {
    _noThanksCall.Kill();
}

void UIHatsPromoPanel::OnDestroy() {
    _noThanksCall.Kill();
}

void UIHatsPromoPanel::ShowNoThanks() {
    if (NoThanksButton)
        NoThanksButton->SetActive(true);
}

void UIHatsPromoPanel::Update() {
    if (!IsVisible() || !RewardedButton || !ServicesHub::Container)
        return;
    AdsService& ads = ServicesHub::Container->Resolve<AdsService>();
    // Once the service no longer shows a video the request is over. If the panel is still open,
    // the button can become available again for another try.
    if (_videoRequested && !ads.IsShowingRewarded())
        _videoRequested = false;
    const bool ready = !_videoRequested && ads.IsCanShowRewarded();
    if (RewardedButton->Interactable() != ready)
        RewardedButton->SetInteractable(ready);
}

void UIHatsPromoPanel::ShowLevelComplete() {
    if (ServicesHub::Container)
        ServicesHub::Container->Resolve<ScreenService>().ShowPanelByType(
            UIPanelType::LEVEL_COMPLETE_PANEL, true);
}

void UIHatsPromoPanel::G_NoThanks() {
    // The action arrives by name, so the button's own state is checked here: declining before the
    // delay has passed has no effect.
    if (!IsVisible() || !NoThanksButton || !NoThanksButton->ActiveSelf())
        return;
    ShopController::PickedHatItem = nullptr;
    if (ShopController* shop = ShopController::Instance)
        shop->SkipActualHatConfig();
    ShowLevelComplete();
}

void UIHatsPromoPanel::G_GetHat() {
    if (!IsVisible() || _videoRequested || !ServicesHub::Container)
        return;
    // The hat is kept and the panel left only inside the callback. When the call returns false,
    // _videoRequested stays false and the player can press again.
    AdsService& ads = ServicesHub::Container->Resolve<AdsService>();
    // Reports the click, or the press with no video to show.
    _videoRequested = ads.TryShowRewarded(PLACEMENT, [this] {
        if (ShopController* shop = ShopController::Instance)
            shop->KeepPickedHat();
        ShowLevelComplete();
    });
}

bool UIHatsPromoPanel::OnUIAction(std::string_view action) {
    // Both names must match the authored actions exactly; false tells the caller that this panel
    // did not handle the action.
    if (action == "G_NoThanks")
        G_NoThanks();
    else if (action == "G_GetHat")
        G_GetHat();
    else
        return false;
    return true;
}

void UIHatsPromoPanel::Reflect(platform::FieldVisitor& v) {
    UIPanel::Reflect(v);
    v("RewardedButton", RewardedButton);
    v("HatRenderIcon", HatRenderIcon);
    v("NoThanksButton", NoThanksButton);
}

}  // namespace game
