/*
 * Turns the rewarded video's click, close and reward callbacks into a single event whose "action"
 * parameter tells them apart. The three public methods funnel into SendAdEvent, which sends the
 * parameters and then logs the same values.
 */
#include "analytics/GameStatsEvents.h"

#include <fmt/format.h>

#include "analytics/AnalyticsSdk.h"
#include "analytics/MediationNames.h"
#include "analytics/Tamsoria.h"

namespace game {

void GameStatsEvents::SendAdEvent(const char* action, const std::string& placement) {
    AnalyticsParams params = AnalyticsParams::object();
    params["action"] = action;
    params["ad_type"] = AD_TYPE;
    params["ad_sdk_name"] = MediationNames::SDK_NAME;
    params["placement"] = placement;
    AnalyticsSdk::GameStats().Send(AD_EVENT, params);
    TamsoriaSDK::Tamsoria::LogInfo(fmt::format("Send Ad Event {} {} {} {} {}",
                                               AnalyticsSdk::GameStats().Name(), action, AD_TYPE,
                                               MediationNames::SDK_NAME, placement));
}

void GameStatsEvents::RewardedVideoAdClickedEvent(const std::string& placement) {
    SendAdEvent(CLICKED, placement);
}

void GameStatsEvents::RewardedVideoAdClosedEvent() {
    // The close is what reports the "Show" action, so a video that is still playing has not been
    // reported as shown yet.
    SendAdEvent(SHOW, TamsoriaSDK::Tamsoria::RewardPlacement);
}

void GameStatsEvents::RewardedVideoAdRewardedEvent(const std::string& placement) {
    SendAdEvent(REWARD_RECEIVED, placement);
}

}  // namespace game
