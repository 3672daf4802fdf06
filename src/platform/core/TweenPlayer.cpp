/*
 * Moves records along their timelines, writing interpolated values through their accessors and
 * running their callbacks. Advance plays forward and fires events, while Seek places a record in
 * either direction without them. Both split into a value path and a sequence path, and sequences
 * call back into them for their children, so nesting recurses. A value tween needs Begin, which
 * captures its start and end, before ApplyValue writes anything for it. Since user code can run at
 * many steps, methods compare the record's epoch with a copy taken beforehand and back out when it
 * has changed.
 */
#include "platform/core/TweenPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform::tween_detail {

namespace {

// Marks a callback slot as running while its function runs, so that the function cannot be
// replaced (and destroyed) under itself.
class RunningMark {
public:
    // Remembers whether the bit was already set, so that a nested run of the same callback leaves
    // it set for the outer one.
    RunningMark(TweenRecord& r, std::uint8_t bit) : _r(r), _bit(bit), _was((r.running & bit) != 0) {
        _r.running = static_cast<std::uint8_t>(_r.running | _bit);
    }
    ~RunningMark() {
        if (!_was)
            _r.running = static_cast<std::uint8_t>(_r.running & ~_bit);
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    TweenRecord& _r;
    std::uint8_t _bit;
    bool _was;
};

vec4 Interpolate(ValueType type, const vec4& a, const vec4& b, float p) {
    if (type == ValueType::Quat)
        return Pack(glm::slerp(Unpack<quat>(a), Unpack<quat>(b), p));
    return a + (b - a) * p;
}

vec4 Combine(ValueType type, const vec4& start, const vec4& by) {
    if (type == ValueType::Quat)
        return Pack(Unpack<quat>(start) * Unpack<quat>(by));
    return start + by;
}

// delta^times for a rotation, through its axis and angle (exact for whole turns counts).
quat RotationPower(const quat& delta, int times) {
    const float angle = glm::angle(delta);
    // Near zero the axis has no meaningful direction, so the result is the identity. Written as a
    // negation, the test catches a NaN angle too.
    if (!(angle > 1e-7f))
        return quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(delta));
}

vec4 ReadValue(TweenRecord& r) {
    return std::visit(
        [](auto& access) -> vec4 {
            using A = std::decay_t<decltype(access)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return vec4(0.0f);
            } else {
                return Pack(access.get());
            }
        },
        r.access);
}

void WriteValue(TweenRecord& r, const vec4& v) {
    std::visit(
        [&v](auto& access) {
            using A = std::decay_t<decltype(access)>;
            if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = std::decay_t<decltype(access.get())>;
                access.set(Unpack<T>(v));
            }
        },
        r.access);
}

// The epsilon counts a loop as done slightly early: 1.999995 s of one-second loops gives 2, not 1.
// AdvanceValue and SeekValue clamp the slightly negative remainder this leaves.
int FloorLoops(double elapsed, double duration) {
    return static_cast<int>(std::floor((elapsed + kTimeEpsilon) / duration));
}

}  // namespace

bool TweenPlayer::Fire(TweenRecord& r, CallbackSlot slot) {
    std::function<void()>& fn = r.callbacks[slot];
    if (!fn)
        return true;
    const std::uint32_t epoch = r.epoch;
    RunningMark mark(r, static_cast<std::uint8_t>(1u << slot));
    fn();
    return r.epoch == epoch;
}

// ResetPlayback leaves captured set, so a replay starts from the same value instead of wherever
// the last run ended. A relative end of 5 on a start of 3 gives 8.
void TweenPlayer::Capture(TweenRecord& r) {
    if (r.kind != RecordKind::Value || r.captured)
        return;
    const vec4 start = r.hasFrom ? r.fromSetting : ReadValue(r);
    r.startValue = start;
    r.endValue = r.relative ? Combine(r.valueType, start, r.endSetting) : r.endSetting;
    r.captured = true;
}

bool TweenPlayer::Begin(TweenRecord& r) {
    const std::uint32_t epoch = r.epoch;
    r.started = true;
    Capture(r);
    if (r.epoch != epoch)
        return false;
    if (!Fire(r, kOnStart))
        return false;
    if (r.kind == RecordKind::Call && !Fire(r, kCall))
        return false;
    return true;
}

bool TweenPlayer::ApplyValue(TweenRecord& r, int loop, double normalized) {
    // A value tween that has not begun has no start or end to blend, so placing it counts as
    // success and leaves the property untouched.
    if (r.kind != RecordKind::Value || !r.captured)
        return true;
    double n = normalized;
    // Time is mirrored before easing, so the way back retraces the same curve: a quarter into loop
    // 1 evaluates it at 0.75.
    if (r.loopType == LoopType::Yoyo && (loop & 1) != 0)
        n = 1.0 - n;
    const float t = static_cast<float>(n);
    const float p = r.useCurve ? r.curve.Evaluate(t) : EvaluateEase(r.ease, t);

    vec4 a = r.startValue;
    vec4 b = r.endValue;
    // Both ends shift by the distance covered so far: from 0 to 10, loop 2 runs from 20 to 30.
    // Rotations apply the repeated start-to-end turn on the left, so that loop 1 starts where loop
    // 0 ended.
    if (r.loopType == LoopType::Incremental && loop > 0) {
        if (r.valueType == ValueType::Quat) {
            const quat s = Unpack<quat>(a);
            const quat e = Unpack<quat>(b);
            const quat step = RotationPower(e * glm::inverse(s), loop);
            a = Pack(step * s);
            b = Pack(step * e);
        } else {
            const vec4 shift = (b - a) * static_cast<float>(loop);
            a += shift;
            b += shift;
        }
    }
    const std::uint32_t epoch = r.epoch;
    WriteValue(r, Interpolate(r.valueType, a, b, p));
    return r.epoch == epoch;
}

bool TweenPlayer::Advance(TweenRecord& r, double elapsed, bool finishHere) {
    if (r.kind == RecordKind::Sequence)
        return AdvanceSequence(r, elapsed, finishHere);
    return AdvanceValue(r, elapsed, finishHere);
}

bool TweenPlayer::Seek(TweenRecord& r, double elapsed, bool fireUpdate) {
    if (r.kind == RecordKind::Sequence)
        return SeekSequence(r, elapsed, fireUpdate);
    return SeekValue(r, elapsed, fireUpdate);
}

bool TweenPlayer::AdvanceValue(TweenRecord& r, double elapsed, bool finishHere) {
    const double duration = r.duration;
    const bool endless = r.Endless();
    const double span = finishHere ? elapsed : r.TotalSpan();
    double e = std::max(elapsed, r.elapsed);
    const bool ends = e >= span - kTimeEpsilon;
    if (ends)
        e = std::max(span, r.elapsed);

    const int before = r.completedLoops;
    int after;
    if (duration <= 0.0) {
        // Zero-length loops all finish at once; endless ones one per update, so they never spin.
        after = endless ? before + 1 : r.loops;
    } else if (ends) {
        // Endless records end through finishHere alone, as their span is infinite otherwise.
        // Rounding absorbs a floating-point error that truncation would turn into a lost loop.
        after = endless ? static_cast<int>(std::llround(e / duration)) : r.loops;
    } else {
        after = FloorLoops(e, duration);
    }
    r.elapsed = e;
    r.completedLoops = after;

    if (ends || duration <= 0.0) {
        // after counts finished loops, so the loop whose end is shown is after - 1: a Yoyo tween
        // of 2 loops ends on loop 1, mirrored, back at its start value.
        if (!ApplyValue(r, std::max(after - 1, 0), 1.0))
            return false;
    } else {
        const double local = (e - after * duration) / duration;
        if (!ApplyValue(r, after, std::clamp(local, 0.0, 1.0)))
            return false;
    }
    // A step across several loops writes the value once but reports each loop: going from 0 to
    // 2.25 with a duration of 1 fires twice, with the value already at 0.25 of loop 2.
    for (int i = before; i < after; ++i) {
        if (!Fire(r, kOnStepComplete))
            return false;
    }
    if (!Fire(r, kOnUpdate))
        return false;
    if (ends) {
        r.complete = true;
        if (!Fire(r, kOnComplete))
            return false;
    }
    return true;
}

bool TweenPlayer::SeekValue(TweenRecord& r, double elapsed, bool fireUpdate) {
    const double duration = r.duration;
    const double span = r.TotalSpan();
    // A negative position is "before the start": the start values even for zero-length tweens.
    const bool ends = !r.Endless() && elapsed >= 0.0 && elapsed >= span - kTimeEpsilon;
    const double e = ends ? span : std::max(elapsed, 0.0);
    int loop = 0;
    double local = 0.0;
    if (ends) {
        r.completedLoops = r.loops;
        loop = r.loops - 1;
        local = 1.0;
    } else if (duration > 0.0) {
        loop = FloorLoops(e, duration);
        r.completedLoops = loop;
        local = std::clamp((e - loop * duration) / duration, 0.0, 1.0);
    } else {
        r.completedLoops = 0;
    }
    r.elapsed = e;
    r.complete = ends;
    if (!ApplyValue(r, loop, local))
        return false;
    return !fireUpdate || Fire(r, kOnUpdate);
}

bool TweenPlayer::AdvanceSequence(TweenRecord& seq, double elapsed, bool finishHere) {
    const double length = seq.duration;
    const bool endless = seq.Endless();
    const bool zeroLength = length <= 0.0;
    const double span = finishHere ? elapsed : seq.TotalSpan();
    double e = std::max(elapsed, seq.elapsed);
    const bool ends = e >= span - kTimeEpsilon;
    if (ends)
        e = std::max(span, seq.elapsed);

    // Handles one loop per pass, so a long step still fires what lies between: length 2, 3 loops
    // and elapsed 5 play loops 0 and 1 to their ends, then loop 2 to local 1.
    for (;;) {
        const int loop = seq.completedLoops;
        const bool loopEnds = zeroLength || e >= (loop + 1) * length - kTimeEpsilon;
        const double local = loopEnds ? length : e - loop * length;
        const bool backward = seq.loopType == LoopType::Yoyo && (loop & 1) != 0;
        if (backward) {
            // A backward loop just places the children: their OnUpdate runs, but not their start,
            // step or completion callbacks. With a length of 4, local 1 maps to position 3.
            if (!SeekChildren(seq, length - local, true))
                return false;
        } else {
            if (!PlayForward(seq, local))
                return false;
        }
        if (!loopEnds)
            break;

        seq.completedLoops = loop + 1;
        if (!Fire(seq, kOnStepComplete))
            return false;
        // Leaves before StartNextLoop, which could rewind the children and lose the final values.
        if (finishHere || (!endless && seq.completedLoops >= seq.loops))
            break;
        if (!StartNextLoop(seq))
            return false;
        if (zeroLength && endless)
            break;
    }
    seq.elapsed = e;
    if (!Fire(seq, kOnUpdate))
        return false;
    if (ends) {
        seq.complete = true;
        if (!Fire(seq, kOnComplete))
            return false;
    }
    return true;
}

bool TweenPlayer::PlayForward(TweenRecord& seq, double local) {
    const std::uint32_t epoch = seq.epoch;
    while (seq.cursor < seq.events.size() && seq.events[seq.cursor].time <= local + kTimeEpsilon) {
        const SequenceEvent event = seq.events[seq.cursor];
        // Nested sequences are brought up to this moment first; otherwise their own earlier events
        // would fire after this one.
        if (!CatchUp(seq, event.time, true))
            return false;
        // Moved on before the child's callbacks run, so that an exception from them does not make
        // the event fire again on the next step.
        ++seq.cursor;
        const SequenceChild child = seq.children[event.child];
        TweenRecord& r = At(child.slot);
        if (!event.isEnd) {
            Begin(r);
        } else {
            Advance(r, r.TotalSpan(), false);
        }
        if (seq.epoch != epoch)
            return false;
    }
    seq.local = local;
    return CatchUp(seq, local, false);
}

bool TweenPlayer::CatchUp(TweenRecord& seq, double local, bool sequencesOnly) {
    const std::uint32_t epoch = seq.epoch;
    for (std::size_t i = 0; i < seq.children.size(); ++i) {
        const SequenceChild child = seq.children[i];
        TweenRecord& r = At(child.slot);
        if (!r.started || r.complete)
            continue;
        if (sequencesOnly && r.kind != RecordKind::Sequence)
            continue;
        // A child placed at 1 with a delay of 0.5 stands at 0.5 when the sequence is at 2.
        const double e = local - child.placement - r.delay;
        // Reaching the end is the end event's job, so that it fires in order.
        if (e >= r.TotalSpan() - kTimeEpsilon || e < r.elapsed)
            continue;
        Advance(r, e, false);
        if (seq.epoch != epoch)
            return false;
    }
    return true;
}

bool TweenPlayer::SeekChildren(TweenRecord& seq, double local, bool fireUpdate) {
    const std::uint32_t epoch = seq.epoch;
    const double previous = seq.local;
    seq.local = local;
    const double lo = std::min(previous, local);
    const double hi = std::max(previous, local);
    auto visit = [&](const SequenceEvent& event) {
        if (event.isEnd)
            return true;
        const SequenceChild child = seq.children[event.child];
        TweenRecord& r = At(child.slot);
        const double begin = child.placement;
        const double end = child.placement + child.span;
        // Children whose time range the sweep does not touch keep their values: moving from 3 to 1
        // passes over a child lying at 4 to 5. Calls have no value to place.
        if (end < lo || begin > hi || r.kind == RecordKind::Call)
            return true;
        Seek(r, local - child.placement - r.delay, fireUpdate);
        return seq.epoch == epoch;
    };
    // Moving back, the latest children are positioned first so that the earliest ones, which
    // own the property at the new position, write last; moving forward the other way round.
    if (local < previous) {
        // Moving from 3 to 1, a child on 2 to 4 is first put back to its start, then a child on 0
        // to 2 writes the value that stays.
        for (std::size_t i = seq.events.size(); i-- > 0;) {
            if (!visit(seq.events[i]))
                return false;
        }
    } else {
        for (std::size_t i = 0; i < seq.events.size(); ++i) {
            if (!visit(seq.events[i]))
                return false;
        }
    }
    return true;
}

bool TweenPlayer::SeekSequence(TweenRecord& seq, double elapsed, bool fireUpdate) {
    const double length = seq.duration;
    const double span = seq.TotalSpan();
    const bool ends = !seq.Endless() && elapsed >= 0.0 && elapsed >= span - kTimeEpsilon;
    int loop = 0;
    // A position before the start becomes -1 rather than 0, so that zero-length children at the
    // very start get their start values; SeekValue takes 0 as their end.
    double local = elapsed < 0.0 ? -1.0 : 0.0;
    if (ends) {
        loop = seq.loops - 1;
        local = length;
    } else if (length > 0.0 && elapsed > 0.0) {
        loop = FloorLoops(elapsed, length);
        local = elapsed - loop * length;
    }
    const bool backward = seq.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const double position = backward && local >= 0.0 ? length - local : local;
    if (!SeekChildren(seq, position, fireUpdate))
        return false;

    seq.elapsed = ends ? span : std::max(elapsed, 0.0);
    seq.completedLoops = ends ? seq.loops : loop;
    seq.complete = ends;
    seq.cursor = 0;
    // Events up to the position count as passed without firing, so a later PlayForward goes on
    // from there. In a backward loop the whole list counts as passed, because such loops fire none
    // of it.
    if (!backward) {
        while (seq.cursor < seq.events.size() &&
               seq.events[seq.cursor].time <= position + kTimeEpsilon) {
            ++seq.cursor;
        }
    } else {
        seq.cursor = seq.events.size();
    }
    return !fireUpdate || Fire(seq, kOnUpdate);
}

bool TweenPlayer::StartNextLoop(TweenRecord& seq) {
    const int next = seq.completedLoops;
    if (seq.loopType == LoopType::Yoyo) {
        if ((next & 1) != 0) {
            // Played backwards next: the children stay at their ends and no events fire.
            seq.cursor = seq.events.size();
            return true;
        }
        // Back at the start after playing backwards: the values are already there.
    } else if (!SeekChildren(seq, -1.0, false)) {
        return false;
    }
    // Comes after the rewind, because seeking sets the children's clocks and flags itself.
    // Clearing started and complete lets CatchUp leave them alone until their start events come
    // round again.
    for (const SequenceChild& child : seq.children)
        ResetPlayback(At(child.slot));
    seq.cursor = 0;
    return true;
}

// Keeps local, because the values are not moved here and the next SeekChildren must sweep from
// where they really stand.
void TweenPlayer::ResetPlayback(TweenRecord& r) {
    r.started = false;
    r.complete = false;
    r.delayElapsed = 0.0;
    r.elapsed = 0.0;
    r.completedLoops = 0;
    if (r.kind == RecordKind::Sequence) {
        r.cursor = 0;
        for (const SequenceChild& child : r.children)
            ResetPlayback(At(child.slot));
    }
}

}  // namespace platform::tween_detail
