/*
 * Turns a PrimitiveDesc into vertices and triangles. Build picks the generator for the type, and
 * each generator checks its arguments before it creates a Builder, because the Builder's
 * constructor empties the mesh: a rejected call leaves the mesh as it was. A triangle's vertices
 * have to be added before the triangle, which refers to them by index and takes its winding from
 * their normals. The Builder's destructor finishes the mesh when the generator returns.
 */
#include "platform/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Visits the whole set of fields whatever the type, including those the chosen primitive ignores.
// The strings are the keys prefabs are written with, so they have to stay stable.
void PrimitiveDesc::Reflect(FieldVisitor& v) {
    v("primitive", primitive);
    v("size", size);
    v("radius", radius);
    v("height", height);
    v("tubeRadius", tubeRadius);
    v("segments", segments);
    v("rings", rings);
    v("path", path);
    v("radii", radii);
}

namespace MeshPrimitives {
namespace {

constexpr float kPi = glm::pi<float>();

// Appends vertices and triangles; triangles are oriented by the analytic vertex normals so
// that every generator gets the winding right without hand-ordering each index triple.
class Builder {
public:
    explicit Builder(Mesh& mesh) : _mesh(mesh) {
        _mesh.Clear();
        // Clear empties the index lists but keeps their number. This cuts a mesh that had several
        // down to one, and gives a mesh that had none the list Triangle writes to.
        _mesh.submeshes.resize(1);
    }
    // Bounds are taken here because the positions are complete only once the generator is done.
    ~Builder() {
        _mesh.RecalculateBounds();
        _mesh.MarkDirty();
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        _mesh.positions.push_back(p);
        _mesh.normals.push_back(n);
        _mesh.uvs.push_back(uv);
        // Indices are consecutive, so a generator can keep the first one and count on from it.
        return static_cast<std::uint32_t>(_mesh.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = _mesh.positions;
        const auto& n = _mesh.normals;
        glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The cross product is twice the area long, so this squared test drops triangles with an
        // area below about 5e-8, be it a pole or a side of zero size.
        if (glm::dot(face, face) < 1e-14f)
            return;  // degenerate (a pole of a sphere)
        // The summed normals stand for the outward side. Corners (0,0,0), (1,0,0), (0,0,1) with
        // normals +y give a face of (0,-1,0) and a dot product of -3, so b and c change places and
        // the triangle faces up. Normals that pointed inwards would turn the surface inside out.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        auto& idx = _mesh.submeshes[0];
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    // Corners in order around the quad (either direction).
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Split along the diagonal a-c. Each half is tested and oriented by itself, so where two
        // neighbouring corners meet in one point the other half still gets drawn.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A (rows+1) x (cols+1) vertex grid starting at `first`, row-major.
    void Grid(std::uint32_t first, int rows, int cols) {
        // Vertices per row, one more than the quads. With first = 0 and cols = 2 the stride is 3,
        // and the quad at r = 1, c = 0 joins 3, 4, 7 and 6. The rows must lie one after another
        // with no other vertex between them.
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                std::uint32_t i00 =
                    first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                QuadFace(i00, i00 + 1, i00 + stride + 1, i00 + stride);
            }
        }
    }
    // A disc of `radius` around `centre` facing `n`, spanned by the unit axes u and w.
    void Cap(const glm::vec3& centre, const glm::vec3& n, const glm::vec3& u, const glm::vec3& w,
             float radius, int segments) {
        // The rim gets vertices of its own, since a vertex shared with the side could not also
        // hold the flat normal n.
        std::uint32_t mid = Vertex(centre, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(phi), sn = std::sin(phi);
            Vertex(centre + radius * (c * u + sn * w), n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        // With 3 segments and mid = 0 the rim is 1 to 4, where 4 repeats the position of 1, and
        // the fan is (0,1,2), (0,2,3), (0,3,4). No index has to wrap round.
        for (int s = 0; s < segments; ++s) {
            Triangle(mid, mid + 1 + static_cast<std::uint32_t>(s),
                     mid + 2 + static_cast<std::uint32_t>(s));
        }
    }
    // A disc cap at height y facing `ny` (+1 or -1).
    void Cap(float radius, float y, float ny, int segments) {
        // Same vertex layout as the other Cap, with x and z as the disc's axes. One loop serves
        // top and bottom because Triangle turns the fan to match ny.
        std::uint32_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        std::uint32_t first = centre + 1;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(phi), sn = std::sin(phi);
            Vertex({radius * c, y, radius * sn}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (int s = 0; s < segments; ++s) {
            Triangle(centre, first + static_cast<std::uint32_t>(s),
                     first + static_cast<std::uint32_t>(s) + 1);
        }
    }

private:
    Mesh& _mesh;
};

// MeshFilter::SharedPrimitive catches std::invalid_argument and logs it; an exception of an
// unrelated type would get past that handler.
void Require(bool ok, const char* what) {
    if (!ok)
        throw std::invalid_argument(std::string("mesh primitive: ") + what);
}

float Frac(int i, int n) {
    // Both are converted first, as integer division would give 0 for each i from 0 up to n - 1.
    // The generators' count checks keep n at 1 or more.
    return static_cast<float>(i) / static_cast<float>(n);
}

// Uniform Catmull-Rom from p1 (t = 0) to p2 (t = 1).
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    // p0 and p3 only shape the curve. The slope is (p2 - p0) / 2 at p1 and (p3 - p1) / 2 at p2, so
    // neighbouring spans meet without a kink.
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The radius at fraction f of the length: `radii` spread evenly from 0 to 1.
float RadiusAt(const std::vector<float>& radii, float radius, float f) {
    if (radii.empty())
        return radius;
    if (radii.size() == 1)
        return radii[0];
    // For radii {1, 3, 2} and f = 0.75, x is 1.5 and i is 1, which mixes 3 and 2 half and half to
    // 2.5.
    float x = glm::clamp(f, 0.0f, 1.0f) * static_cast<float>(radii.size() - 1);
    // At f = 1 x equals the last index; holding i one lower keeps i + 1 in range, and the mix then
    // yields the last radius in full. The returns above ensure size() - 2 cannot wrap below zero.
    std::size_t i = std::min(static_cast<std::size_t>(x), radii.size() - 2);
    return glm::mix(radii[i], radii[i + 1], x - static_cast<float>(i));
}

// Any unit vector perpendicular to the unit vector t.
glm::vec3 Perpendicular(const glm::vec3& t) {
    // Close to vertical, the y axis would leave almost nothing after the projection along t is
    // removed, and normalising that would be unstable, so x takes over.
    glm::vec3 axis = std::abs(t.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(axis - t * glm::dot(axis, t));
}

}  // namespace

void Box(Mesh& mesh, const glm::vec3& size) {
    // Zero is allowed: the faces that collapse are dropped by Triangle, and the box becomes flat.
    Require(size.x >= 0 && size.y >= 0 && size.z >= 0, "box size must not be negative");
    Builder b(mesh);
    glm::vec3 h = size * 0.5f;
    // Each face: normal, and the two in-plane axes the UVs follow.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 &n = f[0], &u = f[1], &v = f[2];
        std::uint32_t first = 0;
        for (int i = 0; i < 4; ++i) {
            // The signs run (-,-), (+,-), (+,+), (-,+), which walks round the face as QuadFace
            // needs.
            float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
            float sv = (i >= 2) ? 1.0f : -1.0f;
            // The product is per component: size (2, 4, 6) gives h = (1, 2, 3), and the first
            // corner of the +x face is h * (1, -1, 1) = (1, -2, 3). Faces share no vertices, so
            // the edges stay hard.
            std::uint32_t idx =
                b.Vertex(h * (n + su * u + sv * v), n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
            if (i == 0)
                first = idx;
        }
        b.QuadFace(first, first + 1, first + 2, first + 3);
    }
}

void Sphere(Mesh& mesh, float radius, int segments, int rings) {
    Require(radius >= 0, "sphere radius must not be negative");
    Require(segments >= 3 && rings >= 2, "sphere needs at least 3 segments and 2 rings");
    Builder b(mesh);
    std::uint32_t first = 0;
    for (int r = 0; r <= rings; ++r) {
        // Runs from 0 at the +y pole to pi at the -y pole.
        float theta = kPi * Frac(r, rings);
        // The last column repeats the first one's positions with u = 1. Without it the closing
        // strip would run the texture backwards from nearly 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * Frac(s, segments);
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));
            std::uint32_t idx = b.Vertex(n * radius, n, {Frac(s, segments), 1.0f - Frac(r, rings)});
            if (r == 0 && s == 0)
                first = idx;
        }
    }
    // Rows and columns must match the loops above: rings outside, segments inside.
    b.Grid(first, rings, segments);
}

void Cylinder(Mesh& mesh, float radius, float height, int segments) {
    Require(radius >= 0 && height >= 0, "cylinder sizes must not be negative");
    Require(segments >= 3, "cylinder needs at least 3 segments");
    Builder b(mesh);
    float h = height * 0.5f;
    std::uint32_t first = 0;
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? h : -h;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * Frac(s, segments);
            // Level, as the side is vertical. The caps bring their own rim vertices, which keeps
            // the edge sharp.
            glm::vec3 n(std::cos(phi), 0, std::sin(phi));
            std::uint32_t idx = b.Vertex({n.x * radius, y, n.z * radius}, n,
                                         {Frac(s, segments), row == 0 ? 1.0f : 0.0f});
            if (row == 0 && s == 0)
                first = idx;
        }
    }
    b.Grid(first, 1, segments);
    b.Cap(radius, h, 1.0f, segments);
    b.Cap(radius, -h, -1.0f, segments);
}

void Cone(Mesh& mesh, float radius, float height, int segments) {
    Require(radius >= 0 && height >= 0, "cone sizes must not be negative");
    Require(segments >= 3, "cone needs at least 3 segments");
    Builder b(mesh);
    float h = height * 0.5f;
    // The apex is split per segment so each side keeps its own slope normal.
    for (int s = 0; s < segments; ++s) {
        float phi0 = 2.0f * kPi * Frac(s, segments);
        float phi1 = 2.0f * kPi * Frac(s + 1, segments);
        float mid = 0.5f * (phi0 + phi1);
        auto slope = [&](float phi) {
            // Perpendicular to the side, which falls by height while moving out by radius. With
            // radius 3 and height 4 the normal is 0.8 outwards and 0.6 up.
            return glm::normalize(
                glm::vec3(height * std::cos(phi), radius, height * std::sin(phi)));
        };
        // The apex takes the normal and u of the middle of its segment, since it has no angle of
        // its own.
        std::uint32_t a = b.Vertex({0, h, 0}, slope(mid),
                                   {0.5f * (Frac(s, segments) + Frac(s + 1, segments)), 1});
        std::uint32_t p0 = b.Vertex({radius * std::cos(phi0), -h, radius * std::sin(phi0)},
                                    slope(phi0), {Frac(s, segments), 0});
        std::uint32_t p1 = b.Vertex({radius * std::cos(phi1), -h, radius * std::sin(phi1)},
                                    slope(phi1), {Frac(s + 1, segments), 0});
        b.Triangle(a, p0, p1);
    }
    b.Cap(radius, -h, -1.0f, segments);
}

void Capsule(Mesh& mesh, float radius, float height, int segments, int rings) {
    Require(radius >= 0 && height >= 0, "capsule sizes must not be negative");
    Require(segments >= 3 && rings >= 1, "capsule needs at least 3 segments and 1 ring");
    Builder b(mesh);
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below twice
    // the radius gives 0, so the result is a full sphere, taller than asked for.
    float straight = glm::max(height * 0.5f - radius, 0.0f);
    float total = 2.0f * (straight + radius);
    std::uint32_t first = 0;
    bool firstSet = false;
    // Rows: the top half-sphere from the pole to the equator, then the bottom one from its
    // equator to its pole; the band between the two equators is the straight part.
    for (int half = 0; half < 2; ++half) {
        float offset = half == 0 ? straight : -straight;
        for (int r = 0; r <= rings; ++r) {
            // The top half covers 0 to pi/2 and the bottom half pi/2 to pi, so both contain the
            // equator.
            float theta = 0.5f * kPi * (static_cast<float>(half) + Frac(r, rings));
            for (int s = 0; s <= segments; ++s) {
                float phi = 2.0f * kPi * Frac(s, segments);
                glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
                glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
                // Taken from the actual height, not the row number, so the texture is not squeezed
                // in the caps and stretched along the straight part.
                float v = total > 0 ? (p.y + total * 0.5f) / total : 0.5f;
                std::uint32_t idx = b.Vertex(p, n, {Frac(s, segments), v});
                if (!firstSet) {
                    first = idx;
                    firstSet = true;
                }
            }
        }
    }
    // There are 2 * (rings + 1) rows of vertices, hence one band fewer: rings = 1 gives 4 rows and
    // 3 bands. When straight is 0 the middle band has no height and Triangle drops it.
    b.Grid(first, 2 * rings + 1, segments);
}

void Torus(Mesh& mesh, float radius, float tubeRadius, int segments, int rings) {
    Require(radius >= 0 && tubeRadius >= 0, "torus radii must not be negative");
    Require(segments >= 3 && rings >= 3, "torus needs at least 3 segments and 3 rings");
    Builder b(mesh);
    std::uint32_t first = 0;
    for (int s = 0; s <= segments; ++s) {
        float u = 2.0f * kPi * Frac(s, segments);
        glm::vec3 centre(radius * std::cos(u), 0, radius * std::sin(u));
        for (int r = 0; r <= rings; ++r) {
            float v = 2.0f * kPi * Frac(r, rings);
            // Points from the tube's centre to its surface: away from the y axis at v = 0, up at a
            // quarter turn, towards the axis at half a turn.
            glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            std::uint32_t idx =
                b.Vertex(centre + n * tubeRadius, n, {Frac(s, segments), Frac(r, rings)});
            if (s == 0 && r == 0)
                first = idx;
        }
    }
    // The outer loop steps around the y axis, so segments are the rows here, the reverse of
    // Sphere.
    b.Grid(first, segments, rings);
}

void Plane(Mesh& mesh, const glm::vec2& size, int subdivisions) {
    Require(size.x >= 0 && size.y >= 0, "plane size must not be negative");
    Require(subdivisions >= 1, "plane needs at least 1 subdivision");
    Builder b(mesh);
    std::uint32_t first = 0;
    for (int r = 0; r <= subdivisions; ++r) {
        for (int c = 0; c <= subdivisions; ++c) {
            float u = Frac(c, subdivisions), v = Frac(r, subdivisions);
            // Subtracting 0.5 centres the plane: size 10 with 2 subdivisions puts columns at -5, 0
            // and 5. The second component of size is the depth along z.
            std::uint32_t idx =
                b.Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
            if (r == 0 && c == 0)
                first = idx;
        }
    }
    b.Grid(first, subdivisions, subdivisions);
}

void Quad(Mesh& mesh, const glm::vec2& size) {
    Require(size.x >= 0 && size.y >= 0, "quad size must not be negative");
    Builder b(mesh);
    glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0, 0, -1);
    // This corner order faces +z by itself; Triangle swaps it to agree with the -z normal.
    std::uint32_t a = b.Vertex({-h.x, -h.y, 0}, n, {0, 0});
    b.Vertex({h.x, -h.y, 0}, n, {1, 0});
    b.Vertex({h.x, h.y, 0}, n, {1, 1});
    b.Vertex({-h.x, h.y, 0}, n, {0, 1});
    b.QuadFace(a, a + 1, a + 2, a + 3);
}

void Tube(Mesh& mesh, const std::vector<glm::vec3>& path, float baseRadius,
          const std::vector<float>& radii, int segments, int rings) {
    Require(baseRadius >= 0, "tube radius must not be negative");
    for (float r : radii)
        Require(r >= 0, "tube radii must not be negative");
    Require(segments >= 3 && rings >= 1, "tube needs at least 3 segments and 1 ring per span");
    // Repeated points would give the curve a zero-length tangent.
    std::vector<glm::vec3> points;
    for (const glm::vec3& p : path) {
        // Compared with the last point kept, not the last one read, so a run of tiny steps still
        // adds a point once it has moved far enough.
        if (points.empty() || glm::distance(p, points.back()) > 1e-5f)
            points.push_back(p);
    }
    Require(points.size() >= 2, "tube needs a path of at least 2 distinct points");

    // Centre line: the curve through every point, ends continued straight.
    const std::size_t spans = points.size() - 1;
    std::vector<glm::vec3> centres;
    centres.reserve(spans * static_cast<std::size_t>(rings) + 1);
    for (std::size_t i = 0; i < spans; ++i) {
        const glm::vec3& p1 = points[i];
        const glm::vec3& p2 = points[i + 1];
        // Mirrors the neighbour through the end point: p1 = 0 and p2 = 1 give p0 = -1. A path of
        // two points thus becomes a straight line with evenly spaced samples.
        glm::vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;
        glm::vec3 p3 = i + 2 < points.size() ? points[i + 2] : 2.0f * p2 - p1;
        // Stops short of t = 1, as the next span starts on that point and would store it twice.
        // Three points with 8 rings give 2 * 8 + 1 = 17 centres, the last one added after the
        // loop.
        for (int r = 0; r < rings; ++r)
            centres.push_back(CatmullRom(p0, p1, p2, p3, Frac(r, rings)));
    }
    centres.push_back(points.back());
    const std::size_t n = centres.size();

    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::distance(centres[i], centres[i - 1]);
    const float length = along.back();
    std::vector<glm::vec3> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Direction between the neighbours on both sides, or one-sided at the ends where the index
        // is clamped.
        glm::vec3 d = centres[std::min(i + 1, n - 1)] - centres[i > 0 ? i - 1 : 0];
        // Where the curve doubles back the neighbours can coincide; the previous direction is then
        // kept rather than normalising zero.
        tangents[i] = glm::dot(d, d) > 1e-12f ? glm::normalize(d)
                                              : (i > 0 ? tangents[i - 1] : glm::vec3(0, 0, 1));
    }
    std::vector<float> radius(n);
    // Looked up by distance travelled, not by index, so unevenly spaced path points do not shift
    // the radii.
    for (std::size_t i = 0; i < n; ++i)
        radius[i] = RadiusAt(radii, baseRadius, length > 0 ? along[i] / length : 0.0f);

    Builder b(mesh);
    glm::vec3 normal = Perpendicular(tangents[0]);
    // The cross-section axes at both ends, which the caps share (set by the loop, which runs at
    // least once; initialised so an optimiser that cannot see that stays quiet).
    glm::vec3 startAxes[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 endAxes[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& t = tangents[i];
        // Parallel transport: the frame turns only as much as the curve does, so the
        // surface does not twist about the centre line.
        glm::vec3 carried = normal - t * glm::dot(normal, t);
        // If the new tangent runs along the old normal nothing is left to carry, and a fresh
        // perpendicular starts the frame again.
        normal = glm::dot(carried, carried) > 1e-10f ? glm::normalize(carried) : Perpendicular(t);
        glm::vec3 binormal = glm::cross(t, normal);
        // Where the radius changes the surface leans; its normal tilts against the growth.
        std::size_t lo = i > 0 ? i - 1 : 0, hi = std::min(i + 1, n - 1);
        float ds = along[hi] - along[lo];
        // Growing from 1 to 2 over a distance of 1 gives a slope of 1, and the normal leans back
        // 45 degrees against the tangent.
        float slope = ds > 1e-6f ? (radius[hi] - radius[lo]) / ds : 0.0f;
        float v = length > 0 ? along[i] / length : 0.0f;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * Frac(s, segments);
            glm::vec3 radial = std::cos(phi) * normal + std::sin(phi) * binormal;
            std::uint32_t idx =
                b.Vertex(centres[i] + radial * radius[i], glm::normalize(radial - slope * t),
                         {Frac(s, segments), v});
            if (i == 0 && s == 0)
                first = idx;
        }
        // Kept because the next steps overwrite normal and binormal.
        if (i == 0) {
            startAxes[0] = normal;
            startAxes[1] = binormal;
        }
        endAxes[0] = normal;
        endAxes[1] = binormal;
    }
    b.Grid(first, static_cast<int>(n - 1), segments);
    // The first cap looks back along the path and the last one forward. Reusing the side's axes
    // puts each rim vertex exactly on a side vertex, so no gap shows even where the frame has
    // turned.
    b.Cap(centres.front(), -tangents.front(), startAxes[0], startAxes[1], radius.front(), segments);
    b.Cap(centres.back(), tangents.back(), endAxes[0], endAxes[1], radius.back(), segments);
}

void Build(const PrimitiveDesc& d, Mesh& mesh) {
    switch (d.primitive) {
        case PrimitiveType::None: {
            // Creating and destroying a Builder is enough to empty the mesh, reset its bounds and
            // give it a new version.
            Builder empty(mesh);
            return;
        }
        case PrimitiveType::Box:
            return Box(mesh, d.size);
        case PrimitiveType::Sphere:
            return Sphere(mesh, d.radius, d.segments, d.rings);
        case PrimitiveType::Cylinder:
            return Cylinder(mesh, d.radius, d.height, d.segments);
        case PrimitiveType::Cone:
            return Cone(mesh, d.radius, d.height, d.segments);
        case PrimitiveType::Capsule:
            return Capsule(mesh, d.radius, d.height, d.segments, d.rings);
        case PrimitiveType::Torus:
            return Torus(mesh, d.radius, d.tubeRadius, d.segments, d.rings);
        case PrimitiveType::Plane:
            // Rings serve as the subdivisions, so the description's default of 12 makes 144
            // squares, or 288 triangles.
            return Plane(mesh, {d.size.x, d.size.z}, d.rings);
        case PrimitiveType::Quad:
            return Quad(mesh, {d.size.x, d.size.y});
        case PrimitiveType::Tube:
            return Tube(mesh, d.path, d.radius, d.radii, d.segments, d.rings);
    }
    // Reached for a value outside the enum, such as one cast from a bad number; the mesh has not
    // been touched by then.
    throw std::invalid_argument("mesh primitive: unknown primitive type");
}

}  // namespace MeshPrimitives
}  // namespace platform
