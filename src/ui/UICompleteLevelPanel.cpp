/*
 * Runs the level-complete panel: it works out the reward, pays it either plain or multiplied after
 * a rewarded video, and moves on. OnShow resets the state and starts the mini game, while Update
 * follows the ads service to enable the multiply button and to recover from a video that ended
 * unpaid. G_Multiply and G_NoThanks both lead to LockButtonsAndPay, which pays, flies the coins
 * and then opens the prize panel or the next level. _paid keeps one showing from paying twice.
 */
#include "ui/UICompleteLevelPanel.h"

#include <fmt/format.h>

#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameBootstrapper.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStates.h"
#include "level/LevelController.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "ui/LevelLabel.h"
#include "ui/MultiplyMiniGame.h"
#include "ui/StringEx.h"
#include "ui/UICoinDataView.h"
#include "ui/UIFxController.h"
#include "ui/UIGiftProgressView.h"
#include "ui/UIPrizeUnlockPanel.h"

namespace game {

namespace {
// A null node is ignored, and a node already in the wanted state is left untouched.
void SetShown(platform::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown)
        node->SetActive(shown);
}

// Where the coins of one flight start around their source, so they leave as a small burst
// rather than one on top of another (canvas units).
constexpr glm::vec2 kBurst[] = {{0, 0},    {-46, 30}, {40, 38},  {-30, -36},
                                {48, -22}, {6, 56},   {-58, -4}, {24, -52}};
}  // namespace

// Only the references to scene objects are copied. The services, the reward and the payment flags
// are not: OnShow sets them.
UICompleteLevelPanel::UICompleteLevelPanel(const UICompleteLevelPanel& other)
    : ComponentT(other),
      BaseRewardIcon(other.BaseRewardIcon),
      PrizeView(other.PrizeView),
      _levelInfo(other._levelInfo),
      _rewardEarned(other._rewardEarned),
      GiftPercents(other.GiftPercents),
      SkipButton(other.SkipButton),
      _multiplyButton(other._multiplyButton),
      _miniGame(other._miniGame),
      CoinTarget(other.CoinTarget),
      CoinCounter(other.CoinCounter),
      CoinsLayer(other.CoinsLayer),
      FlyingCoins(other.FlyingCoins),
      PrizeProgress(other.PrizeProgress),
      PrizePanel(other.PrizePanel) {}

// Has to come first in OnShow: the level service is used there without a null check, and Update
// does nothing while _adsService is null. The container itself must exist.
void UICompleteLevelPanel::ResolveServices() {
    ServicesHub& services = *ServicesHub::Container;
    _resourcesService = &services.Resolve<ResourcesService>();
    _levelService = &services.Resolve<LevelsMangerService>();
    _adsService = &services.Resolve<AdsService>();
}

const UpgradesConfig& UICompleteLevelPanel::Config() const {
    // With an override set, the service container is not needed for the config.
    if (_configOverride)
        return *_configOverride;
    return ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig();
}

float UICompleteLevelPanel::SkipButtonDelay() const {
    return static_cast<float>(
        ServicesHub::Container->Resolve<ResourcesService>().GameConfig().AdsConfig.NoThanksDelay());
}

void UICompleteLevelPanel::OnShow() {
    ResolveServices();
    _paid = false;
    _videoRequested = false;
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->Show();
    RefreshCoinCounter();
    for (platform::RectTransform* coin : FlyingCoins)
        SetShown(coin ? &coin->GetNode() : nullptr, false);
    ShowSkipButton();

    // The multiply button waits for a video to be available (checked every frame).
    SetMultiplyInteractable(false);
    // Set before the direct Update call, so that an available video can enable the button without
    // waiting a frame if the panel already counts as visible.
    _waitingForVideo = true;
    Update();

    if (_levelInfo)
        _levelInfo->SetText(
            fmt::format(fmt::runtime(LEVEL_LABEL_FORMAT), _levelService->CurrentLevelIndex()));
    SetShown(PrizeView, false);
    if (PrizePanel)
        PrizePanel->Hide();
    if (PrizeProgress)
        PrizeProgress->RefreshPrizeInfo();

    LevelController* level = _levelService->CurrentLevelController();
    // With no level the multiplier is 0, and so is the reward. An income reward of 50 with a
    // multiplier of 3 gives 150.
    const int multiplier = level ? level->Multiplier() : 0;
    _currentReward = platform::SaturatingMul(
        Config().RewardForIncomeLevel(TinyPlayerData::InComeLevel()), multiplier);
    if (_rewardEarned)
        _rewardEarned->SetText(fmt::format("+{0}", _currentReward));
    // Started only now because the mini game needs the reward worked out above.
    if (_miniGame)
        _miniGame->StartGame(_currentReward);
}

void UICompleteLevelPanel::OnHide() {
    // Otherwise the delayed call could bring up the skip button after the panel has closed.
    _skipCall.Kill();
    _waitingForVideo = false;
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void UICompleteLevelPanel::OnDestroy() {
    // The services are gone by now at shutdown: only the panel's own tweens are dropped.
    _skipCall.Kill();
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

// Hides the skip button and lets a delayed call bring it back. An earlier call is killed first, so
// a timer from a previous showing cannot reveal the button too soon. Without a scene there is no
// timer and the button stays hidden.
void UICompleteLevelPanel::ShowSkipButton() {
    SetSkipInteractable(true);
    SetShown(SkipButton, false);
    _skipCall.Kill();
    if (platform::Scene* scene = GetScene()) {
        _skipCall = scene->Tweens()
                        .DelayedCall(SkipButtonDelay(), [this] { EnableSkip(); })
                        .SetTarget(this);
    }
}

void UICompleteLevelPanel::EnableSkip() {
    SetShown(SkipButton, true);
}

// Separate from visibility: the timer decides whether the button is seen, while the video and the
// payment decide whether it can be pressed.
void UICompleteLevelPanel::SetSkipInteractable(bool interactable) {
    if (!SkipButton)
        return;
    if (auto* button = SkipButton->GetComponent<platform::UIButton>())
        button->SetInteractable(interactable);
}

void UICompleteLevelPanel::SetMultiplyInteractable(bool interactable) {
    if (_multiplyButton)
        _multiplyButton->SetInteractable(interactable);
}

void UICompleteLevelPanel::Update() {
    if (!_adsService || !IsVisible())
        return;
    // The video left the screen unpaid: the game has the player again, who may still take
    // the base reward, or try another video.
    if (_videoRequested && !_adsService->IsShowingRewarded()) {
        // Cleared whether or not the video paid, so its end is handled once. After a payment both
        // buttons must stay locked, hence the check below.
        _videoRequested = false;
        if (!_paid) {
            SetSkipInteractable(true);
            _waitingForVideo = true;
        }
    }
    // Comes after the check for an ended video, so that the button can return in the same frame
    // when another video is ready. Clearing the flag stops the polling.
    if (_waitingForVideo && _adsService->IsCanShowRewarded()) {
        SetMultiplyInteractable(true);
        _waitingForVideo = false;
    }
}

void UICompleteLevelPanel::G_Multiply() {
    if (!IsVisible() || _paid)
        return;
    // The pointer freezes before anything else: the value under it is what the video pays.
    if (_miniGame)
        _miniGame->StopGame();
    if (!_adsService)
        return;
    if (!_adsService->IsCanShowRewarded()) {
        _adsService->ReportUnavailable(MULTIPLY_PLACEMENT);
        return;
    }
    // The base reward must not be taken while the video runs; Update unlocks this button if the
    // video ends unpaid.
    SetSkipInteractable(false);
    // One request at a time: the button comes back if this video ends unpaid.
    SetMultiplyInteractable(false);
    // Both flags are set before the request, so they are already right if the callback runs during
    // the call. Nothing is paid here; that is left to MultiplyAction.
    _waitingForVideo = false;
    _videoRequested = true;
    _adsService->TryShowRewarded(MULTIPLY_PLACEMENT, [this] { MultiplyAction(); });
}

void UICompleteLevelPanel::MultiplyAction() {
    // A repeated callback finds the reward already paid and does nothing.
    if (_paid)
        return;
    // Without a mini game the video pays the plain reward. With a reward of 150 and a value of 3
    // under the pointer, it pays 450.
    const int multiplier = _miniGame ? _miniGame->CurrentMultiplierValue : 1;
    const glm::vec3 from =
        _multiplyButton ? _multiplyButton->GetNode().Position() : GetNode().Position();
    LockButtonsAndPay(platform::SaturatingMul(_currentReward, multiplier), from);
}

// Takes the base reward, but only while the skip button could be pressed. The action arrives by
// name through OnUIAction, so the button's visibility and its interactable state are both checked
// here: the first fails during the delay, the second while a video runs.
void UICompleteLevelPanel::G_NoThanks() {
    if (!IsVisible() || _paid || !SkipButton || !SkipButton->ActiveInHierarchy())
        return;
    if (auto* button = SkipButton->GetComponent<platform::UIButton>();
        button && !button->Interactable()) {
        return;
    }
    const glm::vec3 from =
        BaseRewardIcon ? BaseRewardIcon->GetNode().Position() : GetNode().Position();
    LockButtonsAndPay(_currentReward, from);
}

// Both ways of taking the reward end here. _paid is set before anything else, so a click or
// callback that comes during the coin flight is turned away. Moving on waits for the end of that
// flight.
void UICompleteLevelPanel::LockButtonsAndPay(int coins, const glm::vec3& coinsFrom) {
    _paid = true;
    _waitingForVideo = false;
    SetMultiplyInteractable(false);
    SetSkipInteractable(false);
    // The balance is written before the coins fly: they are only a picture of it.
    TinyPlayerData::AddCoins(coins);
    SpawnCoins(coinsFrom, [this] { ShowTakePrizePanelOrNextLevel(); });
}

void UICompleteLevelPanel::ShowTakePrizePanelOrNextLevel() {
    ShopController* shop = ShopController::Instance;
    // All of these must hold for a prize to be offered: a panel, a shop, a ready gift and its
    // config. The prize panel then receives this panel, and the next level is not started from
    // here.
    if (PrizePanel && shop && shop->IsGiftReady() && shop->GetCurrentGiftConfig()) {
        PrizePanel->Show(*this);
        return;
    }
    StartNextLevel();
}

// Flies coins from a world position to the counter, with onComplete as the step that leaves the
// panel. That is why it is called at once when the panel's own flight is not possible.
void UICompleteLevelPanel::SpawnCoins(const glm::vec3& worldPosition,
                                      std::function<void()> onComplete) {
    // The shared counter and its coin flight; the panel's own coins only where there are none.
    UIFxController* fx = UIFxController::Instance();
    UICoinDataView* counter = UICoinDataView::Instance();
    if (fx && counter && counter->Icon) {
        fx->TransferCurrency(
            worldPosition, counter->Icon->GetNode().Position(), 0.0f, 0.0f,
            [] {
                // Looked up again when the callback runs, since the counter may have been
                // destroyed during the flight.
                if (UICoinDataView* c = UICoinDataView::Instance())
                    c->OnCurrencyChanged_Handler();
            },
            std::move(onComplete));
        return;
    }
    platform::Scene* scene = GetScene();
    // Empty entries are left out because the landings are compared with the size of this list; a
    // null coin would keep that number from being reached.
    std::vector<platform::RectTransform*> coins;
    for (platform::RectTransform* coin : FlyingCoins) {
        if (coin)
            coins.push_back(coin);
    }
    if (!scene || coins.empty() || !CoinsLayer || !CoinTarget) {
        RefreshCoinCounter();
        if (onComplete)
            onComplete();
        return;
    }
    const platform::Node& layer = CoinsLayer->GetNode();
    // The coins move by anchored position, so both ends are first turned into the local space of
    // the coin layer.
    const glm::vec2 from = glm::vec2(layer.InverseTransformPoint(worldPosition));
    const glm::vec2 to = glm::vec2(layer.InverseTransformPoint(CoinTarget->GetNode().Position()));
    // The landing callbacks run after this method has returned, so the count and the completion
    // function are shared between them on the heap.
    auto landed = std::make_shared<std::size_t>(0);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    const std::size_t count = coins.size();
    for (std::size_t i = 0; i < count; ++i) {
        platform::RectTransform* coin = coins[i];
        // The offsets repeat after eight coins: the coin with i = 9 uses kBurst[1] and starts at
        // (-46, 30) from the source.
        const glm::vec2 start = from + kBurst[i % std::size(kBurst)];
        coin->SetAnchoredPosition(start);
        coin->GetNode().SetActive(true);
        scene->Tweens()
            .To<glm::vec2>([coin] { return coin->AnchoredPosition(); },
                           [coin](glm::vec2 p) { coin->SetAnchoredPosition(p); }, to,
                           COIN_FLIGHT_SECONDS)
            .SetDelay(COIN_STAGGER_SECONDS * static_cast<float>(i))
            .SetEase(platform::Ease::InQuad)
            .SetTarget(this)
            .OnComplete([this, coin, landed, done, count] {
                coin->GetNode().SetActive(false);
                RefreshCoinCounter();
                // The count is raised before it is compared, so with five coins only the fifth
                // landing gives 5 == 5 and runs the function. This comes last because the function
                // may leave the panel.
                if (++*landed == count && *done)
                    (*done)();
            });
    }
}

void UICompleteLevelPanel::RefreshCoinCounter() {
    if (CoinCounter)
        CoinCounter->SetText(StringEx::Kilo(TinyPlayerData::Coins()));
}

void UICompleteLevelPanel::StartNextLevel() {
    // The state machine carries out the change of level; with no bootstrapper the call does
    // nothing.
    if (GameBootstrapper* boot = GameBootstrapper::Instance())
        boot->GameStateMachine().EnterState<LoadGameState>();
}

bool UICompleteLevelPanel::OnUIAction(std::string_view action) {
    if (action == "G_Multiply") {
        G_Multiply();
        return true;
    }
    if (action == "G_NoThanks") {
        G_NoThanks();
        return true;
    }
    return false;
}

void UICompleteLevelPanel::Reflect(platform::FieldVisitor& v) {
    // Without this call the fields that the base panel visits would be left out.
    UIPanel::Reflect(v);
    v("BaseRewardIcon", BaseRewardIcon);
    v("PrizeView", PrizeView);
    v("_levelInfo", _levelInfo);
    v("_rewardEarned", _rewardEarned);
    v("GiftPercents", GiftPercents);
    v("SkipButton", SkipButton);
    v("_multiplyButton", _multiplyButton);
    v("_miniGame", _miniGame);
    v("CoinTarget", CoinTarget);
    v("CoinCounter", CoinCounter);
    v("CoinsLayer", CoinsLayer);
    v("FlyingCoins", FlyingCoins);
    v("PrizeProgress", PrizeProgress);
    v("PrizePanel", PrizePanel);
}

}  // namespace game
