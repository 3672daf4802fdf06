#include "platform/gl/GlMeshCache.h"

#include <cstring>

namespace platform::gl {
namespace {

// position 3, normal 3, uv 2, colour 4
constexpr std::size_t kFloatsPerVertex = 12;
constexpr GLsizei kStride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));

void Destroy(GlMesh& m) {
    if (m.vao)
        glDeleteVertexArrays(1, &m.vao);
    if (m.vbo)
        glDeleteBuffers(1, &m.vbo);
    if (m.ibo)
        glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
}

const void* Offset(std::size_t floats) {
    return reinterpret_cast<const void*>(floats * sizeof(float));
}

// Sends `bytes` into the bound buffer, growing it (to twice the need, for streamed meshes) only
// when it is too small. Streamed buffers are orphaned first so the driver need not wait for
// the previous frame's draws.
void Send(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes, bool dynamic) {
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (bytes > capacity || (!dynamic && bytes != capacity)) {
        capacity = dynamic ? bytes * 2 : bytes;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    } else if (dynamic) {
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gl] : _meshes)
        Destroy(gl);
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh, std::uint64_t frame) {
    GlMesh& gl = _meshes[&mesh];
    if (gl.vao == 0 || gl.version != mesh.Version())
        Upload(mesh, gl);
    gl.lastUsedFrame = frame;
    return gl;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl) {
    if (gl.vao == 0) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(3));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, Offset(6));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, Offset(8));
    } else {
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    }

    const std::size_t n = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    const bool hasColors = mesh.colors.size() == n;
    _vertices.resize(n * kFloatsPerVertex);
    float* v = _vertices.data();
    for (std::size_t i = 0; i < n; ++i, v += kFloatsPerVertex) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3 nn = hasNormals ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = hasUvs ? mesh.uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = hasColors ? mesh.colors[i] : glm::vec4(1.0f);
        const float row[kFloatsPerVertex] = {p.x,  p.y,  p.z, nn.x, nn.y, nn.z,
                                             uv.x, uv.y, c.x, c.y,  c.z,  c.w};
        std::memcpy(v, row, sizeof row);
    }

    _indices.clear();
    gl.first.clear();
    gl.count.clear();
    for (const auto& sub : mesh.submeshes) {
        gl.first.push_back(static_cast<std::uint32_t>(_indices.size()));
        // Indices past the vertices would read outside the buffer: such triangles are dropped.
        std::uint32_t kept = 0;
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n)
                continue;
            _indices.insert(_indices.end(), {sub[i], sub[i + 1], sub[i + 2]});
            kept += 3;
        }
        gl.count.push_back(kept);
    }

    Send(GL_ARRAY_BUFFER, gl.vboBytes, _vertices.data(), _vertices.size() * sizeof(float),
         mesh.dynamic);
    // The element buffer binding is part of the VAO, bound above.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    Send(GL_ELEMENT_ARRAY_BUFFER, gl.iboBytes, _indices.data(),
         _indices.size() * sizeof(std::uint32_t), mesh.dynamic);
    glBindVertexArray(0);
    gl.version = mesh.Version();
    ++_uploads;
}

void GlMeshCache::Collect(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (frame - it->second.lastUsedFrame > maxAge) {
            Destroy(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl
