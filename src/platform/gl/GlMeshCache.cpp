#include "platform/gl/GlMeshCache.h"

#include <algorithm>

namespace platform::gl {
namespace {

// Attribute locations: position 0, normal 1, uv 2, colour 3. Each stream the mesh has is its own
// block of the vertex buffer, sent straight from the mesh's array (nothing is interleaved or
// staged on the CPU); a stream it lacks is a constant: up, (0, 0) and white.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;

void Destroy(GlMesh& m) {
    if (m.vao)
        glDeleteVertexArrays(1, &m.vao);
    if (m.vbo)
        glDeleteBuffers(1, &m.vbo);
    if (m.ibo)
        glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
}

// Makes the bound buffer hold at least `bytes`, growing it (to twice the need, for streamed
// meshes) only when it is too small. A streamed buffer is orphaned every time so the driver need
// not wait for the previous frame's draws; a static one is sized exactly.
void Reserve(GLenum target, std::size_t& capacity, std::size_t bytes, bool dynamic) {
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (bytes > capacity || (!dynamic && bytes != capacity))
        capacity = dynamic ? bytes * 2 : bytes;
    else if (!dynamic)
        return;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
}

void Send(GLenum target, std::size_t offset, const void* data, std::size_t bytes) {
    if (bytes > 0) {
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                        data);
    }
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

namespace {

// Points the attribute at its block, or makes it the constant when the mesh has no such stream.
void Attribute(GLuint location, GLint size, bool present, std::size_t offset,
               const float (&constant)[4]) {
    if (present) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(location);
        glVertexAttrib4fv(location, constant);
    }
}

// Whether every index of the list names one of the `vertices` vertices, as the list's whole
// triangles go (a trailing partial triangle is not drawn).
bool IndicesInRange(const std::vector<std::uint32_t>& indices, std::size_t vertices) {
    const std::size_t whole = indices.size() / 3 * 3;
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < whole; ++i)
        highest = std::max(highest, indices[i]);
    return whole == 0 || highest < vertices;
}

}  // namespace

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl) {
    if (gl.vao == 0) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    // The element buffer binding is part of the VAO.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);

    const std::size_t n = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == n && n > 0;
    const bool hasUvs = mesh.uvs.size() == n && n > 0;
    const bool hasColors = mesh.colors.size() == n && n > 0;
    const std::size_t positionBytes = n * sizeof(glm::vec3);
    const std::size_t normalBytes = hasNormals ? n * sizeof(glm::vec3) : 0;
    const std::size_t uvBytes = hasUvs ? n * sizeof(glm::vec2) : 0;
    const std::size_t colorBytes = hasColors ? n * sizeof(glm::vec4) : 0;
    const std::size_t normalAt = positionBytes;
    const std::size_t uvAt = normalAt + normalBytes;
    const std::size_t colorAt = uvAt + uvBytes;
    const std::size_t vertexBytes = colorAt + colorBytes;
    Reserve(GL_ARRAY_BUFFER, gl.vboBytes, vertexBytes, mesh.dynamic);
    Send(GL_ARRAY_BUFFER, 0, mesh.positions.data(), positionBytes);
    Send(GL_ARRAY_BUFFER, normalAt, mesh.normals.data(), normalBytes);
    Send(GL_ARRAY_BUFFER, uvAt, mesh.uvs.data(), uvBytes);
    Send(GL_ARRAY_BUFFER, colorAt, mesh.colors.data(), colorBytes);
    static constexpr float kUp[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Attribute(kPosition, 3, true, 0, kOrigin);
    Attribute(kNormal, 3, hasNormals, normalAt, kUp);
    Attribute(kUv, 2, hasUvs, uvAt, kOrigin);
    Attribute(kColor, 4, hasColors, colorAt, kWhite);

    // The lists were checked against the vertex count they were sent with.
    if (gl.indexVersion != mesh.IndexVersion() || gl.indexedVertices != n)
        UploadIndices(mesh, gl);
    glBindVertexArray(0);
    gl.version = mesh.Version();
    ++_uploads;
}

void GlMeshCache::UploadIndices(const Mesh& mesh, GlMesh& gl) {
    const std::size_t n = mesh.positions.size();
    // Index lists go as they are; one with indices past the vertices (they would read outside
    // the buffer) goes through the staging list with those triangles dropped.
    gl.first.clear();
    gl.count.clear();
    std::size_t indexBytes = 0;
    for (const auto& sub : mesh.submeshes)
        indexBytes += sub.size() / 3 * 3 * sizeof(std::uint32_t);
    Reserve(GL_ELEMENT_ARRAY_BUFFER, gl.iboBytes, indexBytes, mesh.dynamic);
    std::size_t at = 0;
    for (const auto& sub : mesh.submeshes) {
        const std::uint32_t* data = sub.data();
        std::size_t kept = sub.size() / 3 * 3;
        if (!IndicesInRange(sub, n)) {
            _indices.clear();
            for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
                if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n)
                    continue;
                _indices.insert(_indices.end(), {sub[i], sub[i + 1], sub[i + 2]});
            }
            data = _indices.data();
            kept = _indices.size();
        }
        gl.first.push_back(static_cast<std::uint32_t>(at / sizeof(std::uint32_t)));
        gl.count.push_back(static_cast<std::uint32_t>(kept));
        Send(GL_ELEMENT_ARRAY_BUFFER, at, data, kept * sizeof(std::uint32_t));
        at += kept * sizeof(std::uint32_t);
    }
    gl.indexVersion = mesh.IndexVersion();
    gl.indexedVertices = n;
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
