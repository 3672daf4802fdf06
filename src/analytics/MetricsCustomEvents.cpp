/*
 * Sends named events with their properties to the app-metrics SDK and logs the name after the
 * send. The rewarded click takes the same path, with the placement as its one property.
 */
#include "analytics/MetricsCustomEvents.h"

#include "analytics/AnalyticsSdk.h"
#include "analytics/Tamsoria.h"

namespace game {

void MetricsCustomEvents::NotifyRewardedClick(const std::string& placement) {
    ReportEvent(REWARDED_CLICK, {{PLACEMENT, placement}});
}

void MetricsCustomEvents::ReportEvent(const std::string& message,
                                      const AnalyticsParams& properties) {
    AnalyticsSdk::AppMetrics().Send(message, properties);
    TamsoriaSDK::Tamsoria::LogInfo("Send Event to " + AnalyticsSdk::AppMetrics().Name() + " " +
                                   message);
}

}  // namespace game
