#pragma once
// A smooth curve through authored anchor points, parameterised by distance along it.
//
// Each pair of neighbouring anchors is joined by a cubic segment. Control points are placed
// automatically: at an inner anchor the tangent bisects the directions to its two
// neighbours, at an open end it points at the neighbour's incoming handle, and each handle
// is a third of its segment's chord long, so evenly or unevenly spaced anchors on a line
// give a straight path travelled at constant speed. A closed path also joins the last
// anchor back to the first and is smooth across that seam.
//
// Rebuild() samples every segment into an arc-length table; all queries read only that
// table and the segments, allocate nothing, give the same answer for the same input, and
// may run on several threads at once.
// Coordinates are whatever space the anchors are given in: a component that places the
// path on a node converts to and from its world transform.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace platform {

class FieldVisitor;

// What a distance outside 0 … Length() means.
enum class EndOfPathInstruction {
    Loop,     // wraps around: Length() + 1 is at 1, -1 is at Length() - 1
    Reverse,  // ping-pongs: Length() + 1 is at Length() - 1, -1 is at 1
    Stop,     // clamps to the nearer end
};

class BezierPath {
public:
    // Samples per cubic segment in the arc-length table: the sampled length of a segment
    // that bends through 90 degrees falls short of the curve's by about 1e-4 of it.
    static constexpr int SAMPLES_PER_SEGMENT = 32;

    // An empty path: set its fields and call Rebuild() before querying it.
    BezierPath() = default;
    // Throws std::invalid_argument when there are too few points (see Rebuild).
    explicit BezierPath(std::vector<glm::vec3> points, bool closed = false);

    // The authored fields: "points" (the anchors) and "closed". Call Rebuild() after
    // anything has written them; queries keep answering for the last build until then.
    void Reflect(FieldVisitor& v);

    // Recomputes control points and the arc-length table from the anchors. An open path
    // needs at least 2 anchors, a closed one at least 3; fewer throw std::invalid_argument
    // and leave the previous build in place.
    void Rebuild();
    void SetPoints(std::vector<glm::vec3> points, bool closed);

    const std::vector<glm::vec3>& Points() const { return _points; }
    bool IsClosed() const { return _closed; }
    bool IsBuilt() const { return !_segments.empty(); }
    std::size_t SegmentCount() const { return _segments.size(); }

    // All queries below throw InvalidOperationError on a path that was never built.
    float Length() const;
    glm::vec3 StartPoint() const;
    glm::vec3 EndPoint() const;

    glm::vec3 GetPointAtDistance(float distance,
                                 EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Unit tangent. Under Reverse it is the direction of travel, so on the way back it
    // points towards the start; under Loop and Stop it is always the path's own direction.
    glm::vec3 GetDirectionAtDistance(float distance,
                                     EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Looks along GetDirectionAtDistance (+z forward) with its up as close to +y as it can.
    glm::quat GetRotationAtDistance(float distance,
                                    EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;

    // Distance along the path of the point nearest to p, in 0 … Length(). Every segment is
    // considered, so a path that passes close to itself answers with the truly nearest arm;
    // of two equally near points the one earlier along the path wins.
    float GetClosestDistanceAlongPath(const glm::vec3& p) const;
    glm::vec3 GetClosestPointOnPath(const glm::vec3& p) const;

private:
    struct Segment {
        glm::vec3 p0, c0, c1, p1;
        // Box around the four control points, which contains the whole cubic.
        glm::vec3 boxMin, boxMax;
    };
    // A position in the table: segment index and the curve parameter on it.
    struct Place {
        std::size_t segment;
        float t;
    };

    void RequireBuilt() const;
    float MapDistance(float distance, EndOfPathInstruction rule) const;
    Place PlaceAtDistance(float distance) const;  // distance already in 0 … Length()
    float DistanceAtPlace(std::size_t segment, float t) const;
    glm::vec3 DirectionAt(const Place& place) const;

    std::vector<glm::vec3> _points;
    bool _closed = false;

    std::vector<Segment> _segments;
    // SAMPLES_PER_SEGMENT samples per segment plus the final end: the curve point and the
    // distance travelled to reach it. Sample k of segment s is at t = k / SAMPLES_PER_SEGMENT.
    std::vector<glm::vec3> _samplePoints;
    std::vector<float> _sampleDistances;
};

}  // namespace platform
