#pragma once
// The store-review prompt: asked for once in the game's life, when the player wins level
// index RATE_US_LEVEL_INDEX (the tenth level). The state machine prepares the review when
// that level starts and asks for the prompt when it is won, before the level index moves
// on; the game goes on only through the continuation, which always runs exactly once. After
// the first prompt that ran to its end, IsRateUsShowed stays true, also when the store
// showed nothing. Without store services, or when not due, the continuation runs at once and
// nothing is remembered. The store review is the local stand-in unless another is set.
#include <functional>
#include <memory>

#include "framework/IService.h"
#include "monetisation/Review.h"

namespace game {

class LevelsMangerService;
class ResourcesService;
class SceneObjectsService;

class RateUsService : public IService {
public:
    static constexpr int RATE_US_LEVEL_INDEX = 9;

    RateUsService(ICoroutineRunnerService& runner, LevelsMangerService& levels,
                  SceneObjectsService& objects, ResourcesService& resources);
    void Init() override {}
    bool IsNeedToShow() const;
    void InitializeReview();
    void ShowRateUs(const std::function<void()>& onCompleted);

    // Replaces the store review library (tests).
    void SetStoreReview(std::unique_ptr<IStoreReview> review) {
        _review.SetManager(std::move(review));
    }
    const Review& GetReview() const { return _review; }

private:
    bool IsStoreServicesAvailable() const;

    [[maybe_unused]] ICoroutineRunnerService& _runner;
    LevelsMangerService& _levels;
    Review _review;
};

}  // namespace game
