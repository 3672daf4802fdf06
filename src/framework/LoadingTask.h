#pragma once
// One asynchronous asset load run as a routine on a chosen runner (the asset runner, whose
// routines the level load's stop-all never touches). The routine starts the load, waits for
// it, marks the task completed and hands the finished load (status and result) to the
// callback. The task may be dropped once started: the routine holds what it needs.
#include <functional>
#include <memory>

#include "framework/AssetLoading.h"
#include "framework/IService.h"
#include "framework/configs/AssetReference.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Routine.h"

namespace game {

template <class T>
class LoadingTask {
public:
    using Callback = std::function<void(const platform::AssetHandle<T>&)>;

    explicit LoadingTask(ICoroutineRunnerService& runner)
        : _runner(&runner), _state(std::make_shared<State>()) {}

    // False until the load has finished, whatever its outcome.
    bool IsCompleted() const { return _state->completed; }

    void StartLoading(const AssetReference& reference, Callback callback = {}) {
        _runner->StartCoroutine(Load(_state, reference, std::move(callback)));
    }

private:
    struct State {
        bool completed = false;
    };

    static platform::Routine Load(std::shared_ptr<State> state, AssetReference reference,
                                  Callback callback) {
        platform::AssetHandle<T> handle = AssetLoading::LoadAsync<T>(reference);
        co_await platform::WaitFor{handle};
        state->completed = true;
        if (callback)
            callback(handle);
    }

    ICoroutineRunnerService* _runner;
    std::shared_ptr<State> _state;
};

}  // namespace game
