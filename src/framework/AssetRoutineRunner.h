#pragma once
// The second routine runner: asset loads run here so that the stop-all of each level load,
// issued on the bootstrapper's runner, never cancels them.
#include "framework/IService.h"
#include "framework/LoadingTask.h"
#include "platform/core/Component.h"

namespace game {

class AssetRoutineRunner : public platform::ComponentT<AssetRoutineRunner>,
                           public ICoroutineRunnerService {
public:
    static constexpr const char* kTypeName = "AssetRoutineRunner";
    void Init() override {}
    platform::RoutineHandle StartCoroutine(platform::Routine routine) override {
        return Routines().StartCoroutine(std::move(routine));
    }
    platform::RoutineHandle StartCoroutine(platform::Routine routine,
                                           const platform::Lifetime& boundTo) override {
        return Routines().StartCoroutine(std::move(routine), boundTo);
    }
    void StopCoroutine(platform::RoutineHandle handle) override {
        Routines().StopCoroutine(handle);
    }
    void StopAllCoroutines() override { Routines().StopAllCoroutines(); }

    // A new loading task bound to this runner.
    template <class T>
    LoadingTask<T> GetLoadingTask() {
        return LoadingTask<T>(*this);
    }
};

}  // namespace game
