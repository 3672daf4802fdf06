/*
 * Joins two asynchronous steps, fetching the information and launching the flow, through the flags
 * _requesting and _launching. Whichever comes second, the answer or the call to ShowReview, starts
 * Launch, and a launch hands control back through Finish.
 */
#include "monetisation/Review.h"

#include "platform/core/Log.h"

namespace game {

void Review::PrepareReview() {
    if (_requesting || _launching || !_reviewManager)
        return;
    _requesting = true;
    std::weak_ptr<int> alive = _alive;
    _reviewManager->RequestReviewInfo([this, alive](int error, bool hasInfo) {
        // The token is tested first, as `this` may be gone by then; the flag then drops a repeated
        // answer.
        if (alive.expired() || !_requesting)
            return;
        if (error != 0) {
            platform::Log::Warning("RequestReviewInfo error: {0}", error);
            _hasInfo = false;
        } else {
            _hasInfo = hasInfo;
        }
        _requesting = false;
        if (_launching)
            Launch();
    });
}

void Review::ShowReview(std::function<void()> action) {
    if (_launching)
        return;
    _launching = true;
    _action = std::move(action);
    // The launch waits while the request is still out; its answer resumes it.
    if (!_requesting)
        Launch();
}

void Review::Launch() {
    if (!_hasInfo || !_reviewManager) {
        Finish();
        return;
    }
    // The information is single-use.
    _hasInfo = false;
    std::weak_ptr<int> alive = _alive;
    _reviewManager->LaunchReviewFlow([this, alive](int error) {
        if (alive.expired() || !_launching)
            return;
        if (error != 0)
            platform::Log::Warning("LaunchReview error: {0}", error);
        Finish();
    });
}

void Review::Finish() {
    _launching = false;
    // The flag is cleared and the action moved out before it runs, so the action may itself ask
    // for another review.
    std::function<void()> action = std::move(_action);
    _action = nullptr;
    if (action)
        action();
}

}  // namespace game
