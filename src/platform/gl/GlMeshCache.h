#pragma once
// GPU copies of CPU meshes, keyed by the mesh's address and re-uploaded when its Version()
// changes (versions are unique per process, so a new mesh at a freed address is never taken
// for the old one). Each of a mesh's streams is sent straight from its own array into a block of
// the vertex buffer, and its index lists straight from theirs: no CPU-side copy. Index lists
// are re-sent only when the mesh's IndexVersion() changed. Dynamic meshes
// stream through orphaned buffers that only grow, so a mesh rebuilt every frame at a steady size
// allocates nothing. Entries not drawn for a while are dropped.
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform::gl {

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::size_t vboBytes = 0;
    std::size_t iboBytes = 0;
    std::uint64_t version = 0;
    std::uint64_t indexVersion = 0;
    std::size_t indexedVertices = 0;
    std::uint64_t lastUsedFrame = 0;
    // First index and index count of each submesh in the shared index buffer.
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> count;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Uploaded and bound-ready (its VAO holds the layout); valid until the next Collect.
    const GlMesh& Get(const Mesh& mesh, std::uint64_t frame);
    // Drops entries unused for `maxAge` frames.
    void Collect(std::uint64_t frame, std::uint64_t maxAge);
    std::size_t Size() const { return _meshes.size(); }
    // Number of uploads so far (tests check that unchanged meshes are not re-sent).
    std::uint64_t Uploads() const { return _uploads; }

private:
    void Upload(const Mesh& mesh, GlMesh& gl);
    // Into the bound VAO's element buffer.
    void UploadIndices(const Mesh& mesh, GlMesh& gl);

    std::unordered_map<const Mesh*, GlMesh> _meshes;
    // Staging for an index list with indices past its vertices, reused.
    std::vector<std::uint32_t> _indices;
    std::uint64_t _uploads = 0;
};

}  // namespace platform::gl
