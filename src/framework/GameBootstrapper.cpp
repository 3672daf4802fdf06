/*
 * Brings the game up in a fixed order and takes it down in reverse. Awake publishes the scene
 * references, configures physics, builds the services and then the state machine on top of them,
 * and finally waits for the SDK's signal. That signal starts StartRoutine, which holds back the
 * boot state until the delay has passed and both style and levels are ready. The coroutine methods
 * forward to this component's own routines, which the start routine shares.
 */
#include "framework/GameBootstrapper.h"

#include "analytics/Tamsoria.h"
#include "framework/GameSceneReferences.h"
#include "framework/LevelsMangerService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "level/GamePhysics.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using TamsoriaSDK::Tamsoria;

// A copy is a fresh bootstrapper: the registry and machine belong to the live one.
GameBootstrapper::GameBootstrapper(const GameBootstrapper& other)
    : ComponentT(other),
      gameSceneReferences(other.gameSceneReferences),
      _startDelay(other._startDelay) {}

GameBootstrapper::~GameBootstrapper() {
    // Only the registered instance clears the pointer, so destroying a copy leaves the live one
    // reachable.
    if (s_instance == this)
        s_instance = nullptr;
}

void GameBootstrapper::Awake() {
    platform::Time::SetTargetFrameRate(60);
    s_instance = this;
    if (!gameSceneReferences) {
        throw platform::NullReferenceError("GameBootstrapper: gameSceneReferences is not set");
    }
    // Comes before the services are built, so the static scene references are already filled in
    // when their code runs.
    gameSceneReferences->Init();
    if (platform::Scene* scene = GetScene())
        ConfigureGamePhysics(scene->Module<platform::PhysicsWorld>());
    _services = std::make_unique<ServicesHub>(*this);
    _stateMachine = std::make_unique<game::GameStateMachine>(*_services);
    _sdkToken = Tamsoria::OnInitialized.Subscribe([this] { OnSdkInitialized_Handler(); });
}

void GameBootstrapper::OnSdkInitialized_Handler() {
    // A later raise is ignored.
    Tamsoria::OnInitialized.Unsubscribe(&_sdkToken);
    StartCoroutine(StartRoutine());
}

platform::Routine GameBootstrapper::StartRoutine() {
    ++_startRuns;
    co_await platform::WaitSeconds{_startDelay};
    auto& style = _services->Resolve<StyleService>();
    auto& levels = _services->Resolve<LevelsMangerService>();
    // Checked together, so the loading canvas stays up until the slower of the two is ready.
    co_await platform::WaitUntil{[&style, &levels] { return style.IsReady() && levels.IsReady(); }};
    if (platform::Node* loading = GameSceneReferences::LoadingCanvas())
        loading->SetActive(false);
    _stateMachine->EnterState<BootState>();
}

void GameBootstrapper::Update() {
    // The registry exists only between Awake and OnDestroy.
    if (_services)
        _services->Update();
}

void GameBootstrapper::OnDestroy() {
    Tamsoria::OnInitialized.Unsubscribe(&_sdkToken);
    // The machine was built on a reference to the registry, so it must go first.
    _stateMachine.reset();
    _services.reset();
    if (s_instance == this)
        s_instance = nullptr;
}

platform::RoutineHandle GameBootstrapper::StartCoroutine(platform::Routine routine) {
    return Routines().StartCoroutine(std::move(routine));
}

platform::RoutineHandle GameBootstrapper::StartCoroutine(platform::Routine routine,
                                                         const platform::Lifetime& boundTo) {
    return Routines().StartCoroutine(std::move(routine), boundTo);
}

void GameBootstrapper::StopCoroutine(platform::RoutineHandle handle) {
    Routines().StopCoroutine(handle);
}

void GameBootstrapper::StopAllCoroutines() {
    // This also ends StartRoutine if it is still waiting, since it was started through the same
    // Routines().
    Routines().StopAllCoroutines();
}

}  // namespace game
