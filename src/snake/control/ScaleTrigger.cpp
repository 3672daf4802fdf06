#include "snake/control/ScaleTrigger.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string>

#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "snake/body/SnakeLevel.h"

namespace game {
namespace {

// The field that makes a trigger unusable and why, or null when it is usable.
const char* AuthoredProblem(TriggerType type, int operand, std::string& what) {
    switch (type) {
        case TriggerType::Add:
        case TriggerType::Subtract:
        case TriggerType::Multiply:
            return nullptr;
        case TriggerType::Divide:
            if (operand != 0)
                return nullptr;
            what = "a Divide trigger cannot divide by 0";
            return "_level";
        case TriggerType::None:
            break;
    }
    what = fmt::format(
        "the operation must be Add, Subtract, Multiply or Divide (got {}); without one the "
        "gate has no label and no change of level",
        static_cast<int>(type) == 0 ? std::string("None") : std::to_string(static_cast<int>(type)));
    return "_type";
}

int RawChange(TriggerType type, int n, int c) {
    switch (type) {
        case TriggerType::Add:
            return n;
        case TriggerType::Subtract:
            return platform::SaturatingSub(0, n);
        case TriggerType::Multiply:
            return platform::SaturatingMul(c, platform::SaturatingSub(n, 1));
        case TriggerType::Divide:
            // Truncates toward zero, as the gate's arithmetic does.
            return platform::SaturatingSub(platform::SaturatingDiv(c, n), c);
        case TriggerType::None:
            break;
    }
    return 0;  // unreachable: the operation was checked first
}

}  // namespace

ScaleTrigger::ScaleTrigger(const ScaleTrigger& other)
    : platform::ComponentT<ScaleTrigger>(other),
      ISnakeLevelTrigger(other),
      _level(other._level),
      _type(other._type),
      _isGateTrigger(other._isGateTrigger) {}

void ScaleTrigger::Reflect(platform::FieldVisitor& v) {
    v("_level", _level);
    v("_type", _type);
    v("_isGateTrigger", _isGateTrigger);
    // Reported while the prefab (or a level's override of it) is read, where the message can
    // name the file; once all three fields are visited the values are the final ones.
    if (auto* reader = dynamic_cast<platform::JsonReader*>(&v)) {
        std::string what;
        if (const char* field = AuthoredProblem(_type, _level, what))
            reader->Fail(field, what);
    }
}

void ScaleTrigger::CheckAuthored() const {
    std::string what;
    const char* field = AuthoredProblem(_type, _level, what);
    if (!field)
        return;
    const platform::DataLocation where{{}, node() ? GetNode().Path() : std::string(), kTypeName};
    throw platform::DataError(where.Describe(fmt::format("field \"{}\": {}", field, what)));
}

bool ScaleTrigger::IsAuthoredValid() const {
    std::string what;
    return AuthoredProblem(_type, _level, what) == nullptr;
}

void ScaleTrigger::Awake() {
    CheckAuthored();
    if (ServicesHub::Container)
        _coroutineRunner = &ServicesHub::Container->Resolve<ICoroutineRunnerService>();
}

void ScaleTrigger::OnDisable() {
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

void ScaleTrigger::Init(SnakeLevel& level) {
    if (_isUsed)
        return;
    CheckAuthored();
    _snakeLevel = &level;
    const int c = level.CurrentSnakeLevel();
    int change = RawChange(_type, _level, c);
    // A negative gate never leaves a snake below level 1, but always kills one at level 1.
    if (_isGateTrigger && IsNegateGates()) {
        if (c == 1) {
            change = -1;
        } else if (platform::SaturatingAdd(c, change) <= 0) {
            change = 1 - c;
        }
    }
    _level = change;
}

void ScaleTrigger::SetMinValue(int value) {
    if (_level < value)
        _level = value;
}

void ScaleTrigger::Execute(bool isDelayed, bool putToQueue) {
    if (_isUsed)
        return;
    if (!_snakeLevel)
        throw platform::InvalidOperationError("ScaleTrigger: Execute before Init bound a snake");
    if (isDelayed && !_coroutineRunner) {
        if (!ServicesHub::Container)
            throw platform::NullReferenceError(
                "ScaleTrigger: no routine runner for a delayed "
                "change (the service registry does not exist)");
        _coroutineRunner = &ServicesHub::Container->Resolve<ICoroutineRunnerService>();
    }
    _isUsed = true;
    if (!isDelayed) {
        // The level changes at once; the body follows at the model's grow or reduction speed.
        _snakeLevel->ChangeSnakeLevel(true, _level, putToQueue);
        return;
    }
    // The steps act on the snake's level, which may go before they end.
    _coroutineRunner->StartCoroutine(DelayedChange(_snakeLevel, _level, putToQueue),
                                     _snakeLevel->RoutineLifetime());
}

platform::Routine ScaleTrigger::DelayedChange(SnakeLevel* level, int amount, bool putToQueue) {
    const int step = amount < 0 ? -1 : 1;
    const int steps = std::abs(amount);
    for (int i = 0; i < steps; ++i) {
        level->ChangeSnakeLevel(true, step, putToQueue);
        co_await platform::WaitSeconds{kDelayedStepSeconds};
    }
}

}  // namespace game
