#pragma once
// State contracts of the top-level machine.
namespace game {

class IExitableState {
public:
    virtual ~IExitableState() = default;
    virtual void Exit() = 0;
};

class IState : public IExitableState {
public:
    virtual void Enter() = 0;
};

template <class P>
class IParametricState : public IExitableState {
public:
    virtual void Enter(P parameter) = 0;
};

}  // namespace game
