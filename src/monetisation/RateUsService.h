#pragma once
// The store-review prompt. The review flow itself arrives with the prompt's own rules; until
// then it never asks, and ShowRateUs runs its continuation at once, exactly once, which is
// all the state machine relies on.
#include <functional>

#include "framework/IService.h"

namespace game {

class LevelsMangerService;

class RateUsService : public IService {
public:
    RateUsService(ICoroutineRunnerService& runner, LevelsMangerService& levels)
        : _runner(runner), _levels(levels) {}
    void Init() override {}
    bool IsNeedToShow() const { return false; }
    void InitializeReview() {}
    void ShowRateUs(const std::function<void()>& continuation) {
        if (continuation)
            continuation();
    }

private:
    [[maybe_unused]] ICoroutineRunnerService& _runner;
    [[maybe_unused]] LevelsMangerService& _levels;
};

}  // namespace game
