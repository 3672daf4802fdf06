/*
 * Sets up the main menu at each showing and starts the level on the first press. OnShow resolves
 * the services, subscribes to the touch area and the currency event, fits the layout to the level
 * index, and then fills in offers and icons. Coin changes and upgrade clicks both come back to
 * RefreshUpgradesLogic, which decides how each upgrade is offered. OnHide and OnDestroy drop the
 * subscriptions, whose callbacks hold this panel.
 */
#include "ui/UIMainMenuPanel.h"

#include "economy/TinyPlayerData.h"
#include "framework/GameBootstrapper.h"
#include "framework/InputHandler.h"
#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "framework/states/GameStates.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/LevelLabel.h"
#include "ui/ScreenService.h"
#include "ui/UICoinDataView.h"
#include "ui/UILevelPrrogressBarView.h"
#include "ui/UIUpgradeView.h"
#include "ui/UIVibroButton.h"

namespace game {

namespace {
// Touches the node only when its state differs, so repeated showings do not switch it needlessly.
void SetMenuNodeShown(platform::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown)
        node->SetActive(shown);
}

// An authored picture stays when the style names none, or names one that cannot be had.
void SetIcon(platform::UIImage* image, const AssetReference& icon, const platform::Node& owner) {
    if (!image || !icon.RuntimeKeyIsValid())
        return;
    platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
    if (!library)
        return;
    // A failed load throws before the tint and the mark are changed, so the authored look stays
    // whole and only a warning is logged.
    try {
        image->SetSprite(library->LoadTexture(icon.path).get());
        // A style's icon is a full-colour picture: untinted, and the placeholder mark the
        // layout shows without one goes.
        image->Color = glm::vec4(1.0f);
        if (platform::Node* mark = image->GetNode().Find("Mark"))
            mark->SetActive(false);
    } catch (const std::exception& e) {
        platform::Log::Warning("{}: style icon not shown: {}", owner.Path(), e.what());
    }
}
}  // namespace

// Services and subscription tokens are left out: a copy must subscribe for itself in OnShow, not
// share the tokens of the original.
UIMainMenuPanel::UIMainMenuPanel(const UIMainMenuPanel& other)
    : ComponentT(other),
      CurrentStyleIcon(other.CurrentStyleIcon),
      NextStyleIcon(other.NextStyleIcon),
      turn(other.turn),
      LengthUpgradeView(other.LengthUpgradeView),
      InComeUpgradeView(other.InComeUpgradeView),
      ShopButton(other.ShopButton),
      BottomPanel(other.BottomPanel),
      InputHandler(other.InputHandler),
      _levelNumInfo(other._levelNumInfo),
      LevelStyleProgress(other.LevelStyleProgress),
      FirstLevelTutorialPoint(other.FirstLevelTutorialPoint),
      OriginalTutorialPoint(other.OriginalTutorialPoint),
      TutorialAnchor(other.TutorialAnchor),
      _vibroButton(other._vibroButton) {}

void UIMainMenuPanel::OnShow() {
    if (_vibroButton)
        _vibroButton->UpdateView();
    ServicesHub& services = *ServicesHub::Container;
    _resourcesService = &services.Resolve<ResourcesService>();
    _screenService = &services.Resolve<ScreenService>();
    _levelService = &services.Resolve<LevelsMangerService>();
    _inputService = &services.Resolve<InputService>();

    // The service subscribes first: the press that starts the level is already steering.
    _inputService->SetInputHandler(InputHandler);
    if (InputHandler) {
        // Dropping the old subscription first keeps a single one when the panel is shown twice
        // without being hidden; otherwise one press would be handled twice.
        InputHandler->OnDown.Unsubscribe(&_downToken);
        _downToken = InputHandler->OnDown.Subscribe(
            [this](const platform::PointerEventData& d) { OnPointerDown_Handler(d); });
    }

    const int levelIndex = _levelService->CurrentLevelIndex();
    if (_levelNumInfo)
        _levelNumInfo->SetText(LevelLabel(levelIndex));

    // The views are initialised before RefreshUpgradesLogic below asks them about money.
    for (UIUpgradeView* view : {LengthUpgradeView, InComeUpgradeView}) {
        if (view)
            view->Init();
    }

    // Level indices start at 0, so index 0 hides the shop button and the bottom panel, and index 1
    // brings them back.
    const bool firstLevel = levelIndex <= 0;
    SetMenuNodeShown(ShopButton, !firstLevel);
    SetMenuNodeShown(BottomPanel, !firstLevel);
    if (!firstLevel) {
        for (UIUpgradeView* view : {LengthUpgradeView, InComeUpgradeView}) {
            // An upgrade reports its click even when nothing was bought, so each such press
            // chooses the offers anew.
            if (view)
                view->OnClick = [this] { RefreshUpgradesLogic(); };
        }
    }

    // The tutorial anchor takes its place from one of two authored points, as the first level has
    // a different layout; without a point it stays where it is.
    platform::RectTransform* point = firstLevel ? FirstLevelTutorialPoint : OriginalTutorialPoint;
    if (TutorialAnchor && point)
        TutorialAnchor->SetAnchoredPosition(point->AnchoredPosition());

    if (LevelStyleProgress)
        LevelStyleProgress->RefreshBar();
    // Replaced in the same way as the press subscription, so that a repeated showing does not
    // refresh the offers twice per coin change.
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
    _currencyToken = TinyPlayerData::OnCurrencyChanged.Subscribe(
        [this](int c) { OnCurrencyChanged_Handler(c); });
    RefreshUpgradesLogic();
    RefreshStyleIcons();
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->Show();
}

void UIMainMenuPanel::OnCurrencyChanged_Handler(int) {
    RefreshUpgradesLogic();
}

void UIMainMenuPanel::RefreshUpgradesLogic() {
    if (!LengthUpgradeView || !InComeUpgradeView)
        return;
    const bool lengthAffordable = LengthUpgradeView->HasMoney();
    const bool incomeAffordable = InComeUpgradeView->HasMoney();
    // With 100 coins and prices of 80 for length and 150 for income, length gets the coin view and
    // income the video view.
    if (lengthAffordable || incomeAffordable) {
        for (UIUpgradeView* view : {LengthUpgradeView, InComeUpgradeView}) {
            if (view->HasMoney())
                view->SetCoinView();
            else
                view->SetRewardedView();
        }
        return;
    }
    // Short of coins for both: a single video offer, moving to the other upgrade each time.
    if (turn == 1) {
        turn = 0;
        LengthUpgradeView->SetInactive();
        InComeUpgradeView->SetRewardedView();
    } else {
        turn = 1;
        LengthUpgradeView->SetRewardedView();
        InComeUpgradeView->SetInactive();
    }
}

void UIMainMenuPanel::RefreshStyleIcons() {
    const StyleConfig* style = ServicesHub::Container->Resolve<StyleService>().Style();
    // With no style the authored pictures remain.
    if (!style)
        return;
    SetIcon(CurrentStyleIcon, style->Icon, GetNode());
    SetIcon(NextStyleIcon, style->NextIcon, GetNode());
}

void UIMainMenuPanel::OnHide() {
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->Hide();
    Unsubscribe();
}

void UIMainMenuPanel::OnDestroy() {
    // The scene is going: the counter may be gone before this panel.
    Unsubscribe();
}

// Runs on hiding and again on destruction, so it has to bear being called with subscriptions that
// are already gone.
void UIMainMenuPanel::Unsubscribe() {
    if (InputHandler)
        InputHandler->OnDown.Unsubscribe(&_downToken);
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
}

void UIMainMenuPanel::OnPointerDown_Handler(const platform::PointerEventData&) {
    G_StartLevel();
}

void UIMainMenuPanel::G_StartLevel() {
    GameBootstrapper* boot = GameBootstrapper::Instance();
    // A press that reaches a hidden panel, or comes without a bootstrapper, must not start a
    // level. Both the touch area and the named action pass through this check.
    if (!IsVisible() || !boot)
        return;
    boot->GameStateMachine().EnterState<GameplayState>();
}

bool UIMainMenuPanel::OnUIAction(std::string_view action) {
    if (action != "G_StartLevel")
        return false;
    G_StartLevel();
    return true;
}

// Covers the same fields as the copy constructor, so an addition belongs in both. turn is among
// them, which lets the prefab choose the upgrade offered first.
void UIMainMenuPanel::Reflect(platform::FieldVisitor& v) {
    UIPanel::Reflect(v);
    v("CurrentStyleIcon", CurrentStyleIcon);
    v("NextStyleIcon", NextStyleIcon);
    v("turn", turn);
    v("LengthUpgradeView", LengthUpgradeView);
    v("InComeUpgradeView", InComeUpgradeView);
    v("ShopButton", ShopButton);
    v("BottomPanel", BottomPanel);
    v("InputHandler", InputHandler);
    v("_levelNumInfo", _levelNumInfo);
    v("LevelStyleProgress", LevelStyleProgress);
    v("FirstLevelTutorialPoint", FirstLevelTutorialPoint);
    v("OriginalTutorialPoint", OriginalTutorialPoint);
    v("TutorialAnchor", TutorialAnchor);
    v("_vibroButton", _vibroButton);
}

}  // namespace game
