/*
 * Implements the chainable calls on tween handles. Each call resolves the handle anew; on a dead
 * one, setters and controls change nothing and queries return false, zero or null. Options are
 * written straight into the record, while Restart, Complete and Kill go through the manager, which
 * catches what user code throws. Calls that would alter the timing of a tween inside a sequence
 * are refused, because the sequence drives it.
 */
#include "platform/core/TweenHandle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Sequence.h"
#include "platform/core/Tween.h"

namespace platform {

using tween_detail::CallbackSlot;
using tween_detail::kNoSlot;
using tween_detail::RecordKind;
using tween_detail::TweenRecord;
using tween_detail::ValueType;

namespace {

void RequireOwnTimeline(const TweenRecord& r, const char* operation) {
    if (r.parent != kNoSlot) {
        throw InvalidOperationError(fmt::format(
            "{}: the tween belongs to a sequence; control the sequence instead", operation));
    }
}

void RequireValueTween(const TweenRecord& r, const char* operation) {
    if (r.kind != RecordKind::Value) {
        throw InvalidOperationError(
            fmt::format("{}: only value tweens have this option", operation));
    }
}

// Assigning to a std::function destroys the callable it holds, which must not happen while that
// callable is on the stack. The running mask has one bit per slot, so slot 2 is tested with 4, and
// a callback may still replace the others.
void SetCallback(TweenRecord* r, CallbackSlot slot, std::function<void()> fn) {
    if (r == nullptr)
        return;
    if ((r->running & (1u << slot)) != 0) {
        throw InvalidOperationError("tween: a callback cannot replace itself while it runs");
    }
    r->callbacks[slot] = std::move(fn);
}

template <class T>
void SetFromValue(TweenRecord* r, const T& value) {
    if (r == nullptr)
        return;
    RequireValueTween(*r, "SetFrom");
    // Values of every type are packed into the same stored form, so a mismatch could not be
    // noticed later: a vec4 would pass for a quat.
    if (r->valueType != tween_detail::ValueTypeOf<T>()) {
        throw std::invalid_argument("SetFrom: the value's type is not the tween's value type");
    }
    r->fromSetting = tween_detail::Pack(value);
    r->hasFrom = true;
}

}  // namespace

template <class D>
D TweenHandleBase<D>::SetDelay(float seconds) const {
    // The negated comparison refuses NaN along with negative numbers. This check comes before the
    // handle is resolved, so a bad delay throws even on a dead tween.
    if (!(seconds >= 0.0f) || std::isinf(seconds)) {
        throw std::invalid_argument(
            fmt::format("SetDelay: the delay must be a finite number >= 0, got {}", seconds));
    }
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "SetDelay");
        // Tick compares the delay only while the tween has not started, so a change after that
        // does not hold up a running tween.
        r->delay = seconds;
    }
    return Self();
}

template <class D>
D TweenHandleBase<D>::SetLoops(int loops, LoopType type) const {
    if (loops == 0 || loops < -1) {
        throw std::invalid_argument(
            fmt::format("SetLoops: loops must be -1 (endless) or at least 1, got {}", loops));
    }
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "SetLoops");
        r->loops = loops;
        r->loopType = type;
    }
    return Self();
}

template <class D>
D TweenHandleBase<D>::SetUpdate(bool unscaledTime) const {
    // Accepted on a child of a sequence too, but Tick chooses the clock from the top-level record.
    if (TweenRecord* r = TweenManager::Resolve(_ref))
        r->unscaled = unscaledTime;
    return Self();
}

template <class D>
D TweenHandleBase<D>::SetTarget(const void* tag) const {
    // KillAll and IsTweening only compare this address. It may be set on a child, since their
    // search goes down into sequences.
    if (TweenRecord* r = TweenManager::Resolve(_ref))
        r->target = tag;
    return Self();
}

template <class D>
D TweenHandleBase<D>::SetAutoKill(bool autoKill) const {
    if (TweenRecord* r = TweenManager::Resolve(_ref))
        r->autoKill = autoKill;
    return Self();
}

template <class D>
D TweenHandleBase<D>::OnStart(std::function<void()> fn) const {
    SetCallback(TweenManager::Resolve(_ref), tween_detail::kOnStart, std::move(fn));
    return Self();
}

template <class D>
D TweenHandleBase<D>::OnUpdate(std::function<void()> fn) const {
    SetCallback(TweenManager::Resolve(_ref), tween_detail::kOnUpdate, std::move(fn));
    return Self();
}

template <class D>
D TweenHandleBase<D>::OnStepComplete(std::function<void()> fn) const {
    SetCallback(TweenManager::Resolve(_ref), tween_detail::kOnStepComplete, std::move(fn));
    return Self();
}

template <class D>
D TweenHandleBase<D>::OnComplete(std::function<void()> fn) const {
    SetCallback(TweenManager::Resolve(_ref), tween_detail::kOnComplete, std::move(fn));
    return Self();
}

template <class D>
D TweenHandleBase<D>::OnKill(std::function<void()> fn) const {
    SetCallback(TweenManager::Resolve(_ref), tween_detail::kOnKill, std::move(fn));
    return Self();
}

template <class D>
D TweenHandleBase<D>::Pause() const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "Pause");
        r->paused = true;
    }
    return Self();
}

template <class D>
D TweenHandleBase<D>::Play() const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "Play");
        r->paused = false;
    }
    return Self();
}

template <class D>
void TweenHandleBase<D>::Restart() const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        // This error reaches the caller, unlike exceptions from user code during the restart,
        // which the manager logs before killing the tween.
        RequireOwnTimeline(*r, "Restart");
        _ref.manager->RestartOperation(_ref.index);
    }
}

template <class D>
void TweenHandleBase<D>::Complete() const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "Complete");
        _ref.manager->CompleteOperation(_ref.index);
    }
}

template <class D>
void TweenHandleBase<D>::Kill(bool complete) const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireOwnTimeline(*r, "Kill");
        // The manager gets the slot number and opens its BusyScope before touching the record, so
        // the record outlives its own OnKill even when this call comes from a callback.
        _ref.manager->KillOperation(_ref.index, complete);
    }
}

template <class D>
bool TweenHandleBase<D>::IsActive() const {
    return TweenManager::Resolve(_ref) != nullptr;
}

// A top-level tween still waiting out its delay counts as playing. A child does so only once it
// has started, and its pause state is read from the outermost sequence because it cannot be paused
// alone.
template <class D>
bool TweenHandleBase<D>::IsPlaying() const {
    TweenRecord* r = TweenManager::Resolve(_ref);
    if (r == nullptr || r->complete)
        return false;
    if (r->parent == kNoSlot)
        return !r->paused;
    const TweenRecord& root = _ref.manager->RootOf(*r);
    return r->started && !root.paused && !root.complete;
}

template <class D>
bool TweenHandleBase<D>::IsComplete() const {
    const TweenRecord* r = TweenManager::Resolve(_ref);
    return r != nullptr && r->complete;
}

template <class D>
float TweenHandleBase<D>::Elapsed(bool includeLoops) const {
    const TweenRecord* r = TweenManager::Resolve(_ref);
    if (r == nullptr)
        return 0.0f;
    if (includeLoops)
        return static_cast<float>(r->elapsed);
    // Without this case a finished tween would read 0: with a duration of 2 and 3 loops all
    // counted, 6 - 3 * 2 leaves nothing.
    if (r->complete)
        return static_cast<float>(r->duration);
    // Gives the time inside the current loop: elapsed 5 with 2 loops of 2 seconds done is 1. The
    // lower bound absorbs rounding just below a loop's edge.
    return static_cast<float>(std::max(0.0, r->elapsed - r->completedLoops * r->duration));
}

template <class D>
float TweenHandleBase<D>::Duration(bool includeLoops) const {
    const TweenRecord* r = TweenManager::Resolve(_ref);
    if (r == nullptr)
        return 0.0f;
    if (!includeLoops)
        return static_cast<float>(r->duration);
    // Answered before TotalSpan is asked, as an endless tween has no finite total.
    if (r->Endless())
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->TotalSpan());
}

template <class D>
int TweenHandleBase<D>::CompletedLoops() const {
    const TweenRecord* r = TweenManager::Resolve(_ref);
    return r != nullptr ? r->completedLoops : 0;
}

template <class D>
const void* TweenHandleBase<D>::Target() const {
    const TweenRecord* r = TweenManager::Resolve(_ref);
    return r != nullptr ? r->target : nullptr;
}

// The template bodies live in this source file, so other files can link only against the handle
// types instantiated here. A new kind of handle needs its own line.
template class TweenHandleBase<TweenHandle>;
template class TweenHandleBase<Sequence>;

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireValueTween(*r, "SetEase");
        r->ease = ease;
        // The last SetEase wins: this drops an earlier curve, and the curve overload sets the flag
        // again without clearing the stored ease.
        r->useCurve = false;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const Curve& curve) const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireValueTween(*r, "SetEase");
        r->curve = curve;
        r->useCurve = true;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (TweenRecord* r = TweenManager::Resolve(_ref)) {
        RequireValueTween(*r, "SetRelative");
        r->relative = relative;
    }
    return *this;
}

// The overloads only store the start value and do not call the setter. Each must match the tween's
// type exactly, so a float is refused on a vec2 tween.
TweenHandle TweenHandle::SetFrom(float value) const {
    SetFromValue(TweenManager::Resolve(_ref), value);
    return *this;
}
TweenHandle TweenHandle::SetFrom(const vec2& value) const {
    SetFromValue(TweenManager::Resolve(_ref), value);
    return *this;
}
TweenHandle TweenHandle::SetFrom(const vec3& value) const {
    SetFromValue(TweenManager::Resolve(_ref), value);
    return *this;
}
TweenHandle TweenHandle::SetFrom(const vec4& value) const {
    SetFromValue(TweenManager::Resolve(_ref), value);
    return *this;
}
TweenHandle TweenHandle::SetFrom(const quat& value) const {
    SetFromValue(TweenManager::Resolve(_ref), value);
    return *this;
}

}  // namespace platform
