/*
 * Holds a snake's level and pushes changes out to whatever depends on it. The clamped level is
 * stored first, because the refresh steps read it back, and the events come last: OnLevelChanged,
 * then, except in Initialize, OnSnakeDied at level 0. The model must get its width before the
 * plate is refreshed, since the plate takes its offset and scale from the model.
 */
#include "snake/body/SnakeLevel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "snake/body/SnakeModel.h"

namespace game {

// The config and model are kept by reference and must outlive this object. The search stops at the
// first child that yields a plate.
SnakeLevel::SnakeLevel(const SnakeConfig& config, SnakeModel& model, ISnakeHeadScaler* view,
                       platform::Node& snake)
    : _view(view), _config(config), _model(model) {
    for (std::size_t i = 0; i < snake.ChildCount() && _levelPlaneController == nullptr; ++i) {
        _levelPlaneController = snake.Child(i)->GetComponentInChildren<ISnakeLevelPlane>(true);
    }
    _scaleTrigger = snake.GetComponent<ISnakeLevelTrigger>();
}

void SnakeLevel::Initialize(int defaultLevel) {
    _currentSnakeLevel = std::max(defaultLevel, 0);
    RefreshWidth(true);
    // The whole level counts as the amount added: level 3 at 10 nodes per level adds 30 nodes, so
    // a second call would add them again.
    RefreshLength(false, _currentSnakeLevel, false);
    RefreshLevelPlane();
    RefreshScaleTrigger();
    OnLevelChanged.Invoke(_currentSnakeLevel);
}

void SnakeLevel::ChangeSnakeLevel(bool isDelayed, int amount, bool putToQueue) {
    if (amount == 0)
        return;
    _currentSnakeLevel = std::max(platform::SaturatingAdd(_currentSnakeLevel, amount), 0);
    RefreshLength(isDelayed, amount, putToQueue);
    RefreshWidth(false);
    RefreshScaleTrigger();
    RefreshLevelPlane();
    OnLevelChanged.Invoke(_currentSnakeLevel);
    if (_currentSnakeLevel == 0)
        OnSnakeDied.Invoke();
}

void SnakeLevel::ChangeSnakeLevel(int level) {
    if (level == _currentSnakeLevel)
        return;
    _currentSnakeLevel = std::max(level, 0);
    RefreshWidth(false);
    RefreshScaleTrigger();
    RefreshLevelPlane();
    OnLevelChanged.Invoke(_currentSnakeLevel);
    if (_currentSnakeLevel == 0)
        OnSnakeDied.Invoke();
}

void SnakeLevel::SetLevelPlaneActive(bool isActive) {
    if (_levelPlaneController == nullptr)
        return;
    platform::Node& plane = _levelPlaneController->PlaneNode();
    if (plane.ActiveSelf() != isActive)
        plane.SetActive(isActive);
}

void SnakeLevel::RefreshWidth(bool force) {
    const float w = _config.GetSnakeWidth(_currentSnakeLevel);
    if (_view != nullptr)
        _view->SetHeadScale(w, force);
    _model.SetNodeScaleMultiplier(w);
}

void SnakeLevel::RefreshLength(bool isDelayed, int addedLevel, bool putToQueue) {
    const int npl = _config.LengthForOneLevel();
    const int target = platform::SaturatingMul(npl, _currentSnakeLevel);
    const int c = platform::SaturatingMul(addedLevel, npl);
    if (c > 0) {
        _model.AddNodes(isDelayed, c, putToQueue);
        return;
    }
    // Here c is zero or negative and d is the nodes to remove: losing 2 levels of 10 nodes gives c
    // = -20, d = 20. With a cap of 100, dropping from level 13 to 12 compares 120 - 10 = 110
    // against it, so nothing is removed.
    int d = platform::SaturatingSub(0, c);
    // A snake held at the node cap keeps its length.
    if (platform::SaturatingSub(target, d) >= _config.MaxNodesCount())
        d = 0;
    // Level 1 never shrinks below the base body plus one level; a shorter snake (after a cut)
    // gets a negative count, which the gradual path turns into growth.
    if (_currentSnakeLevel == 1) {
        // With 35 nodes, a base of 10 and 10 per level, at most 35 - 10 - 10 = 15 may go, even
        // when 20 were asked for.
        d = platform::Clamp(d, 0, _model.NodesCount() - _config.InitNodesCount() - npl);
    }
    _model.RemoveNodes(isDelayed, d);
}

void SnakeLevel::RefreshLevelPlane() {
    if (_levelPlaneController == nullptr)
        return;
    _levelPlaneController->RefreshSnakeLevel(false, _currentSnakeLevel);
    _levelPlaneController->RefreshSnakePlaneOffset(_model.NodeScaleMultiplier());
    _levelPlaneController->RefreshSnakePlaneScale(_model.NodeScaleMultiplier());
}

void SnakeLevel::RefreshScaleTrigger() {
    if (_scaleTrigger != nullptr)
        _scaleTrigger->RefreshLevel(_currentSnakeLevel);
}

}  // namespace game
