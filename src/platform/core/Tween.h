#pragma once
// Tweens: values animated over time through a getter and a setter, with an ease or an authored
// curve; sequences of them; delayed calls. One manager per scene, ticked once per frame after
// the routines and before LateUpdate; every tween reads its step from Time (scaled, or real
// time with SetUpdate(true)).
//
//     scene.Tweens().To<vec3>([&] { return node.LocalScale(); },
//                             [&](vec3 s) { node.SetLocalScale(s); }, vec3(1.2f), 0.3f)
//         .SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).SetTarget(&node);
//
// The start value is read from the getter when the tween starts, after its delay. Tweens
// created while the manager ticks (from a callback) first move on the next tick. Callbacks
// may create, kill, complete or restart any tween, their own included; a killed tween is
// never called again (OnKill aside). An exception from a getter, setter or callback is logged
// and kills the top-level tween or sequence it came from; the frame goes on.
//
// Records are pooled: creating a tween reuses a dead one's storage, and running tweens do not
// allocate. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/TweenHandle.h"
#include "platform/core/TweenPlayer.h"
#include "platform/core/TweenRecord.h"

namespace platform {

class TweenManager {
public:
    TweenManager();
    // Drops every tween without calling back: the objects they animate may be gone already.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // T is float, vec2, vec3, vec4 (colours) or quat (slerped); deduced from the value.
    template <class T>
    TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, T endValue,
                   float duration) {
        static_assert(tween_detail::IsTweenable<T>,
                      "tweens animate float, vec2, vec3, vec4 or quat");
        RequireAccessors(static_cast<bool>(getter), static_cast<bool>(setter));
        return CreateValue(tween_detail::Accessor<T>{std::move(getter), std::move(setter)},
                           tween_detail::ValueTypeOf<T>(), tween_detail::Pack(endValue), duration);
    }

    // Sets fromValue at once and tweens back to the value the getter has now.
    template <class T>
    TweenHandle From(std::type_identity_t<std::function<T()>> getter,
                     std::type_identity_t<std::function<void(T)>> setter, T fromValue,
                     float duration) {
        static_assert(tween_detail::IsTweenable<T>,
                      "tweens animate float, vec2, vec3, vec4 or quat");
        RequireAccessors(static_cast<bool>(getter), static_cast<bool>(setter));
        const T current = getter();
        setter(fromValue);
        TweenHandle tween =
            CreateValue(tween_detail::Accessor<T>{std::move(getter), std::move(setter)},
                        tween_detail::ValueTypeOf<T>(), tween_detail::Pack(current), duration);
        return tween.SetFrom(fromValue);
    }

    Sequence CreateSequence();
    // Calls fn once after `delay` seconds; kill it (or KillAll its target) to cancel.
    TweenHandle DelayedCall(float delay, std::function<void()> fn);

    // Moves every top-level tween by this frame's time. Not re-entrant.
    void Tick();

    // Kills every tween, sequence and delayed call with this target, and every sequence that
    // holds a tween with it; completes them first when asked. A null tag matches nothing.
    // Returns how many top-level tweens were killed.
    int KillAll(const void* tag, bool complete = false);
    int KillAll();
    // Whether a live, not yet completed tween (paused ones included) has this target.
    bool IsTweening(const void* tag) const;

    // Live top-level tweens, sequences and delayed calls.
    int ActiveCount() const;
    // Records allocated so far, live or pooled.
    std::size_t PoolSize() const { return _records.size(); }
    // Makes sure at least `records` pooled records wait for new tweens, each with room for a
    // sequence of RESERVED_CHILDREN children and callbacks and an authored curve of
    // RESERVED_CURVE_KEYS keys: tweens started afterwards, up to that many at once, allocate
    // nothing for their records (their accessors and callbacks are the caller's).
    static constexpr std::size_t RESERVED_CHILDREN = 16;
    static constexpr std::size_t RESERVED_CURVE_KEYS = 8;
    void Reserve(std::size_t records);

private:
    using Record = tween_detail::TweenRecord;
    friend class TweenHandleBase<TweenHandle>;
    friend class TweenHandleBase<Sequence>;
    friend class TweenHandle;
    friend class Sequence;
    class BusyScope;

    static void RequireAccessors(bool hasGetter, bool hasSetter);
    // The record behind a handle if it and its manager are still alive.
    static Record* Resolve(const TweenRef& ref);

    TweenHandle CreateValue(tween_detail::AnyAccessor access, tween_detail::ValueType type,
                            const vec4& endValue, float duration);
    std::uint32_t Allocate(tween_detail::RecordKind kind, bool topLevel);
    TweenRef RefOf(std::uint32_t slot) const;
    Record& RootOf(Record& r);
    bool Matches(const Record& r, const void* tag) const;

    void UpdateTopLevel(Record& r, double step);
    // The operations handles call: they catch what user code throws.
    void CompleteOperation(std::uint32_t slot);
    void KillOperation(std::uint32_t slot, bool complete);
    void RestartOperation(std::uint32_t slot);
    // Changes the epochs of a record and its children, so that updates of any of them further
    // up the stack (a callback restarted or completed the sequence they are in) stop.
    void PullAway(Record& r);
    void CompleteRecord(Record& r);
    void KillRecord(Record& r, bool complete);
    // Kills at once (with its children), then fires the OnKill callbacks.
    void KillNow(Record& r);
    void MarkDead(Record& r);
    void FireKilled(Record& r);
    template <class F>
    void Guarded(Record& r, F&& body);
    void ReportFailure(Record& r, const char* what);
    // Releases the records that died once no operation is running any more.
    void Collect();

    std::vector<std::unique_ptr<Record>> _records;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _topLevel;  // in creation order
    std::vector<std::uint32_t> _dead;      // died, not yet released
    tween_detail::TweenPlayer _player{_records};
    int _busy = 0;
    bool _collecting = false;
    std::uint32_t _serial = 0;
};

}  // namespace platform
