/*
 * Presents one shop item as a cell. Init binds the cell to a config, and RefreshView derives the
 * owned, locked and worn looks from the shop controller, so the cell stores no ownership state of
 * its own. A pick raises the static OnPicked event, which enabled cells listen to; that is how the
 * previously worn cell drops its selection mark. The lock icon's blink runs as tweens targeted at
 * the cell, so disabling or destroying the cell cancels them.
 */
#include "ui/UIShopItemView.h"

#include "economy/ShopController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UIImage.h"
#include "ui/ShopUiSupport.h"

namespace game {

// One event shared by the cells; each cell's own token ties its subscription to being enabled.
platform::Event<const ShopItemConfig&> UIShopItemView::OnPicked;

namespace {
void SetItemNodeShown(platform::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown)
        node->SetActive(shown);
}
}  // namespace

UIShopItemView::UIShopItemView(const UIShopItemView& other)
    : ComponentT(other),
      ActiveView(other.ActiveView),
      SelectionView(other.SelectionView),
      Lockedview(other.Lockedview),
      LockIcon(other.LockIcon),
      HighLight(other.HighLight),
      Normal(other.Normal),
      Icon(other.Icon) {}

void UIShopItemView::Init(const ShopItemConfig* config) {
    if (!config) {
        platform::Log::Warning("Provided shop config ({}) is null.", GetNode().Path());
        return;
    }
    _config = config;
    GetNode().SetName(std::string(CELL_NAME_PREFIX) + config->Name);
    ShopUiSupport::ShowIcon(Icon, *config);
    _shopController = ShopController::Instance;
    if (LockIcon)
        LockIcon->Color = Normal;
    RefreshView();
}

void UIShopItemView::RefreshView() {
    // OnEnable can get here before Init has supplied the config and the controller.
    if (!_shopController || !_config)
        return;
    const bool owned = _shopController->IsPurchased(_config);
    // Worn is asked only for owned items, so a locked cell does not show the selection mark.
    const bool worn = owned && _shopController->IsWorn(*_config);
    SetItemNodeShown(ActiveView, owned);
    SetItemNodeShown(Lockedview, !owned);
    SetItemNodeShown(SelectionView, worn);
}

void UIShopItemView::G_Pick() {
    if (!_shopController || !_config || !_shopController->IsPurchased(_config))
        return;
    // IsWorn is read after Pick, so the player is dressed according to the state the pick
    // produced.
    if (_shopController->Pick(*_config))
        ShopUiSupport::DressPlayer(*_config, _shopController->IsWorn(*_config));
    // Refreshes this cell directly, without relying on its own subscription to the event below.
    RefreshView();
    if (OnPicked.HasSubscribers())
        OnPicked.Invoke(*_config);
}

void UIShopItemView::BlinkLockIcon() {
    platform::Scene* scene = GetScene();
    if (!LockIcon || !scene)
        return;
    // Local copies let both halves of the blink work on the same icon and return to the colour
    // read at the start.
    platform::UIImage* icon = LockIcon;
    const glm::vec4 normal = Normal;
    scene->Tweens()
        .To<glm::vec4>([icon] { return icon->Color; }, [icon](glm::vec4 c) { icon->Color = c; },
                       HighLight, BLINK_SECONDS)
        .SetTarget(this)
        .SetUpdate(true)
        .OnComplete([this, icon, normal] {
            // The way back begins only when the fade to HighLight has finished. It is targeted at
            // the cell as well, so KillAll stops whichever half is running.
            if (platform::Scene* s = GetScene()) {
                s->Tweens()
                    .To<glm::vec4>([icon] { return icon->Color; },
                                   [icon](glm::vec4 c) { icon->Color = c; }, normal, BLINK_SECONDS)
                    .SetTarget(this)
                    .SetUpdate(true);
            }
        });
}

void UIShopItemView::OnEnable() {
    if (_pickedToken == 0)
        _pickedToken = OnPicked.Subscribe([this](const ShopItemConfig&) { RefreshView(); });
    RefreshView();
}

void UIShopItemView::OnDisable() {
    OnPicked.Unsubscribe(&_pickedToken);
    // The tweens go before the colour is reset: a cancelled blink can leave the icon between two
    // colours, and a live one would paint over the reset.
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
    if (LockIcon)
        LockIcon->Color = Normal;
}

void UIShopItemView::OnDestroy() {
    OnPicked.Unsubscribe(&_pickedToken);
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

bool UIShopItemView::OnUIAction(std::string_view action) {
    if (action != "G_Pick")
        return false;
    G_Pick();
    return true;
}

void UIShopItemView::Reflect(platform::FieldVisitor& v) {
    v("ActiveView", ActiveView);
    v("SelectionView", SelectionView);
    v("Lockedview", Lockedview);
    v("LockIcon", LockIcon);
    v("HighLight", HighLight);
    v("Normal", Normal);
    v("Icon", Icon);
}

}  // namespace game
