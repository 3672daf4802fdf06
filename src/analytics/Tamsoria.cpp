/*
 * Connects the game, the mediation layer and the reporting classes through static state. Level
 * notifications go straight to the event library, and rewarded-video and impression callbacks
 * arrive through one listener that fans them out. ShowRewardVideo records the placement that
 * several of those reports read back later. Consent and initialisation are separate steps, each
 * ending in its own event, and the consent is kept in the player store, not in this class.
 */
#include "analytics/Tamsoria.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

#include "analytics/AnalyticsSdk.h"
#include "analytics/GameStatsEvents.h"
#include "analytics/MediationImpressionEvents.h"
#include "analytics/QuorvixEvents.h"
#include "analytics/RoasEvents.h"
#include "economy/PlayerStore.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace TamsoriaSDK {

platform::Event<> Tamsoria::OnInitialized;
platform::Event<> Tamsoria::OnPrivacyAccepted;
std::string Tamsoria::RewardPlacement;
std::function<void(const std::string&)> Tamsoria::RewardVideoPresenter;

std::string Tamsoria::FormatLocalTime(double secondsSinceEpoch) {
    // Rounding down keeps the fraction at or above zero, even for times before the epoch.
    std::time_t whole = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
    long micros =
        static_cast<long>(std::lround((secondsSinceEpoch - static_cast<double>(whole)) * 1e6));
    // The fraction can round up to a full second: 12.9999997 gives whole 12 and micros 1000000,
    // which the carry turns into 13.000000. Without it the field would print seven digits.
    if (micros >= 1000000) {
        micros -= 1000000;
        ++whole;
    }
    std::tm local{};
    localtime_r(&whole, &local);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}.{:06}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, micros);
}

void Tamsoria::LogInfo(const std::string& text) {
    platform::Log::Info("{} Tamsoria: {}", FormatLocalTime(platform::Time::WallClock()), text);
}

void Tamsoria::LogError(const std::string& text) {
    platform::Log::Error("{} Tamsoria: {}", FormatLocalTime(platform::Time::WallClock()), text);
}

void Tamsoria::ShowRewardVideo(const std::string& placement) {
    // Stored before the presenter runs, because the opened, failed and closed callbacks carry no
    // placement and their reports read it from here, possibly while the presenter is still on the
    // stack.
    RewardPlacement = placement;
    if (RewardVideoPresenter) {
        RewardVideoPresenter(placement);
    } else {
        LogError("no rewarded video presenter for " + placement);
    }
}

void Tamsoria::NotifyLevelStart(int level, const game::AnalyticsParams& data) {
    game::QuorvixEvents::NotifyLevelStart(level, data);
}

void Tamsoria::NotifyLevelCompleted(int level, bool completed, const game::AnalyticsParams& data) {
    game::QuorvixEvents::NotifyLevelCompleted(level, completed, data);
}

namespace {
// Maps mediation callbacks to reports. A reward and an impression each feed two reporters, a click
// or a close feeds the game-stats one, and an opening or a failure feeds the event library. It
// holds no state, so one instance can listen to several sources.
class MediationForwarding final : public game::IRewardedVideoSource::Listener {
public:
    void OnRewardedOpened() override { game::QuorvixEvents::RewardedAdOpened(); }
    void OnRewardedShowFail(const game::AdError& error) override {
        game::QuorvixEvents::RewardedAdShowFailed(error);
    }
    void OnRewardedEvent(const std::string& placement) override {
        game::GameStatsEvents::RewardedVideoAdRewardedEvent(placement);
        game::QuorvixEvents::RewardedAdSucceeded();
    }
    void OnRewardedClicked(const std::string& placement) override {
        game::GameStatsEvents::RewardedVideoAdClickedEvent(placement);
    }
    void OnRewardedClosed() override { game::GameStatsEvents::RewardedVideoAdClosedEvent(); }
    void OnImpression(const game::ImpressionData& impression) override {
        game::MediationImpressionEvents::SendImpressionSuccessEvent(impression);
        game::RoasEvents::SendRoasEvent(impression);
    }
};
}  // namespace

game::IRewardedVideoSource::Listener& Tamsoria::MediationCallbacks() {
    // Lives until the program exits, so sources may hold the returned reference.
    static MediationForwarding forwarding;
    return forwarding;
}

void Tamsoria::SetConsentPrompt(ConsentPrompt prompt) {
    s_prompt = std::move(prompt);
}

bool Tamsoria::IsPrivacyAccepted() {
    // The bound test comes first so that Get is not reached without a store; an unbound store
    // counts as not accepted.
    return game::PlayerStore::IsBound() &&
           game::PlayerStore::Get().GetInt(PRIVACY_ACCEPTED_KEY, 0) != 0;
}

void Tamsoria::RequestPrivacyConsent() {
    // Captures nothing, so a prompt may keep it and call it long after this function has returned.
    auto accepted = [] {
        // Without a store the event below is still raised, but the answer is not remembered for
        // the next run.
        if (game::PlayerStore::IsBound()) {
            auto& store = game::PlayerStore::Get();
            store.SetInt(PRIVACY_ACCEPTED_KEY, 1);
            // A failed save is only a warning: the game must get past its loader.
            game::PlayerStore::Commit();
        }
        LogInfo("privacy accepted");
        if (OnPrivacyAccepted.HasSubscribers())
            OnPrivacyAccepted.Invoke();
    };
    // Here the same steps run inside this call, so subscribers to OnPrivacyAccepted must be in
    // place before it.
    if (IsPrivacyAccepted() || !s_prompt) {
        accepted();
        return;
    }
    s_prompt(accepted);
}

void Tamsoria::NotifyGameSceneReady() {
    if (s_initialized)
        return;
    // Set before anything is raised, so a subscriber that calls back into this method returns at
    // once instead of starting a second round.
    s_initialized = true;
    game::QuorvixEvents::Initialize();
    LogInfo("initialized, sdk " + GetSdkVersion());
    if (OnInitialized.HasSubscribers())
        OnInitialized.Invoke();
}

// Clears the static state and drops all subscribers of both events. The stored consent is left
// alone, since it belongs to the player store.
void Tamsoria::ResetForTests() {
    s_initialized = false;
    s_prompt = nullptr;
    RewardPlacement.clear();
    game::QuorvixEvents::ResetForTests();
    game::AnalyticsSdk::ClearAll();
    RewardVideoPresenter = nullptr;
    OnInitialized.Clear();
    OnPrivacyAccepted.Clear();
}

}  // namespace TamsoriaSDK
