#pragma once
// The store's in-app review library as the game sees it: whether the store services are
// there, a request for review information, and the launch of the review flow with it. Both
// calls answer later (or at once) on the main thread with an error code, 0 for none.
#include <functional>

namespace game {

class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    // 0 when the store services are available (the platform's success code).
    virtual int StoreServicesAvailability() = 0;
    // `done(error, hasInfo)`.
    virtual void RequestReviewInfo(std::function<void(int, bool)> done) = 0;
    // Consumes the information obtained; `done(error)` when the flow has ended.
    virtual void LaunchReviewFlow(std::function<void(int)> done) = 0;
};

}  // namespace game
