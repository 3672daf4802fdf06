#pragma once
// Handles to tweens, sequences and delayed calls. A handle is a small value (the manager, the
// pooled slot and the generation it was issued for); once its tween has died — completed,
// killed, or its manager destroyed — every call on it is a no-op and every query answers as
// for an inactive tween. Setters chain: mgr.To(...).SetEase(Ease::OutBack).SetDelay(0.2f).
//
// A tween added to a sequence belongs to it: its options that move it in time (delay, loops)
// and its playback controls (pause, play, restart, complete, kill) then throw
// InvalidOperationError; control the sequence instead.
#include <cstdint>
#include <functional>

#include "platform/core/Curve.h"
#include "platform/core/Ease.h"
#include "platform/core/MathHelper.h"

namespace platform {

class TweenManager;

enum class LoopType {
    Restart,      // every loop plays from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the last one ended (sequences: as Restart)
};

// Opaque identity of one tween record.
struct TweenRef {
    TweenManager* manager = nullptr;
    std::uint32_t managerSerial = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const TweenRef&) const = default;
};

template <class Derived>
class TweenHandleBase {
public:
    TweenHandleBase() = default;
    explicit TweenHandleBase(const TweenRef& ref) : _ref(ref) {}

    // Seconds before the first loop starts (not repeated between loops); >= 0.
    Derived SetDelay(float seconds) const;
    // loops >= 1, or -1 for endless. A tween in a sequence cannot loop endlessly.
    Derived SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Real time instead of scaled time (menus that run while the game is paused).
    Derived SetUpdate(bool unscaledTime) const;
    // Groups the tween for TweenManager::KillAll / IsTweening; usually the animated object.
    Derived SetTarget(const void* tag) const;
    // By default a tween dies when it completes; with false it stays, completed, for Restart.
    Derived SetAutoKill(bool autoKill) const;

    // OnStart: when a play-through begins, after the delay (again after Restart, and on each
    // forward loop of an enclosing sequence). OnStepComplete: each finished loop. OnUpdate:
    // once per update, after values are applied and loops counted. OnComplete: at the end.
    // OnKill: when the tween dies, also after completing. A callback may not replace itself
    // while it runs (InvalidOperationError).
    Derived OnStart(std::function<void()> fn) const;
    Derived OnUpdate(std::function<void()> fn) const;
    Derived OnStepComplete(std::function<void()> fn) const;
    Derived OnComplete(std::function<void()> fn) const;
    Derived OnKill(std::function<void()> fn) const;

    Derived Pause() const;
    Derived Play() const;
    // Back to the start values (captured on the first start), delay included, and plays.
    void Restart() const;
    // Jumps to the end as in one update: values at their ends, the callbacks on the way fire.
    // An endless tween finishes its current loop and completes.
    void Complete() const;
    void Kill(bool complete = false) const;

    bool IsActive() const;
    // Active, not paused and not yet complete (the delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, delay excluded; without loops: the position in the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop's length, or all loops' (infinity when endless); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    const void* Target() const;

    const TweenRef& Ref() const { return _ref; }
    bool operator==(const TweenHandleBase&) const = default;

protected:
    Derived Self() const { return Derived(_ref); }

    TweenRef _ref;
};

// A value tween or a delayed call; a sequence converts to it to be nested in another.
class TweenHandle : public TweenHandleBase<TweenHandle> {
public:
    using TweenHandleBase::TweenHandleBase;

    // Value tweens only (InvalidOperationError otherwise). The default ease is OutQuad.
    TweenHandle SetEase(Ease ease) const;
    // Progress from normalised time 0..1; may leave 0..1 to overshoot.
    TweenHandle SetEase(const Curve& curve) const;
    // The end value becomes start + end (rotations: start * end).
    TweenHandle SetRelative(bool relative = true) const;
    // Starts from this value instead of reading the getter when the tween starts. The type
    // must be the tween's value type (std::invalid_argument otherwise).
    TweenHandle SetFrom(float value) const;
    TweenHandle SetFrom(const vec2& value) const;
    TweenHandle SetFrom(const vec3& value) const;
    TweenHandle SetFrom(const vec4& value) const;
    TweenHandle SetFrom(const quat& value) const;
};

extern template class TweenHandleBase<TweenHandle>;

}  // namespace platform
