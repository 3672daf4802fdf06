#pragma once
// The game scene's entry component: builds the service registry and the state machine, runs
// the per-frame service update, and enters the first state once the publisher SDK is ready
// and the first level and style have loaded. It is also the registry's routine runner.
#include <memory>

#include "framework/GameSceneReferences.h"
#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class GameBootstrapper : public platform::ComponentT<GameBootstrapper>,
                         public ICoroutineRunnerService {
public:
    static constexpr const char* kTypeName = "GameBootstrapper";

    GameBootstrapper() = default;
    GameBootstrapper(const GameBootstrapper& other);
    ~GameBootstrapper() override;

    static GameBootstrapper* Instance() { return s_instance; }
    game::GameStateMachine& GameStateMachine() const { return *_stateMachine; }
    ServicesHub& Services() const { return *_services; }

    void Init() override {}
    platform::RoutineHandle StartCoroutine(platform::Routine routine) override;
    platform::RoutineHandle StartCoroutine(platform::Routine routine,
                                           const platform::Lifetime& boundTo) override;
    void StopCoroutine(platform::RoutineHandle handle) override;
    void StopAllCoroutines() override;

    GameSceneReferences* gameSceneReferences = nullptr;
    float _startDelay = 0.5f;

    void Reflect(platform::FieldVisitor& v) override {
        v("gameSceneReferences", gameSceneReferences);
        v("_startDelay", _startDelay);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // How many times the start routine has begun (it must begin once only).
    int StartRoutineRuns() const { return _startRuns; }

private:
    platform::Routine StartRoutine();
    void OnSdkInitialized_Handler();

    std::unique_ptr<ServicesHub> _services;
    std::unique_ptr<game::GameStateMachine> _stateMachine;
    platform::EventToken _sdkToken = 0;
    int _startRuns = 0;
    static inline GameBootstrapper* s_instance = nullptr;
};

}  // namespace game
