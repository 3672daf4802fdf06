#pragma once
// A mesh on the CPU side: one position stream, normals, one UV channel, and triangle lists
// split into submeshes (one per material slot). The renderer re-uploads when Version()
// changes; meshes rebuilt every frame keep their vectors' capacity, so a rebuild of the same
// size allocates nothing. Versions are unique across all meshes of the process, so a cache
// keyed by (address, version) can never mistake a new mesh at a reused address for an old one.
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // (0, 0) samples the bottom-left of a picture, (1, 1) its top-right.
    std::vector<glm::vec2> uvs;
    // Optional per-vertex colour (RGBA, multiplied with the material colour); empty is white.
    std::vector<glm::vec4> colors;
    // Triangle indices per submesh.
    std::vector<std::vector<std::uint32_t>> submeshes{1};
    // Rebuilt every frame: the renderer streams it instead of keeping a static buffer.
    bool dynamic = false;
    std::string name;

    std::vector<std::uint32_t>& Indices(std::size_t submesh = 0) { return submeshes.at(submesh); }
    const std::vector<std::uint32_t>& Indices(std::size_t submesh = 0) const {
        return submeshes.at(submesh);
    }

    // Keeps capacity.
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        for (auto& s : submeshes)
            s.clear();
        MarkDirty();
    }
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    // For a producer that already knows the bounds of what it wrote.
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    const Bounds& GetBounds() const { return _bounds; }

    void MarkDirty() {
        _version = NextVersion();
        _indexVersion = _version;
    }
    // For a producer that rewrote the vertex streams and left every index list as it was: the
    // renderer re-sends the vertices only.
    void MarkVerticesDirty() { _version = NextVersion(); }
    std::uint64_t Version() const { return _version; }
    // Changes with the index lists (by MarkDirty); never newer than Version().
    std::uint64_t IndexVersion() const { return _indexVersion; }

private:
    static std::uint64_t NextVersion() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    Bounds _bounds;
    std::uint64_t _version = NextVersion();
    std::uint64_t _indexVersion = _version;
};

}  // namespace platform
