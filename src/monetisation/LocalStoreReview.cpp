/*
 * Shows the review flow as a local panel and reports its end with code 0, whether the panel closed
 * or could not be loaded.
 */
#include "monetisation/LocalStoreReview.h"

#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "monetisation/AdsService.h"
#include "monetisation/StoreReviewScreen.h"
#include "platform/core/Log.h"

namespace game {

void LocalStoreReview::LaunchReviewFlow(std::function<void(int)> done) {
    StoreReviewScreen* screen = nullptr;
    // A load that throws leaves the pointer null, so it takes the same early exit below as a null
    // result, and the caller still gets its answer.
    try {
        screen = _objects.LoadScreen<StoreReviewScreen>();
    } catch (const std::exception& e) {
        platform::Log::Warning("store review: no review panel ({}); the review ends at once",
                               e.what());
    }
    if (!screen) {
        done(0);
        return;
    }
    const AdsConfig& config = _resources.GameConfig().AdsConfig;
    const float seconds = AdsService::s_localVideo.headless ? config._headlessReviewSeconds
                                                            : config._localReviewSeconds;
    screen->Open(seconds, [done] { done(0); });
}

}  // namespace game
