#include "platform/core/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

bool EarlierThan(float t, const Keyframe& k) {
    return t < k.time;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::size_t Curve::AddKey(const Keyframe& key) {
    const auto index = static_cast<std::size_t>(
        std::upper_bound(_keys.begin(), _keys.end(), key.time, EarlierThan) - _keys.begin());
    _keys.insert(_keys.begin() + static_cast<std::ptrdiff_t>(index), key);
    return index;
}

float Curve::Evaluate(float t) const {
    if (_keys.empty())
        return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // Written as a negation so that NaN lands here too.
    if (!(t > first.time))
        return first.value;
    if (t >= last.time)
        return last.value;

    // first.time < t < last.time, so the segment [i-1, i] exists and has a positive width.
    auto right = std::upper_bound(_keys.begin(), _keys.end(), t, EarlierThan);
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;

    const float width = k1.time - k0.time;
    const float s = (t - k0.time) / width;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * width + h01 * k1.value +
           h11 * k1.inTangent * width;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float v) {
    return Curve({{0.0f, v, 0.0f, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

}  // namespace platform
