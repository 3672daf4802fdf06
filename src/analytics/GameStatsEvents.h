#pragma once
// Reports the rewarded video's ad events to the game-analytics SDK: the action, the ad type
// (always a rewarded video), the mediation SDK's name and the placement.
#include <string>

namespace game {

class GameStatsEvents {
public:
    GameStatsEvents() = delete;

    static constexpr const char* AD_EVENT = "ad_event";
    static constexpr const char* AD_TYPE = "RewardedVideo";
    static constexpr const char* CLICKED = "Clicked";
    static constexpr const char* SHOW = "Show";
    static constexpr const char* REWARD_RECEIVED = "RewardReceived";

    static void RewardedVideoAdClickedEvent(const std::string& placement);
    // Closed: the facade's current placement.
    static void RewardedVideoAdClosedEvent();
    static void RewardedVideoAdRewardedEvent(const std::string& placement);

private:
    static void SendAdEvent(const char* action, const std::string& placement);
};

}  // namespace game
