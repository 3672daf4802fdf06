#include "platform/path/BezierPath.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Reflect.h"

namespace platform {

namespace {

constexpr int kSamples = BezierPath::SAMPLES_PER_SEGMENT;
// Newton steps that polish the nearest point found on the sampled polyline.
constexpr int kClosestRefineSteps = 4;

vec3 CubicPoint(const vec3& p0, const vec3& c0, const vec3& c1, const vec3& p1, float t) {
    float u = 1.0f - t;
    return (u * u * u) * p0 + (3.0f * u * u * t) * c0 + (3.0f * u * t * t) * c1 + (t * t * t) * p1;
}

vec3 CubicDerivative(const vec3& p0, const vec3& c0, const vec3& c1, const vec3& p1, float t) {
    float u = 1.0f - t;
    return (3.0f * u * u) * (c0 - p0) + (6.0f * u * t) * (c1 - c0) + (3.0f * t * t) * (p1 - c1);
}

vec3 CubicSecondDerivative(const vec3& p0, const vec3& c0, const vec3& c1, const vec3& p1,
                           float t) {
    return (6.0f * (1.0f - t)) * (c1 - 2.0f * c0 + p0) + (6.0f * t) * (p1 - 2.0f * c1 + c0);
}

// Squared distances are compared in double: with coordinates far from the origin (a query
// point or an anchor at 1e20) their float squares overflow to infinity, and every edge would
// look equally far.
double DistanceSquared(const vec3& d) {
    const double x = d.x, y = d.y, z = d.z;
    return x * x + y * y + z * z;
}

// Length and direction in double for the same reason: anchors 1e20 apart are a finite
// distance that a float square cannot hold.
double WideLength(const vec3& v) {
    return std::sqrt(DistanceSquared(v));
}

vec3 WideNormalize(const vec3& v) {
    const double length = WideLength(v);
    // The same cut-off as Normalize.
    if (!(length > 0.00001) || !std::isfinite(length))
        return vec3(0.0f);
    return vec3(static_cast<float>(v.x / length), static_cast<float>(v.y / length),
                static_cast<float>(v.z / length));
}

double BoxDistanceSquared(const vec3& p, const vec3& lo, const vec3& hi) {
    vec3 d = glm::max(glm::max(lo - p, p - hi), vec3(0.0f));
    return DistanceSquared(d);
}

// Parameter of the point of segment a-b nearest to p, in 0 … 1.
float ProjectOnEdge(const vec3& p, const vec3& a, const vec3& b) {
    const vec3 ab = b - a;
    const vec3 ap = p - a;
    const double len2 = DistanceSquared(ab);
    if (!(len2 > 0.0) || !std::isfinite(len2))
        return 0.0f;
    const double dot = static_cast<double>(ap.x) * ab.x + static_cast<double>(ap.y) * ab.y +
                       static_cast<double>(ap.z) * ab.z;
    const double f = dot / len2;
    // Not finite only when the edge itself is (an anchor overflowed): its start stands in.
    return std::isfinite(f) ? static_cast<float>(std::clamp(f, 0.0, 1.0)) : 0.0f;
}

// A curve parameter in 0 … 1 whatever arithmetic produced it: NaN (from overflowed
// coordinates) reads as 0, so no table index is ever computed from it.
float SafeParameter(float t) {
    return t >= 0.0f ? std::min(t, 1.0f) : 0.0f;
}

}  // namespace

BezierPath::BezierPath(std::vector<vec3> points, bool closed) {
    SetPoints(std::move(points), closed);
}

void BezierPath::Reflect(FieldVisitor& v) {
    v("points", _points);
    v("closed", _closed);
}

void BezierPath::SetPoints(std::vector<vec3> points, bool closed) {
    _points = std::move(points);
    _closed = closed;
    Rebuild();
}

void BezierPath::Rebuild() {
    const std::size_t n = _points.size();
    const std::size_t minimum = _closed ? 3 : 2;
    if (n < minimum) {
        throw std::invalid_argument(fmt::format("a {} bezier path needs at least {} points, got {}",
                                                _closed ? "closed" : "open", minimum, n));
    }

    auto anchor = [&](std::size_t i) -> const vec3& { return _points[(i + n) % n]; };
    const bool closed = _closed;
    auto isInner = [&](std::size_t i) { return closed || (i > 0 && i + 1 < n); };

    // Tangent direction at each anchor. Inner anchors first: the open ends aim at their
    // neighbour's incoming handle, which needs that neighbour's direction.
    std::vector<vec3> dirs(n, vec3(0.0f));
    for (std::size_t i = 0; i < n; ++i) {
        if (!isInner(i))
            continue;
        vec3 toNext = WideNormalize(anchor(i + 1) - anchor(i));
        vec3 fromPrev = WideNormalize(anchor(i) - anchor(i + n - 1));
        vec3 d = WideNormalize(toNext + fromPrev);
        // A hairpin (the path turns straight back) has no bisector; keep heading out.
        dirs[i] = d != vec3(0.0f) ? d : (toNext != vec3(0.0f) ? toNext : fromPrev);
    }
    if (!closed) {
        const vec3& first = _points[0];
        const vec3& second = _points[1];
        const vec3& last = _points[n - 1];
        const vec3& beforeLast = _points[n - 2];
        vec3 chord = WideNormalize(second - first);
        if (n == 2) {
            dirs[0] = chord;
            dirs[1] = chord;
        } else {
            float firstChord = static_cast<float>(WideLength(second - first));
            vec3 secondIn = second - dirs[1] * (firstChord / 3.0f);
            dirs[0] = WideNormalize(secondIn - first);
            float lastChord = static_cast<float>(WideLength(last - beforeLast));
            vec3 beforeLastOut = beforeLast + dirs[n - 2] * (lastChord / 3.0f);
            dirs[n - 1] = WideNormalize(last - beforeLastOut);
        }
    }

    const std::size_t segmentCount = closed ? n : n - 1;
    std::vector<Segment> segments(segmentCount);
    for (std::size_t s = 0; s < segmentCount; ++s) {
        Segment& seg = segments[s];
        seg.p0 = anchor(s);
        seg.p1 = anchor(s + 1);
        float handle = static_cast<float>(WideLength(seg.p1 - seg.p0) / 3.0);
        seg.c0 = seg.p0 + dirs[s] * handle;
        seg.c1 = seg.p1 - dirs[(s + 1) % n] * handle;
        seg.boxMin = glm::min(glm::min(seg.p0, seg.c0), glm::min(seg.c1, seg.p1));
        seg.boxMax = glm::max(glm::max(seg.p0, seg.c0), glm::max(seg.c1, seg.p1));
    }

    const std::size_t sampleCount = segmentCount * kSamples + 1;
    std::vector<vec3> samplePoints(sampleCount);
    std::vector<float> sampleDistances(sampleCount);
    // Summed in double so that long paths keep their short edges.
    double travelled = 0.0;
    samplePoints[0] = segments[0].p0;
    sampleDistances[0] = 0.0f;
    for (std::size_t s = 0; s < segmentCount; ++s) {
        const Segment& seg = segments[s];
        for (int k = 1; k <= kSamples; ++k) {
            std::size_t index = s * kSamples + k;
            vec3 point = k == kSamples ? seg.p1
                                       : CubicPoint(seg.p0, seg.c0, seg.c1, seg.p1,
                                                    static_cast<float>(k) / kSamples);
            travelled += WideLength(point - samplePoints[index - 1]);
            samplePoints[index] = point;
            sampleDistances[index] = static_cast<float>(travelled);
        }
    }

    _segments = std::move(segments);
    _samplePoints = std::move(samplePoints);
    _sampleDistances = std::move(sampleDistances);
}

void BezierPath::RequireBuilt() const {
    if (_segments.empty()) {
        throw InvalidOperationError("bezier path queried before Rebuild() gave it points");
    }
}

float BezierPath::Length() const {
    RequireBuilt();
    return _sampleDistances.back();
}

vec3 BezierPath::StartPoint() const {
    RequireBuilt();
    return _samplePoints.front();
}

vec3 BezierPath::EndPoint() const {
    RequireBuilt();
    return _samplePoints.back();
}

float BezierPath::MapDistance(float distance, EndOfPathInstruction rule) const {
    const float length = _sampleDistances.back();
    if (!(length > 0.0f))
        return 0.0f;
    // NaN is the start; an infinite distance (or path) is held at the end.
    if (std::isnan(distance))
        return 0.0f;
    if (!std::isfinite(distance) || !std::isfinite(length))
        return distance > 0.0f ? length : 0.0f;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            float d = std::fmod(distance, length);
            if (d < 0.0f)
                d += length;
            // fmod of a tiny negative number can round up to exactly length.
            return d >= length ? 0.0f : d;
        }
        case EndOfPathInstruction::Reverse: {
            float period = 2.0f * length;
            float d = std::fmod(distance, period);
            if (d < 0.0f)
                d += period;
            return d > length ? period - d : d;
        }
        case EndOfPathInstruction::Stop:
            break;
    }
    return Clamp(distance, 0.0f, length);
}

BezierPath::Place BezierPath::PlaceAtDistance(float distance) const {
    const std::size_t edges = _sampleDistances.size() - 1;
    std::size_t edge;
    float frac;
    if (distance >= _sampleDistances.back()) {
        // The first sample that reaches the end, so trailing zero-length segments are
        // not where the end is reported.
        auto it = std::lower_bound(_sampleDistances.begin(), _sampleDistances.end(),
                                   _sampleDistances.back());
        std::size_t index = static_cast<std::size_t>(it - _sampleDistances.begin());
        edge = index == 0 ? 0 : index - 1;
        frac = 1.0f;
    } else {
        // Upper bound skips zero-length edges, so the edge found always has length.
        auto it = std::upper_bound(_sampleDistances.begin(), _sampleDistances.end(), distance);
        std::size_t index = static_cast<std::size_t>(it - _sampleDistances.begin());
        edge = index == 0 ? 0 : std::min(index - 1, edges - 1);
        float span = _sampleDistances[edge + 1] - _sampleDistances[edge];
        frac = span > 0.0f ? SafeParameter((distance - _sampleDistances[edge]) / span) : 0.0f;
    }
    std::size_t segment = edge / kSamples;
    float t = (static_cast<float>(edge % kSamples) + frac) / kSamples;
    return {segment, t};
}

float BezierPath::DistanceAtPlace(std::size_t segment, float t) const {
    float scaled = SafeParameter(t) * kSamples;
    int k = std::min(static_cast<int>(scaled), kSamples - 1);
    float frac = scaled - static_cast<float>(k);
    std::size_t edge = segment * kSamples + static_cast<std::size_t>(k);
    return _sampleDistances[edge] + (_sampleDistances[edge + 1] - _sampleDistances[edge]) * frac;
}

vec3 BezierPath::DirectionAt(const Place& place) const {
    const Segment& seg = _segments[place.segment];
    vec3 d = Normalize(CubicDerivative(seg.p0, seg.c0, seg.c1, seg.p1, place.t));
    if (d != vec3(0.0f))
        return d;
    // Only a segment between coincident anchors has no tangent; borrow the chord's.
    return Normalize(seg.p1 - seg.p0);
}

vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    RequireBuilt();
    Place place = PlaceAtDistance(MapDistance(distance, rule));
    const Segment& seg = _segments[place.segment];
    return CubicPoint(seg.p0, seg.c0, seg.c1, seg.p1, place.t);
}

vec3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
    RequireBuilt();
    vec3 direction = DirectionAt(PlaceAtDistance(MapDistance(distance, rule)));
    if (rule == EndOfPathInstruction::Reverse) {
        float length = _sampleDistances.back();
        if (length > 0.0f) {
            float d = std::fmod(distance, 2.0f * length);
            if (d < 0.0f)
                d += 2.0f * length;
            if (d > length)
                direction = -direction;
        }
    }
    return direction;
}

quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    vec3 forward = GetDirectionAtDistance(distance, rule);
    if (forward == vec3(0.0f))
        return quat(1.0f, 0.0f, 0.0f, 0.0f);
    vec3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down: any up works, pick one that keeps the answer deterministic.
    if (glm::length(Cross(forward, up)) < 1e-6f)
        up = vec3(0.0f, 0.0f, -Sign(forward.y));
    vec3 right = Normalize(Cross(up, forward));
    vec3 trueUp = Cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}

float BezierPath::GetClosestDistanceAlongPath(const vec3& p) const {
    RequireBuilt();
    double best = std::numeric_limits<double>::infinity();
    std::size_t bestEdge = 0;
    float bestFrac = 0.0f;
    auto scanSegment = [&](std::size_t s) {
        for (int k = 0; k < kSamples; ++k) {
            std::size_t edge = s * kSamples + static_cast<std::size_t>(k);
            const vec3& a = _samplePoints[edge];
            const vec3& b = _samplePoints[edge + 1];
            float f = ProjectOnEdge(p, a, b);
            vec3 offset = a + (b - a) * f - p;
            double d2 = DistanceSquared(offset);
            // Of equally near edges the earlier one wins, whatever order segments are
            // scanned in.
            if (d2 < best || (d2 == best && edge < bestEdge)) {
                best = d2;
                bestEdge = edge;
                bestFrac = f;
            }
        }
    };
    // Start with the segment whose box is nearest: its distance bounds the search and lets
    // most other segments be skipped on their box alone.
    std::size_t first = 0;
    double firstBox = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < _segments.size(); ++s) {
        double d2 = BoxDistanceSquared(p, _segments[s].boxMin, _segments[s].boxMax);
        if (d2 < firstBox) {
            firstBox = d2;
            first = s;
        }
    }
    scanSegment(first);
    for (std::size_t s = 0; s < _segments.size(); ++s) {
        if (s == first)
            continue;
        if (BoxDistanceSquared(p, _segments[s].boxMin, _segments[s].boxMax) > best)
            continue;
        scanSegment(s);
    }

    // The polyline's nearest point lies within one sample of the curve's; Newton on
    // (B(t) - p) · B'(t) = 0 polishes it, kept inside the neighbouring samples so it
    // cannot wander to another arm of the curve.
    const std::size_t segment = bestEdge / kSamples;
    const Segment& seg = _segments[segment];
    const float step = 1.0f / kSamples;
    const float start = (static_cast<float>(bestEdge % kSamples) + bestFrac) * step;
    const float lo = std::max(0.0f, start - step);
    const float hi = std::min(1.0f, start + step);
    float t = start;
    for (int i = 0; i < kClosestRefineSteps; ++i) {
        vec3 offset = CubicPoint(seg.p0, seg.c0, seg.c1, seg.p1, t) - p;
        vec3 d1 = CubicDerivative(seg.p0, seg.c0, seg.c1, seg.p1, t);
        vec3 d2 = CubicSecondDerivative(seg.p0, seg.c0, seg.c1, seg.p1, t);
        float slope = glm::dot(d1, d1) + glm::dot(offset, d2);
        if (!(slope > 0.0f))
            break;
        const float next = t - glm::dot(offset, d1) / slope;
        // Overflowed terms give no usable step: keep the last good parameter.
        if (!std::isfinite(next))
            break;
        t = Clamp(next, lo, hi);
    }
    vec3 startOffset = CubicPoint(seg.p0, seg.c0, seg.c1, seg.p1, start) - p;
    vec3 refinedOffset = CubicPoint(seg.p0, seg.c0, seg.c1, seg.p1, t) - p;
    if (!(DistanceSquared(refinedOffset) <= DistanceSquared(startOffset)))
        t = start;
    return DistanceAtPlace(segment, t);
}

vec3 BezierPath::GetClosestPointOnPath(const vec3& p) const {
    return GetPointAtDistance(GetClosestDistanceAlongPath(p), EndOfPathInstruction::Stop);
}

}  // namespace platform
