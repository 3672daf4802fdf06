/*
 * Reports an impression's revenue to the app-analytics SDK under two event names. SendRoasEvent
 * builds the parameters once and sends that same object under both names in a fixed order, logging
 * after each send.
 */
#include "analytics/RoasEvents.h"

#include "analytics/AnalyticsSdk.h"
#include "analytics/MediationNames.h"
#include "analytics/Tamsoria.h"

namespace game {

AnalyticsParams RoasEvents::Parameters(const ImpressionData& impression) {
    AnalyticsParams params = AnalyticsParams::object();
    params["ad_platform"] = MediationNames::SDK_NAME;
    params["ad_source"] = impression.adNetwork;
    params["ad_unit_name"] = impression.adUnit;
    params["ad_format"] = impression.instanceName;
    // The currency is a constant and the revenue is passed on unconverted, so the amount is
    // reported as dollars.
    params["currency"] = "USD";
    params["value"] = impression.revenue;
    return params;
}

void RoasEvents::SendRoasEvent(const ImpressionData& impression) {
    const AnalyticsParams params = Parameters(impression);
    AnalyticsSdk& sdk = AnalyticsSdk::AppAnalytics();
    for (const char* name : {CUSTOM_AD_IMPRESSION, AD_IMPRESSION}) {
        sdk.Send(name, params);
        TamsoriaSDK::Tamsoria::LogInfo("Send Event to " + sdk.Name() + " " + name);
    }
}

}  // namespace game
