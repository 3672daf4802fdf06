#pragma once
// The arithmetic of a gate, applied once to a snake's level. On a track gate `_level` is the
// number written on the gate; on an enemy snake the snake's own SnakeLevel keeps it equal to
// that snake's level, so whoever eats the enemy gains it. Init turns the operand into the
// change of level for the bound snake; Execute applies that change, at most once in the
// trigger's life.
//
// A `None` operation or a divisor of 0 is bad data: it fails when the component is read from a
// prefab (file, node, field), again when it wakes, and at the latest when Init is called.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "snake/body/ISnakeLevelTrigger.h"

namespace game {

class ICoroutineRunnerService;
class SnakeLevel;

// A gate's operation; shared with the snake's sensors.
enum class TriggerType : int {
    None = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Divide = 4,
};

class ScaleTrigger : public platform::ComponentT<ScaleTrigger>, public ISnakeLevelTrigger {
public:
    static constexpr const char* kTypeName = "ScaleTrigger";
    // Seconds between two one-level steps of a delayed execution.
    static constexpr float kDelayedStepSeconds = 0.05f;

    ScaleTrigger() = default;
    // A copy has the authored fields only: unbound and unused.
    ScaleTrigger(const ScaleTrigger& other);

    int _level = 1;
    TriggerType _type = TriggerType::None;
    bool _isGateTrigger = false;

    int LevelToAdd() const { return _level; }
    TriggerType Type() const { return _type; }
    bool IsNegateGates() const {
        return _type == TriggerType::Subtract || _type == TriggerType::Divide;
    }
    bool IsUsed() const { return _isUsed; }

    // Binds the snake and replaces the operand by the change of its level. Does nothing once
    // the trigger is used: its one change is spent, and the operand is gone.
    void Init(SnakeLevel& level);
    void SetMinValue(int value);
    // Applies the change once. isDelayed spreads it over one-level steps on the game's routine
    // runner instead of one change.
    void Execute(bool isDelayed, bool putToQueue);
    void RefreshLevel(int level) override { _level = level; }
    // Throws the DataError for unusable authored values (None, a divisor of 0), naming the
    // node and the field.
    void CheckAuthored() const;
    bool IsAuthoredValid() const;

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    // Stops every tween whose target is this component.
    void OnDisable() override;

private:
    // The steps may outlive the trigger (it goes with its level object), so they touch only
    // the snake's level.
    static platform::Routine DelayedChange(SnakeLevel* level, int amount, bool putToQueue);

    ICoroutineRunnerService* _coroutineRunner = nullptr;
    SnakeLevel* _snakeLevel = nullptr;
    bool _isUsed = false;
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::TriggerType> {
    static constexpr const char* names[] = {"None", "Add", "Subtract", "Multiply", "Divide"};
};
}  // namespace platform
