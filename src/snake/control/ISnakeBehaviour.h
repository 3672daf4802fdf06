#pragma once
// A one-shot reaction one snake controller applies after a contact: initialised with the
// controller it acts on, told to behave once; what it starts (a movement, an effect, a
// routine) then runs on its own.
namespace game {

class SnakeControllerBase;

class ISnakeBehaviour {
public:
    virtual ~ISnakeBehaviour() = default;
    virtual void Initialize(SnakeControllerBase& controller) = 0;
    virtual void Behave() = 0;
};

}  // namespace game
