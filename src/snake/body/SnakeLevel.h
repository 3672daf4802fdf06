#pragma once
// A snake's size as one integer. Each level is worth LengthForOneLevel nodes on top of the
// base body and WidthForOneLevel of width; the node count is capped, the level is not; level
// 0 is death. Changes go to the model's length and width, the head's scale, the number plate
// and the snake's own level trigger, and are reported through the events.
#include "platform/core/Event.h"
#include "platform/core/Lifetime.h"
#include "snake/body/ISnakeHeadScaler.h"
#include "snake/body/ISnakeLevelPlane.h"
#include "snake/body/ISnakeLevelTrigger.h"
#include "snake/body/SnakeConfig.h"

namespace platform {
class Node;
}

namespace game {

class SnakeModel;

class SnakeLevel {
public:
    // Finds the plate among the root's children and the level trigger on the root itself;
    // either may be missing. view may be null for a snake without a head.
    SnakeLevel(const SnakeConfig& config, SnakeModel& model, ISnakeHeadScaler* view,
               platform::Node& snake);

    // Raised when a change leaves the level at 0.
    platform::Event<> OnSnakeDied;
    // Raised with the new level.
    platform::Event<int> OnLevelChanged;

    int CurrentSnakeLevel() const { return _currentSnakeLevel; }

    // Sets the starting level and grows the body to it at once. No death check.
    void Initialize(int defaultLevel);
    // A relative change, with the matching length change: at once, gradual (isDelayed), or
    // waiting for the next bulge (putToQueue).
    void ChangeSnakeLevel(bool isDelayed, int amount, bool putToQueue);
    // An absolute level; the body is left as it is (the caller has cut it already).
    void ChangeSnakeLevel(int level);
    // Touches the plate only when its state differs.
    void SetLevelPlaneActive(bool isActive);

    ISnakeLevelPlane* LevelPlane() const { return _levelPlaneController; }
    // Routines that change this level step by step end with it.
    const platform::Lifetime& RoutineLifetime() const { return _lifetime; }

private:
    void RefreshWidth(bool force);
    void RefreshLength(bool isDelayed, int addedLevel, bool putToQueue);
    void RefreshLevelPlane();
    void RefreshScaleTrigger();

    ISnakeLevelPlane* _levelPlaneController = nullptr;
    ISnakeHeadScaler* _view;
    const SnakeConfig& _config;
    SnakeModel& _model;
    int _currentSnakeLevel = 0;
    ISnakeLevelTrigger* _scaleTrigger = nullptr;
    platform::Lifetime _lifetime;
};

}  // namespace game
