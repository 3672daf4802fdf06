#pragma once
// Internal to the tween module: the pooled record behind every tween, sequence and delayed
// call, and the value arithmetic the tweens share. Values of every type travel as a vec4
// (quaternions as x, y, z, w) so that one record type serves them all.
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Ease.h"
#include "platform/core/MathHelper.h"
#include "platform/core/TweenHandle.h"

namespace platform::tween_detail {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
// Clock positions within this many seconds of a boundary count as on it, so that summed
// frame steps (60 × 1/60 s) end a one-second tween on the sixtieth frame.
inline constexpr double kTimeEpsilon = 1e-5;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class RecordKind : std::uint8_t { Value, Sequence, Call };
enum class ValueType : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Quat };

template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyAccessor = std::variant<std::monostate, Accessor<float>, Accessor<vec2>, Accessor<vec3>,
                                 Accessor<vec4>, Accessor<quat>>;

template <class T>
inline constexpr bool IsTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, vec2> || std::is_same_v<T, vec3> ||
    std::is_same_v<T, vec4> || std::is_same_v<T, quat>;

template <class T>
constexpr ValueType ValueTypeOf() {
    if constexpr (std::is_same_v<T, float>)
        return ValueType::Float;
    if constexpr (std::is_same_v<T, vec2>)
        return ValueType::Vec2;
    if constexpr (std::is_same_v<T, vec3>)
        return ValueType::Vec3;
    if constexpr (std::is_same_v<T, vec4>)
        return ValueType::Vec4;
    if constexpr (std::is_same_v<T, quat>)
        return ValueType::Quat;
    return ValueType::None;
}

inline vec4 Pack(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline vec4 Pack(const vec2& v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
inline vec4 Pack(const vec3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
inline vec4 Pack(const vec4& v) {
    return v;
}
inline vec4 Pack(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}

template <class T>
T Unpack(const vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    if constexpr (std::is_same_v<T, vec2>)
        return vec2(v.x, v.y);
    if constexpr (std::is_same_v<T, vec3>)
        return vec3(v.x, v.y, v.z);
    if constexpr (std::is_same_v<T, vec4>)
        return v;
    if constexpr (std::is_same_v<T, quat>)
        return quat(v.w, v.x, v.y, v.z);
}

// Callback slots; also the bits of TweenRecord::running.
enum CallbackSlot : std::uint8_t {
    kOnStart,
    kOnUpdate,
    kOnStepComplete,
    kOnComplete,
    kOnKill,
    kCall,  // a delayed call's or a sequence callback's function
    kCallbackSlots
};

// A child on a sequence's timeline: its record and where its timeline (its delay included)
// begins and how long it lasts.
struct SequenceChild {
    std::uint32_t slot = kNoSlot;
    double placement = 0.0;
    double span = 0.0;
};

// A child's start (after its delay) or end; kept sorted by time, then child index (the order
// of adding), then start before end.
struct SequenceEvent {
    double time = 0.0;
    std::uint32_t child = 0;
    bool isEnd = false;
};

inline bool EventBefore(const SequenceEvent& a, const SequenceEvent& b) {
    if (a.time != b.time)
        return a.time < b.time;
    if (a.child != b.child)
        return a.child < b.child;
    return !a.isEnd && b.isEnd;
}

struct TweenRecord {
    // Identity. The generation changes when the record dies, so old handles stop matching;
    // the epoch also changes when the record is restarted or completed from outside, which
    // tells a running update that a callback pulled the record away under it.
    std::uint32_t generation = 1;
    std::uint32_t epoch = 0;
    std::uint32_t self = kNoSlot;  // this record's slot
    bool alive = false;
    RecordKind kind = RecordKind::Value;
    std::uint32_t parent = kNoSlot;
    const void* target = nullptr;

    // Options.
    double delay = 0.0;
    double duration = 0.0;  // one loop; for a sequence, the timeline's length
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool useCurve = false;
    Ease ease = Ease::OutQuad;
    Curve curve;

    // Playback.
    bool paused = false;
    bool started = false;   // this play-through began (OnStart fired)
    bool captured = false;  // start and end values are known
    bool complete = false;
    bool completing = false;  // inside Complete, whose own callbacks may ask for it again
    double delayElapsed = 0.0;
    double elapsed = 0.0;  // delay excluded, loops included
    int completedLoops = 0;

    // Value tweens.
    ValueType valueType = ValueType::None;
    AnyAccessor access;
    vec4 endSetting{0.0f};  // as given; relative tweens add the start to it
    vec4 fromSetting{0.0f};
    bool hasFrom = false;
    vec4 startValue{0.0f};
    vec4 endValue{0.0f};

    std::function<void()> callbacks[kCallbackSlots];
    std::uint8_t running = 0;

    // Sequences.
    std::vector<SequenceChild> children;
    std::vector<SequenceEvent> events;
    std::size_t cursor = 0;      // events already fired in the current forward loop
    double local = 0.0;          // timeline position last applied to the children
    double lastPlacement = 0.0;  // where Join places the next tween

    bool Endless() const { return loops < 0; }
    double TotalSpan() const { return Endless() ? kInfinity : duration * loops; }
};

}  // namespace platform::tween_detail
