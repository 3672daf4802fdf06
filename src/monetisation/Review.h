#pragma once
// Wraps the store review library: prepares the review information in the background, then
// launches the review flow with it once. A launch asked while the information is still being
// requested waits for the answer; without information it ends at once. Errors are logged and
// otherwise ignored: the caller's action always runs, exactly once per launch.
#include <functional>
#include <memory>

#include "monetisation/IStoreReview.h"

namespace game {

class Review {
public:
    explicit Review(std::unique_ptr<IStoreReview> manager) : _reviewManager(std::move(manager)) {}

    void Initialize() { PrepareReview(); }
    void PrepareReview();
    void ShowReview(std::function<void()> action);

    bool IsRequesting() const { return _requesting; }
    bool IsLaunching() const { return _launching; }
    bool HasReviewInfo() const { return _hasInfo; }
    IStoreReview* Manager() const { return _reviewManager.get(); }
    void SetManager(std::unique_ptr<IStoreReview> manager) { _reviewManager = std::move(manager); }

private:
    void Launch();
    void Finish();

    std::unique_ptr<IStoreReview> _reviewManager;
    // Outlives a manager's late answer: a callback holding a dead token does nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::function<void()> _action;
    bool _hasInfo = false;
    bool _requesting = false;
    bool _launching = false;
};

}  // namespace game
