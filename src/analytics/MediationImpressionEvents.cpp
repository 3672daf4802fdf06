#include "analytics/MediationImpressionEvents.h"

#include "analytics/AnalyticsSdk.h"
#include "analytics/MediationNames.h"
#include "analytics/Tamsoria.h"

namespace game {

void MediationImpressionEvents::SendImpressionSuccessEvent(const ImpressionData& impression) {
    AnalyticsParams params = AnalyticsParams::object();
    params["mediation"] = MediationNames::SDK_NAME;
    // The raw record goes on as it came; one that is not JSON goes as its text.
    AnalyticsParams raw = AnalyticsParams::parse(impression.allData, nullptr, false);
    params["data"] = raw.is_discarded() ? AnalyticsParams(impression.allData) : raw;
    AnalyticsSdk::MediationImpressions().Send(IMPRESSION_DATA, params);
    TamsoriaSDK::Tamsoria::LogInfo("Send Event to " + AnalyticsSdk::MediationImpressions().Name() +
                                   " " + IMPRESSION_DATA);
}

}  // namespace game
