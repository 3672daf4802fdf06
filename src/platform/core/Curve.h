#pragma once
// An authored float→float function: keyframes joined by cubic Hermite segments. Tangents are
// slopes (dy/dx), so a key's tangent means the same whatever the width of the segments beside
// it. Outside the keys the curve holds the first or last value; an infinite tangent on either
// side of a segment makes it a step that holds the left key's value.
//
// Data files write a curve as {"keys": [[time, value, inTangent, outTangent], ...]}; the reader
// builds it through the vector constructor.
#include <cstddef>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    // An empty curve evaluates to 0 everywhere.
    Curve() = default;
    // Keys in any order; they are sorted by time, keys with equal times keeping their order.
    explicit Curve(std::vector<Keyframe> keys);

    // Inserts after any key with the same time; returns the index the key landed at.
    std::size_t AddKey(const Keyframe& key);
    std::size_t AddKey(float time, float value) {
        return AddKey(Keyframe{time, value, 0.0f, 0.0f});
    }

    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Room for this many keys: a curve assigned over this one then reuses the storage.
    void Reserve(std::size_t keys) { _keys.reserve(keys); }
    bool Empty() const { return _keys.empty(); }

    // Allocation-free; NaN evaluates as the first key.
    float Evaluate(float t) const;

    // A straight line through (t0, v0) and (t1, v1), held flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // One key: v everywhere.
    static Curve Constant(float v);
    // Flat at both ends (zero tangents): the usual smooth ease between two values.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace platform
