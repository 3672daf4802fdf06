#pragma once
// Ad revenue for the app-analytics SDK: every impression as "custom_ad_impression", then as
// "ad_impression", with the same six parameters.
#include "analytics/AnalyticsSink.h"
#include "monetisation/IRewardedVideoSource.h"

namespace game {

class RoasEvents {
public:
    RoasEvents() = delete;

    static constexpr const char* CUSTOM_AD_IMPRESSION = "custom_ad_impression";
    static constexpr const char* AD_IMPRESSION = "ad_impression";

    static AnalyticsParams Parameters(const ImpressionData& impression);
    static void SendRoasEvent(const ImpressionData& impression);
};

}  // namespace game
