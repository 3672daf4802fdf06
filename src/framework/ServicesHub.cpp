/*
 * Builds the services in dependency order, initialises them in that order and takes them down in
 * reverse. Build passes earlier services by reference to later constructors, so a line there may
 * move only if it stays below the services it uses. Update forwards to the services that Register
 * found to be updateable. The constructor and destructor share one teardown, which relies on the
 * count of finished Init calls.
 */
#include "framework/ServicesHub.h"

#include "framework/CameraService.h"
#include "framework/GameService.h"
#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneMangerService.h"
#include "framework/SceneObjectsService.h"
#include "framework/SoundService.h"
#include "framework/StyleService.h"
#include "framework/TutorialService.h"
#include "framework/VfxEffectsService.h"
#include "framework/VibrationService.h"
#include "monetisation/AdsService.h"
#include "monetisation/RateUsService.h"
#include "snake/control/EnemiesService.h"
#include "ui/ScreenService.h"

namespace game {

ServicesHub* ServicesHub::Container = nullptr;

ServicesHub::ServicesHub(ICoroutineRunnerService& runner) {
    // Set first because a service's Init may resolve others through Container, as SoundService
    // does.
    Container = this;
    try {
        Build(runner);
        InitAll();
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the cleanup has to
        // happen here.
        TearDown();
        throw;
    }
}

void ServicesHub::Build(ICoroutineRunnerService& runner) {
    // The order of registration is the order of initialisation.
    Register<ICoroutineRunnerService>(&runner);
    auto& resources = Create<ResourcesService>();
    auto& style = Create<StyleService>(resources);
    Create<VfxEffectsService>(resources);
    auto& objects = Create<SceneObjectsService>(resources);
    auto& input = Create<InputService>(objects, runner);
    Create<SceneMangerService>();
    auto& levels = Create<LevelsMangerService>(objects, resources, style);
    Create<RateUsService>(runner, levels, objects, resources);
    auto& screens = Create<ScreenService>(objects);
    auto& player = Create<PlayerService>(objects, levels);
    auto& enemies = Create<EnemiesService>(runner, player, resources);
    Create<CameraService>(player, resources, levels, runner);
    Create<AdsService>(resources, objects, screens);
    Create<VibrationService>(resources, runner);
    Create<TutorialService>(levels, player);
    Create<GameService>(input, levels, player, enemies);
    // Beyond the game's fixed table: sound listens to the services above.
    Create<SoundService>(runner);
}

ServicesHub::~ServicesHub() {
    TearDown();
}

void ServicesHub::TearDown() {
    // Only a service whose Init finished has subscriptions to drop.
    for (std::size_t i = _initCount; i-- > 0;) {
        // The runner is registered without ownership: it is neither disposed nor freed here.
        if (_entries[i].owned)
            _entries[i].service->Dispose();
    }
    _initCount = 0;
    // These are raw pointers to the services, so they go before their owners do.
    _updateable.clear();
    // Later services hold references to earlier ones: free newest first.
    while (!_entries.empty())
        _entries.pop_back();
    // If another hub has since taken over Container, it must stay set.
    if (Container == this)
        Container = nullptr;
}

void ServicesHub::InitAll() {
    for (auto& e : _entries) {
        e.service->Init();
        // Counted only after Init returns: if the third Init throws, the count is 2 and TearDown
        // visits entries 1 and 0.
        ++_initCount;
    }
    // Set before the event, so a subscriber that asks IsServicesInitialized gets true.
    _initialized = true;
    if (OnServicesInitialized.HasSubscribers())
        OnServicesInitialized.Invoke();
}

void ServicesHub::Update() {
    for (auto* u : _updateable)
        u->Update();
}

std::vector<std::string> ServicesHub::RegisteredTypeNames() const {
    std::vector<std::string> names;
    for (const auto& e : _entries)
        names.push_back(Demangle(e.type.name()));
    return names;
}

}  // namespace game
