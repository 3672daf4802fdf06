/*
 * Holds events in a queue per SDK and passes them to AnalyticsSink in the order they were sent,
 * under that SDK's name. Send appends and, where uploads are immediate, drains the queue through
 * Upload; Quorvix keeps its events until Upload is called. Each accessor builds its instance on
 * first use and returns that same one afterwards.
 */
#include "analytics/AnalyticsSdk.h"

namespace game {

void AnalyticsSdk::Send(const std::string& event, AnalyticsParams params) {
    _queue.emplace_back(event, std::move(params));
    if (_uploadsAtOnce)
        Upload();
}

void AnalyticsSdk::Upload() {
    // Taken first: a listener of the sink may send again while this batch is recorded.
    std::vector<std::pair<std::string, AnalyticsParams>> batch;
    // Swapping leaves the queue empty, so a nested Send cannot disturb the loop below.
    batch.swap(_queue);
    for (const auto& [event, params] : batch)
        AnalyticsSink::Record(_name, event, params);
}

AnalyticsSdk& AnalyticsSdk::Quorvix() {
    static AnalyticsSdk sdk("Quorvix", false);
    return sdk;
}
AnalyticsSdk& AnalyticsSdk::AppMetrics() {
    static AnalyticsSdk sdk("AppMetrics", true);
    return sdk;
}
AnalyticsSdk& AnalyticsSdk::GameStats() {
    static AnalyticsSdk sdk("GameStats", true);
    return sdk;
}
AnalyticsSdk& AnalyticsSdk::AppAnalytics() {
    static AnalyticsSdk sdk("AppAnalytics", true);
    return sdk;
}
AnalyticsSdk& AnalyticsSdk::MediationImpressions() {
    static AnalyticsSdk sdk("MediationImpressions", true);
    return sdk;
}

void AnalyticsSdk::ClearAll() {
    for (AnalyticsSdk* sdk :
         {&Quorvix(), &AppMetrics(), &GameStats(), &AppAnalytics(), &MediationImpressions()})
        sdk->Clear();
}

}  // namespace game
