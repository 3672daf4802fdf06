#pragma once
// The publisher's facade, as far as the game uses it. The publisher SDK itself cannot run
// here; this build stands in for it: privacy consent is asked once (remembered in the
// player store) through a prompt the host supplies, initialisation completes as soon as the
// game scene exists, and level notifications and the mediation layer's rewarded-video and
// impression callbacks go to the reporting classes, whose SDKs are local sinks.
#include <functional>
#include <string>

#include "analytics/AnalyticsSink.h"
#include "monetisation/IRewardedVideoSource.h"
#include "platform/core/Event.h"

namespace TamsoriaSDK {

class Tamsoria {
public:
    Tamsoria() = delete;

    static platform::Event<> OnInitialized;
    static platform::Event<> OnPrivacyAccepted;

    static std::string RewardPlacement;

    static void ShowRewardVideo(const std::string& placement);
    // Forwarded to the publisher library's level reports (`data` null for none).
    static void NotifyLevelStart(int level, const game::AnalyticsParams& data = nullptr);
    static void NotifyLevelCompleted(int level, bool completed,
                                     const game::AnalyticsParams& data = nullptr);
    static void LogInfo(const std::string& text);
    static void LogError(const std::string& text);
    static std::string GetSdkVersion() { return "1.5.2"; }

    // --- the stand-in's own surface, used by the host and the scenes ---

    // Shows the privacy terms and calls `accept` when the player accepts them. Headless
    // runs install one that accepts at once.
    using ConsentPrompt = std::function<void(std::function<void()> accept)>;
    static void SetConsentPrompt(ConsentPrompt prompt);
    static bool HasConsentPrompt() { return static_cast<bool>(s_prompt); }

    // Called by the loader scene: raises OnPrivacyAccepted at once when consent was given on
    // an earlier run, else asks through the prompt and remembers the answer.
    static void RequestPrivacyConsent();
    // Called once the game scene exists; raises OnInitialized the first time only.
    static void NotifyGameSceneReady();
    // The mediation stand-in asks this to show a rewarded video (set by the ads service).
    static std::function<void(const std::string&)> RewardVideoPresenter;

    // The facade's subscription to the mediation layer: opened, show failed, rewarded,
    // clicked, closed and impression reach the reporting classes from here. The ads service
    // adds it to every video source it starts.
    static game::IRewardedVideoSource::Listener& MediationCallbacks();

    static bool IsPrivacyAccepted();
    static void ResetForTests();

    static constexpr const char* PRIVACY_ACCEPTED_KEY = "TamsoriaPrivacyAccepted";
    // The timestamp prefix of log lines, "MM/dd/yyyy HH:mm:ss.ffffff".
    static std::string FormatLocalTime(double secondsSinceEpoch);

private:
    static inline ConsentPrompt s_prompt;
    static inline bool s_initialized = false;
};

}  // namespace TamsoriaSDK
