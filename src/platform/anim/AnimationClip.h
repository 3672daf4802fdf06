#pragma once
// A keyframed clip: channels that drive one component of a node's local position, rotation
// (Euler degrees) or scale, the node found by a path relative to the animator's node, plus
// events at clip times. A channel is either linear keys (time, value) or a Curve; with both
// given the linear keys win.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Reflect.h"

namespace platform {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ
};

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr const char* names[] = {"PositionX", "PositionY", "PositionZ",
                                            "RotationX", "RotationY", "RotationZ",
                                            "ScaleX",    "ScaleY",    "ScaleZ"};
};

struct AnimationChannel {
    std::string Path;  // "" is the animator's own node
    AnimatedProperty Property = AnimatedProperty::PositionX;
    std::vector<glm::vec2> LinearKeys;  // (time, value), sorted by time
    Curve Keys;

    // Holds the first and last values outside the keys; 0 with no keys at all.
    float Evaluate(float time) const;

    void Reflect(FieldVisitor& v) {
        v("Path", Path);
        v("Property", Property);
        v("LinearKeys", LinearKeys);
        v("Curve", Keys);
    }
};

struct AnimationEvent {
    float Time = 0.0f;
    std::string Function;

    void Reflect(FieldVisitor& v) {
        v("Time", Time);
        v("Function", Function);
    }
};

struct AnimationClip {
    std::string Name;
    float Length = 1.0f;  // seconds
    bool Loop = false;
    std::vector<AnimationChannel> Channels;
    std::vector<AnimationEvent> Events;

    // The time within the clip of a playhead `time` seconds after the clip started: wrapped
    // for a looping clip, held at the end for one that is not.
    float LocalTime(double time) const;

    // Calls fire(event) for each event the playhead passes moving from `from` to `to`
    // (seconds since the clip started; from ≤ to): events after `from` (or at it, with
    // includeFrom) up to and including `to`, once per loop for a looping clip.
    template <class F>
    void ForEachEventBetween(double from, double to, bool includeFrom, F&& fire) const {
        if (Events.empty() || to < from)
            return;
        const double length = Length > 0.0f ? Length : 0.0;
        if (!Loop || length <= 0.0) {
            double end = length > 0.0 ? std::min(to, length) : to;
            for (const AnimationEvent& e : Events) {
                double t = e.Time;
                if ((t > from || (includeFrom && t == from)) && t <= end)
                    fire(e);
            }
            return;
        }
        double first = std::floor(from / length);
        double last = std::floor(to / length);
        for (double cycle = first; cycle <= last; cycle += 1.0) {
            for (const AnimationEvent& e : Events) {
                // An event at the very end of a looping clip is the same moment as one at
                // its start: keep it inside the cycle.
                double local = e.Time >= length ? 0.0 : (e.Time < 0.0f ? 0.0 : e.Time);
                double t = cycle * length + local;
                if ((t > from || (includeFrom && t == from)) && t <= to)
                    fire(e);
            }
        }
    }

    void Reflect(FieldVisitor& v) {
        v("Name", Name);
        v("Length", Length);
        v("Loop", Loop);
        v("Channels", Channels);
        v("Events", Events);
    }
};

}  // namespace platform
