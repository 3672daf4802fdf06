#pragma once
// The OpenGL ES 3.0 forward renderer. Needs a current GLES 3 context for its whole life
// (construction compiles the shaders); draws into whatever framebuffer is bound when Render
// is called (the window's, or an offscreen one), over the viewport (0, 0, width, height).
//
// Per camera, in depth order: clear (sky or background colour, depth only, or nothing), the
// flat background picture or the sky, opaque items, then blended ones; after every camera,
// the scene's 2D overlays. Opaque items are grouped by what they draw with, and each run of
// items sharing mesh, program, texture and properties is one instanced draw call; blended
// items keep their back-to-front order, like neighbours sharing a call. Front faces are clockwise
// on screen (see MeshPrimitives.h). Colour writes leave the target's alpha at 1, so screenshots are
// opaque.
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlOverlayPass.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"
#include "platform/render/Material.h"

namespace platform {
class Camera;
class Material;
class RenderWorld;
}  // namespace platform

namespace platform::gl {

struct GlFrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;  // mesh items drawn, batched or not
    std::uint64_t triangles = 0;
};

class GlRenderer : public IRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;

    void Render(Scene& scene, const RenderTarget& target) override;
    std::string_view Name() const override { return "gles3"; }

    const GlFrameStats& LastFrame() const { return _stats; }
    const GlMeshCache& Meshes() const { return _meshes; }
    const GlTextureCache& Textures() const { return _textures; }

private:
    struct MeshProgram {
        GlProgram program;
        GLint viewProj = -1, mainTexST = -1, cameraPos = -1, cameraForward = -1, color = -1,
              emission = -1, mainTex = -1, lightDir = -1, lightColor = -1, ambient = -1,
              fogColor = -1, fog = -1, time = -1, water = -1, foamColor = -1;
        std::uint64_t pass = 0;  // the camera pass its per-pass uniforms were set for
        void Locate();
    };
    struct SkyProgram {
        GlProgram program;
        GLint invViewProj = -1, cameraPos = -1, topColor = -1, horizonColor = -1, bottomColor = -1,
              exponent = -1, useTexture = -1, mainTex = -1, color = -1;
    };

    // One mesh item resolved to what its draw call needs. Consecutive items with equal state
    // (the same mesh, submesh, program, texture and properties) become one instanced call.
    struct ItemState {
        MeshProgram* program = nullptr;
        const GlMesh* mesh = nullptr;
        std::uint32_t submesh = 0;
        GLuint texture = 0;
        CullMode cull = CullMode::Back;
        BlendMode blend = BlendMode::Alpha;
        bool blended = false;
        int queue = 0;
        std::uint32_t item = 0;  // index in the draw list
        glm::vec4 color{1.0f}, emission{0.0f}, mainTexST{1, 1, 0, 0}, water{0.0f}, foam{0.0f};
        bool SameDraw(const ItemState& o) const;
    };
    static constexpr std::size_t kMaxBatch = 512;

    void RenderCamera(RenderWorld& world, const Camera& camera, const RenderTarget& target);
    void DrawSky(const Material& sky, const DrawList& list);
    void DrawItems(const RenderWorld& world, const DrawList& list);
    void ResolveItems(const DrawList& list);
    // Writes every item's instance data in draw order and sends it in one upload.
    void UploadInstances(const DrawList& list);
    void DrawBatch(const RenderWorld& world, const DrawList& list, std::size_t first,
                   std::size_t count);
    MeshProgram& ProgramFor(const Material& material);
    void SetPassUniforms(MeshProgram& p, const RenderWorld& world, const DrawList& list);

    MeshProgram _lit;
    MeshProgram _unlit;
    MeshProgram _water;
    SkyProgram _sky;
    GLuint _emptyVao = 0;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    std::unique_ptr<GlOverlayPass> _overlay;
    std::vector<Camera*> _cameras;
    DrawList _list;
    std::uint64_t _frame = 0;
    std::uint64_t _pass = 0;
    GlFrameStats _stats;
    std::vector<std::string> _warnedShaders;
    std::vector<ItemState> _states;  // reused: a warm frame allocates nothing
    std::vector<float> _instanceData;
    GLuint _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
};

}  // namespace platform::gl
