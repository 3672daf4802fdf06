#pragma once
// A sequence: tweens, callbacks and intervals laid out on one timeline, played as one tween
// (loops, delay, callbacks, kill and complete as for any tween). Build it before it first
// plays; changing a sequence that has started, or that is itself nested, throws
// InvalidOperationError.
//
// Events that fall in the same update — a child starting (after its delay) or completing, a
// callback — fire in time order, and at equal times in the order they were added. Played
// backwards (a Yoyo loop), children rewind their values but no start, complete or callback
// events fire. Completing a sequence plays every remaining event in order.
#include <cstdint>
#include <functional>

#include "platform/core/TweenHandle.h"

namespace platform::tween_detail {
struct TweenRecord;
}

namespace platform {

class Sequence : public TweenHandleBase<Sequence> {
public:
    using TweenHandleBase::TweenHandleBase;

    // At the end of the timeline so far (after intervals and inserts that reach further).
    Sequence Append(const TweenHandle& tween) const;
    // Starting with the previously appended, joined or inserted tween.
    Sequence Join(const TweenHandle& tween) const;
    // At `time` seconds from the start of the timeline.
    Sequence Insert(float time, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything added so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;

    // Implicit, so that a sequence nests in another one like any tween.
    operator TweenHandle() const { return TweenHandle(_ref); }

private:
    // The sequence's record when it may still be changed; throws when it has started or is
    // nested; null when it is dead (changes are then no-ops).
    tween_detail::TweenRecord* Editable(const char* operation) const;
    void AddTween(const char* operation, const TweenHandle& tween, double placement) const;
    void AddCallback(const char* operation, double time, std::function<void()> fn) const;
    void Place(tween_detail::TweenRecord& seq, std::uint32_t child, double placement,
               bool isTween) const;
};

extern template class TweenHandleBase<Sequence>;

}  // namespace platform
