#include "monetisation/RateUsService.h"

#include "economy/TinyPlayerData.h"
#include "framework/LevelsMangerService.h"
#include "monetisation/LocalStoreReview.h"

namespace game {

RateUsService::RateUsService(ICoroutineRunnerService& runner, LevelsMangerService& levels,
                             SceneObjectsService& objects, ResourcesService& resources)
    : _runner(runner),
      _levels(levels),
      _review(std::make_unique<LocalStoreReview>(objects, resources)) {}

bool RateUsService::IsNeedToShow() const {
    if (TinyPlayerData::IsRateUsShowed())
        return false;
    return _levels.CurrentLevelIndex() == RATE_US_LEVEL_INDEX;
}

void RateUsService::InitializeReview() {
    _review.Initialize();
}

bool RateUsService::IsStoreServicesAvailable() const {
    return _review.Manager() && _review.Manager()->StoreServicesAvailability() == 0;
}

void RateUsService::ShowRateUs(const std::function<void()>& onCompleted) {
    if (!IsStoreServicesAvailable() || !IsNeedToShow()) {
        if (onCompleted)
            onCompleted();
        return;
    }
    // A launch not prepared at the level's start (a test entering the state by hand) asks
    // for the information now; the launch waits for it.
    if (!_review.HasReviewInfo())
        _review.PrepareReview();
    _review.ShowReview([onCompleted] {
        TinyPlayerData::SetIsRateUsShowed(true);
        if (onCompleted)
            onCompleted();
    });
}

}  // namespace game
