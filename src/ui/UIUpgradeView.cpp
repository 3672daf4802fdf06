/*
 * Switches an upgrade button between four looks: paid with coins, paid with a video, waiting for a
 * video, and inactive. SetRewardedView picks the video look or the waiting one; while waiting,
 * Update polls the ads service and moves to the video look once an ad is ready. Init stops any
 * wait and effect, then leaves the choice of look to OnInit. Presses come in as action names and
 * go to G_Upgrade or G_RewardUpgrade.
 */
#include "ui/UIUpgradeView.h"

#include <fmt/format.h>

#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace game {

namespace {
void SetUpgradeNodeShown(platform::Node* node, bool shown) {
    // Skips the call when the node is already in the wanted state, so the views can be set again
    // freely.
    if (node && node->ActiveSelf() != shown)
        node->SetActive(shown);
}

void SetButton(platform::UIButton* button, bool shown, bool interactable) {
    if (!button)
        return;
    button->SetInteractable(interactable);
    SetUpgradeNodeShown(&button->GetNode(), shown);
}
}  // namespace

void UIUpgradeView::ActiveImage::SetActive(bool active) {
    if (Image)
        Image->Color = active ? ActiveColor : InactiveColor;
}

void UIUpgradeView::ActiveImage::Reflect(platform::FieldVisitor& v) {
    v("Image", Image);
    v("ActiveColor", ActiveColor);
    v("InactiveColor", InactiveColor);
}

// OnClick, _configOverride and _waiting are not carried over, so a copy does not inherit a wait in
// progress or someone else's click handler.
UIUpgradeView::UIUpgradeView(const UIUpgradeView& other)
    : Component(other),
      Fx(other.Fx),
      Notification(other.Notification),
      LvlInfo(other.LvlInfo),
      UpgradePrice(other.UpgradePrice),
      VideoIcon(other.VideoIcon),
      LoadingIcon(other.LoadingIcon),
      CoinsState(other.CoinsState),
      RewardedState(other.RewardedState),
      ImagesToDeactivate(other.ImagesToDeactivate),
      ObjectsToHide(other.ObjectsToHide) {}

// The override wins. Without one the services container must exist, since it is used unchecked.
const UpgradesConfig& UIUpgradeView::Config() const {
    if (_configOverride)
        return *_configOverride;
    return ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig();
}

std::string UIUpgradeView::LevelText(int levelNumber) {
    // fmt::runtime turns off the compile-time check, so a format that does not fit one integer
    // would throw here at run time.
    return fmt::format(fmt::runtime(LEVEL_INFO_FORMAT), levelNumber);
}

bool UIUpgradeView::IsCanShowRewarded() {
    return ServicesHub::Container->Resolve<AdsService>().IsCanShowRewarded();
}

void UIUpgradeView::InvokeOnClick() {
    if (OnClick)
        OnClick();
}

void UIUpgradeView::Awake() {
    StopFx();
}

void UIUpgradeView::Init() {
    // Fetched before OnInit so that the code run there can already use it.
    _resourcesService = &ServicesHub::Container->Resolve<ResourcesService>();
    StopWaiting();
    StopFx();
    OnInit();
}

void UIUpgradeView::SetCoinView() {
    SetUpgradeNodeShown(Notification, true);
    SetUpgradeNodeShown(LoadingIcon, false);
    SetButton(CoinsState, true, true);
    SetButton(RewardedState, false, false);
    for (ActiveImage& image : ImagesToDeactivate)
        image.SetActive(true);
}

void UIUpgradeView::SetRewardedView() {
    if (IsCanShowRewarded())
        EnableRewardButton();
    else
        SetLoading();
}

void UIUpgradeView::SetLoading() {
    SetUpgradeNodeShown(VideoIcon, false);
    SetUpgradeNodeShown(Notification, false);
    SetButton(CoinsState, false, false);
    // The video button is shown but cannot be pressed, keeping its place until an ad is ready.
    SetButton(RewardedState, true, false);
    for (platform::Node* node : ObjectsToHide)
        SetUpgradeNodeShown(node, false);
    SetUpgradeNodeShown(LoadingIcon, true);
    StopWaiting();
    // The wait starts last because its first check may call EnableRewardButton at once, which has
    // to undo the loading look set above. An inactive view starts no wait.
    if (GetNode().ActiveInHierarchy())
        StartWaiting();
}

void UIUpgradeView::EnableRewardButton() {
    SetUpgradeNodeShown(VideoIcon, true);
    for (platform::Node* node : ObjectsToHide)
        SetUpgradeNodeShown(node, true);
    SetUpgradeNodeShown(Notification, true);
    SetUpgradeNodeShown(LoadingIcon, false);
    // The two buttons share one place: the coin one leaves, so only the video one is pressed.
    SetButton(CoinsState, false, false);
    SetButton(RewardedState, true, true);
}

void UIUpgradeView::SetInactive() {
    // Ends the wait first; otherwise an ad becoming ready later would bring the video button back
    // over the inactive look.
    StopWaiting();
    SetUpgradeNodeShown(LoadingIcon, false);
    if (RewardedState)
        SetUpgradeNodeShown(&RewardedState->GetNode(), false);
    // The coin button stays visible but cannot be pressed, so the place is not left empty.
    SetButton(CoinsState, true, false);
    SetUpgradeNodeShown(Notification, false);
    for (ActiveImage& image : ImagesToDeactivate)
        image.SetActive(false);
}

void UIUpgradeView::StopFx() {
    if (Fx)
        Fx->Stop(true, true);
}

void UIUpgradeView::PlayFx() {
    if (!Fx)
        return;
    // Stopped first so that a second upgrade during the effect plays it from the start.
    StopFx();
    Fx->Play();
}

// The waiting is the view's own: it lives while the view is active (Update runs only then)
// and its first check is made when it starts, so a video already ready switches at once.
void UIUpgradeView::StartWaiting() {
    _waiting = true;
    WaitStep();
}

void UIUpgradeView::WaitStep() {
    if (!_waiting || !IsCanShowRewarded())
        return;
    // Cleared before the switch, so the button is enabled once per wait and later frames return
    // early.
    _waiting = false;
    EnableRewardButton();
}

void UIUpgradeView::Update() {
    WaitStep();
}

// A wait does not survive being disabled; the next SetLoading on an active view begins a new one.
void UIUpgradeView::OnDisable() {
    StopWaiting();
}

bool UIUpgradeView::OnUIAction(std::string_view action) {
    if (action == "G_Upgrade") {
        G_Upgrade();
        return true;
    }
    if (action == "G_RewardUpgrade") {
        G_RewardUpgrade();
        return true;
    }
    return false;
}

void UIUpgradeView::Reflect(platform::FieldVisitor& v) {
    v("Fx", Fx);
    v("Notification", Notification);
    v("LvlInfo", LvlInfo);
    v("UpgradePrice", UpgradePrice);
    v("VideoIcon", VideoIcon);
    v("LoadingIcon", LoadingIcon);
    v("CoinsState", CoinsState);
    v("RewardedState", RewardedState);
    v("ImagesToDeactivate", ImagesToDeactivate);
    v("ObjectsToHide", ObjectsToHide);
}

}  // namespace game
