#pragma once
// Reports to the publisher's event-analytics library: level start, win and loss, and the
// rewarded-video opened / rewarded / failed moments, each with its log line through the
// publisher facade. "Placement" is the facade's current rewarded placement.
#include <string>

#include "analytics/AnalyticsSink.h"
#include "monetisation/IRewardedVideoSource.h"

namespace game {

class QuorvixEvents {
public:
    QuorvixEvents() = delete;

    static constexpr const char* LEVEL_START = "game_start_level";
    static constexpr const char* LEVEL_FINISH = "game_complete_level";
    static constexpr const char* LEVEL_FAIL = "game_fail_level";
    static constexpr const char* REWARDED_START = "ad_rewarded_start";
    static constexpr const char* REWARDED_COMPLETED = "ad_rewarded_complete";
    static constexpr const char* REWARDED_FAIL = "ad_rewarded_fail";
    static constexpr const char* PLACEMENT = "placement";
    static constexpr const char* LEVEL_NUMBER = "level_number";

    // The library's key, a GUID in the 8-4-4-4-12 form, read from the game's settings
    // (`GameConfig.PublisherApiKey`) before the facade starts. A key of another form is
    // refused with a warning and the library starts without one.
    static const std::string& ApiKey() { return s_apiKey; }
    static void SetApiKey(const std::string& key);
    static bool IsApiKeyForm(const std::string& key);
    // What the log may show of a key: its last four characters.
    static std::string MaskedKey(const std::string& key);
    static bool IsInitialized() { return s_isInitialized; }

    // Once: no child-privacy restriction, the key and the attribution device id.
    static void Initialize();
    // Hands the event to the library and uploads its queue at once.
    static void SendReportEvent(const std::string& name, const AnalyticsParams& properties);

    // `data` (null for none) adds its pairs after "level_number"; a key already present is
    // kept as it was and logged as an error.
    static void NotifyLevelStart(int value, const AnalyticsParams& data = nullptr);
    static void NotifyLevelCompleted(int value, bool completed,
                                     const AnalyticsParams& data = nullptr);
    static void RewardedAdOpened();
    static void RewardedAdSucceeded();
    static void RewardedAdShowFailed(const AdError& error);

    static void ResetForTests() { s_isInitialized = false; }

private:
    static AnalyticsParams LevelProperties(int value, const AnalyticsParams& data,
                                           const char* duplicateText);
    static inline bool s_isInitialized = false;
    static inline std::string s_apiKey;
};

}  // namespace game
