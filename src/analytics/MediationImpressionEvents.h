#pragma once
// Hands every impression's complete raw record to the mediation layer's own impression
// analytics, naming the mediation layer itself as the source.
#include "monetisation/IRewardedVideoSource.h"

namespace game {

class MediationImpressionEvents {
public:
    MediationImpressionEvents() = delete;

    static constexpr const char* IMPRESSION_DATA = "impression_data";

    static void SendImpressionSuccessEvent(const ImpressionData& impression);
};

}  // namespace game
