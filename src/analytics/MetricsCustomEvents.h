#pragma once
// Reports to the app-metrics SDK: the press of a rewarded-video button that can show one
// (sent before the request), and any event a caller names.
#include <string>

#include "analytics/AnalyticsSink.h"

namespace game {

class MetricsCustomEvents {
public:
    MetricsCustomEvents() = delete;

    static constexpr const char* REWARDED_CLICK = "custom_ad_rewarded_click";
    static constexpr const char* PLACEMENT = "placement";

    static void NotifyRewardedClick(const std::string& placement);
    static void ReportEvent(const std::string& message, const AnalyticsParams& properties);
};

}  // namespace game
