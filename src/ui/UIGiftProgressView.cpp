/*
 * Plays one step of gift progress: RefreshPrizeInfo reads the shop's progress before and after
 * counting, and a tween carries the display between the two values. ShowProgress writes icon, text
 * and _shown together, and the tween reads _shown back as its starting point.
 */
#include "ui/UIGiftProgressView.h"

#include <fmt/format.h>

#include <cmath>

#include "economy/ShopController.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/ShopUiSupport.h"

namespace game {

void UIGiftProgressView::Hide() {
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
    if (Block)
        Block->SetActive(false);
}

void UIGiftProgressView::RefreshPrizeInfo() {
    Hide();
    ShopController* shop = ShopController::Instance;
    if (!shop || !shop->HasGifts())
        return;
    const float before = shop->GetGiftProgress();
    // Must come before AddGiftProgress, because it sets the value the tween starts from. Going
    // from 0.4 to 0.6, the text runs from 40% to 60%.
    ShowProgress(before);
    shop->AddGiftProgress();
    if (const ShopSkinItemConfig* gift = shop->GetCurrentGiftConfig())
        ShopUiSupport::ShowIcon(GiftIcon, *gift);
    if (Block)
        Block->SetActive(true);
    const float after = shop->GetGiftProgress();
    platform::Scene* scene = GetScene();
    if (!scene) {
        ShowProgress(after);
        return;
    }
    scene->Tweens()
        .To<float>([this] { return _shown; }, [this](float v) { ShowProgress(v); }, after,
                   FILL_SECONDS)
        .SetTarget(this)
        .SetUpdate(true);
}

void UIGiftProgressView::ShowProgress(float value) {
    _shown = value;
    if (GiftIcon)
        GiftIcon->SetFillAmount(value);
    // nearbyint rounds halves to the even number in the default rounding mode: 0.125 gives 12.5
    // and shows 12%.
    if (GiftPercents)
        GiftPercents->SetText(
            fmt::format("{0}%", static_cast<int>(std::nearbyint(value * 100.0f))));
}

void UIGiftProgressView::OnDisable() {
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void UIGiftProgressView::Reflect(platform::FieldVisitor& v) {
    v("Block", Block);
    v("GiftIcon", GiftIcon);
    v("GiftPercents", GiftPercents);
}

}  // namespace game
