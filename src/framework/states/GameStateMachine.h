#pragma once
// The top-level cycle: Boot → LoadGame → MainMenu → Gameplay → Result → LoadGame → ...
// Changes are synchronous and may nest: a state's Enter may enter another state at once.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/TypeName.h"
#include "framework/states/IState.h"
#include "platform/core/Errors.h"
#include "platform/core/Event.h"

namespace game {

class ServicesHub;

class GameStateMachine {
public:
    // Creates the five states, resolving what they need from the registry.
    explicit GameStateMachine(ServicesHub& services);
    ~GameStateMachine();

    template <class T>
    void EnterState() {
        T& state = ChangeTo<T>();
        state.Enter();
    }
    template <class T, class P>
    void EnterState(P parameter) {
        T& state = ChangeTo<T>();
        state.Enter(parameter);
    }

    IExitableState* CurrentState() const { return _current; }
    template <class T>
    bool IsIn() const {
        return _current && dynamic_cast<T*>(_current) != nullptr;
    }

    // Raised with the state's short name each time a state becomes current (for the event
    // stream of headless runs and for tools; the panels use the states' own events).
    static platform::Event<const std::string&>& OnStateEntered();

private:
    template <class T>
    T& ChangeTo() {
        if (_current)
            _current->Exit();
        T* next = nullptr;
        for (auto& s : _states) {
            if (auto* t = dynamic_cast<T*>(s.get()))
                next = t;
        }
        if (!next)
            throw platform::KeyNotFoundError("no state of type " + FullTypeName<T>());
        _current = next;
        Announce(FullTypeName<T>());
        return *next;
    }
    static void Announce(const std::string& fullName);

    std::vector<std::unique_ptr<IExitableState>> _states;
    IExitableState* _current = nullptr;
};

}  // namespace game
