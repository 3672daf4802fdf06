/*
 * Builds the states the machine moves between, and handles its end and its announcements. The
 * machine owns every state, while the states keep references back to it and to services resolved
 * from the hub.
 */
#include "framework/states/GameStateMachine.h"

#include "framework/GameService.h"
#include "framework/LevelsMangerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStates.h"
#include "monetisation/RateUsService.h"

namespace game {

GameStateMachine::GameStateMachine(ServicesHub& services) {
    auto& gameService = services.Resolve<GameService>();
    _states.push_back(std::make_unique<BootState>(*this));
    _states.push_back(std::make_unique<LoadGameState>(*this, gameService,
                                                      services.Resolve<ICoroutineRunnerService>()));
    _states.push_back(std::make_unique<MainMenuState>(*this));
    _states.push_back(
        std::make_unique<GameplayState>(*this, services.Resolve<LevelsMangerService>(), gameService,
                                        services.Resolve<RateUsService>()));
    _states.push_back(std::make_unique<ResultState>());
}

GameStateMachine::~GameStateMachine() {
    // GameplayState holds subscriptions on the game service; drop them cleanly.
    if (_current) {
        // Exit stops the game and unsubscribes, so the game service must still be alive when the
        // machine is destroyed.
        if (auto* g = dynamic_cast<GameplayState*>(_current))
            g->Exit();
    }
}

platform::Event<const std::string&>& GameStateMachine::OnStateEntered() {
    // One event shared by all machines, created on the first call.
    static platform::Event<const std::string&> e;
    return e;
}

void GameStateMachine::Announce(const std::string& fullName) {
    if (!OnStateEntered().HasSubscribers())
        return;
    auto pos = fullName.rfind("::");
    // Keeps what follows the last "::": in "game::BootState" it is found at 4, and the text from 6
    // is "BootState". A name without "::" goes out whole.
    OnStateEntered().Invoke(pos == std::string::npos ? fullName : fullName.substr(pos + 2));
}

}  // namespace game
