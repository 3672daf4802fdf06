/*
 * Renders a scene's cameras and then its overlays into the target, keeping GPU copies of meshes
 * and textures between frames. For each camera, the draw list is resolved into flat item states,
 * opaque ones are sorted so that equal states meet, and each run of equal states becomes one
 * instanced draw. The order is fixed: states are resolved and sorted first, then instance data is
 * written in that same order, then batches address it by position. A frame counter ages the
 * caches, while a separate pass counter tells each program when its per-camera uniforms are stale.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace platform::gl {
namespace {

// Meshes and textures not drawn for this many frames give their GPU copies back.
constexpr std::uint64_t kMaxIdleFrames = 300;

// The property block wins over the material, and the fallback is used only when neither has the
// name. FloatOf follows the same order.
glm::vec4 ColorOf(const Material& m, const MaterialPropertyBlock* block, std::string_view name,
                  const glm::vec4& fallback) {
    if (block) {
        if (const glm::vec4* v = block->FindColor(name))
            return *v;
    }
    const glm::vec4* v = m.properties.FindColor(name);
    return v ? *v : fallback;
}

float FloatOf(const Material& m, const MaterialPropertyBlock* block, std::string_view name,
              float fallback) {
    if (block) {
        if (const float* v = block->FindFloat(name))
            return *v;
    }
    const float* v = m.properties.FindFloat(name);
    return v ? *v : fallback;
}

// A block entry counts even when it holds a null texture: it then hides the material's texture
// instead of falling through to it.
const Texture* TextureOf(const Material& m, const MaterialPropertyBlock* block,
                         std::string_view name) {
    if (block) {
        if (const auto* t = block->FindTexture(name))
            return t->get();
    }
    return m.properties.GetTexture(name);
}

// The mode names the side that is dropped, not the side that is kept. Which side is the front
// follows from the clockwise winding set in Render.
void ApplyCull(CullMode mode) {
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

}  // namespace

// One set of locations serves every mesh shader variant: a uniform that a variant lacks gets -1,
// and GL ignores writes to it. Must run after the program is linked, and again if it is replaced.
void GlRenderer::MeshProgram::Locate() {
    viewProj = program.Uniform("u_viewProj");
    mainTexST = program.Uniform("u_mainTexST");
    cameraPos = program.Uniform("u_cameraPos");
    cameraForward = program.Uniform("u_cameraForward");
    color = program.Uniform("u_color");
    emission = program.Uniform("u_emission");
    mainTex = program.Uniform("u_mainTex");
    lightDir = program.Uniform("u_lightDir");
    lightColor = program.Uniform("u_lightColor");
    ambient = program.Uniform("u_ambient");
    fogColor = program.Uniform("u_fogColor");
    fog = program.Uniform("u_fog");
    time = program.Uniform("u_time");
    water = program.Uniform("u_water");
    foamColor = program.Uniform("u_foamColor");
}

GlRenderer::GlRenderer() {
    // The three mesh programs share their sources and differ only in the defines. Moving the
    // linked program into place keeps its GL id.
    _lit.program = GlProgram("lit", kMeshVertex, kMeshFragment, "#define LIT\n");
    _unlit.program = GlProgram("unlit", kMeshVertex, kMeshFragment);
    _water.program = GlProgram("water", kMeshVertex, kMeshFragment, "#define LIT\n#define WATER\n");
    for (MeshProgram* p : {&_lit, &_unlit, &_water})
        p->Locate();
    _sky.program = GlProgram("sky", kSkyVertex, kSkyFragment);
    const GlProgram& s = _sky.program;
    _sky.invViewProj = s.Uniform("u_invViewProj");
    _sky.cameraPos = s.Uniform("u_cameraPos");
    _sky.topColor = s.Uniform("u_topColor");
    _sky.horizonColor = s.Uniform("u_horizonColor");
    _sky.bottomColor = s.Uniform("u_bottomColor");
    _sky.exponent = s.Uniform("u_exponent");
    _sky.useTexture = s.Uniform("u_useTexture");
    _sky.mainTex = s.Uniform("u_mainTex");
    _sky.color = s.Uniform("u_color");
    // Stays without attributes; DrawSky binds it because its triangle reads no vertex buffer.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceVbo);
    _overlay = std::make_unique<GlOverlayPass>();
}

// Needs the GL context to be current still, as do the members that delete their own GL objects
// afterwards.
GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteBuffers(1, &_instanceVbo);
}

void GlRenderer::Render(Scene& scene, const RenderTarget& target) {
    // Advanced before anything is drawn, so all cameras and overlays of this call stamp the cache
    // entries they use with the same frame number.
    ++_frame;
    _stats = GlFrameStats{};
    RenderWorld& world = scene.Module<RenderWorld>();
    world.SetScreenSize(target.width, target.height);
    // Subscribers run after the screen size is set and before cameras are gathered, so changes
    // they make to the scene still count in this frame.
    if (world.OnBeforeRender.HasSubscribers())
        world.OnBeforeRender.Invoke();
    glViewport(0, 0, target.width, target.height);
    glFrontFace(GL_CW);
    // A scissor left on by other code would limit the clears as well as the draws.
    glDisable(GL_SCISSOR_TEST);

    world.CamerasInRenderOrder(_cameras);
    // With no camera nothing else would clear the target, and overlays would blend over old
    // contents.
    if (_cameras.empty()) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : _cameras)
        RenderCamera(world, *camera, target);

    // Overlays come once, after all cameras. Alpha writes are off so that blending changes the
    // colour but leaves the target's alpha as the clears set it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    for (std::size_t i = 0; i < world.OverlayCount(); ++i) {
        _stats.drawCalls +=
            _overlay->Draw(*world.OverlayAt(i), target.width, target.height, _textures, _frame);
    }
    // Overlay drawing leaves depth writes off, and glClear obeys both masks, so they are opened
    // again for whatever clears next.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    // Runs after the last draw, because collecting may delete entries that the item states point
    // to. With a check every 60 frames and a limit of 300, a mesh goes 301 to 360 frames after its
    // last use.
    if (_frame % 60 == 0) {
        _meshes.Collect(_frame, kMaxIdleFrames);
        _textures.Collect(_frame, kMaxIdleFrames);
    }
}

void GlRenderer::RenderCamera(RenderWorld& world, const Camera& camera,
                              const RenderTarget& target) {
    // A new pass number makes each program's uniforms from the previous camera stale; see
    // SetPassUniforms.
    ++_pass;
    ++_stats.cameras;
    world.BuildDrawList(camera, _list);
    const RenderSettings& settings = world.Settings();

    // Must come before the clears, which skip any channel whose mask is off; the previous camera
    // left alpha masked.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const glm::vec4 bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        // Skybox clears the colour too, so the background colour shows when there is neither a
        // sprite nor a sky material.
        case CameraClearFlags::SolidColor:
            glClearColor(bg.x, bg.y, bg.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // The alpha of 1 written by a colour clear survives everything drawn after it, including
    // translucent items.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    if (camera.clearFlags == CameraClearFlags::Skybox) {
        // A background sprite with a width takes precedence over the sky material. Either one is
        // drawn before the items and writes no depth, so every item can cover it.
        if (settings.backgroundSprite && settings.backgroundSprite->Width() > 0) {
            _overlay->DrawCover(*settings.backgroundSprite, settings.backgroundTint, target.width,
                                target.height, _textures, _frame);
            // DrawCover does not report its draw call, so it is counted here.
            ++_stats.drawCalls;
        } else if (settings.skybox) {
            DrawSky(*settings.skybox, _list);
        }
    }
    DrawItems(world, _list);
}

void GlRenderer::DrawSky(const Material& sky, const DrawList& list) {
    // Leaves depth testing and depth writes off; DrawItems and DrawBatch set them again before any
    // mesh is drawn.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(_sky.program.Id());
    // Without the camera's translation the far plane is a direction field around the eye.
    glm::mat4 invViewProj = glm::inverse(list.viewProjection);
    glUniformMatrix4fv(_sky.invViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
    glUniform3fv(_sky.cameraPos, 1, glm::value_ptr(list.cameraPosition));
    const auto& p = sky.properties;
    glUniform4fv(_sky.topColor, 1,
                 glm::value_ptr(p.GetColor(ShaderProperty::TopColor, {0.25f, 0.5f, 0.9f, 1})));
    glUniform4fv(_sky.horizonColor, 1,
                 glm::value_ptr(p.GetColor(ShaderProperty::HorizonColor, {0.8f, 0.9f, 1.0f, 1})));
    glUniform4fv(_sky.bottomColor, 1,
                 glm::value_ptr(p.GetColor(ShaderProperty::BottomColor, {0.6f, 0.7f, 0.8f, 1})));
    glUniform4fv(_sky.color, 1, glm::value_ptr(p.GetColor(ShaderProperty::Color, glm::vec4(1.0f))));
    // Keeps the exponent at 0.01 or more, whatever the material holds.
    glUniform1f(_sky.exponent, std::max(p.GetFloat(ShaderProperty::Exponent, 1.0f), 0.01f));
    const Texture* tex = p.GetTexture(ShaderProperty::MainTex);
    // The shader is told by a flag whether a texture was set, since a texture lookup is bound
    // either way.
    glUniform1f(_sky.useTexture, tex ? 1.0f : 0.0f);
    glUniform1i(_sky.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(tex, _frame));
    glBindVertexArray(_emptyVao);
    // One triangle of three vertices with no vertex arrays enabled.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_stats.drawCalls;
}

// Chooses by shader name. A sky material on an ordinary mesh is drawn unlit, since the sky program
// is only for DrawSky's triangle.
GlRenderer::MeshProgram& GlRenderer::ProgramFor(const Material& material) {
    const std::string& s = material.shader;
    if (s == ShaderName::Lit || s == ShaderName::Transparent)
        return _lit;
    if (s == ShaderName::Unlit)
        return _unlit;
    if (s == ShaderName::Water)
        return _water;
    if (s == ShaderName::Sky)
        return _unlit;
    // Each unknown name is reported once, for the first material seen with it; otherwise the
    // warning would repeat for every item in every frame.
    if (std::find(_warnedShaders.begin(), _warnedShaders.end(), s) == _warnedShaders.end()) {
        _warnedShaders.push_back(s);
        Log::Warning("material '{}' uses unknown shader '{}'; drawing it lit", material.name, s);
    }
    return _lit;
}

// The program must already be in use, since glUniform calls act on the current one. Uniform values
// stay with their program, so once per camera is enough however often batches switch between
// programs.
void GlRenderer::SetPassUniforms(MeshProgram& p, const RenderWorld& world, const DrawList& list) {
    if (p.pass == _pass)
        return;
    p.pass = _pass;
    const RenderSettings& s = world.Settings();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(list.cameraPosition));
    glUniform3fv(p.cameraForward, 1, glm::value_ptr(list.cameraForward));
    const Light* light = world.MainLight();
    // Without a main light the direction is straight down and the radiance zero, so values from an
    // earlier pass do not linger.
    glm::vec3 dir = light ? light->Direction() : glm::vec3(0, -1, 0);
    glm::vec3 radiance = light ? light->Radiance() : glm::vec3(0.0f);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(radiance));
    glUniform3fv(p.ambient, 1, glm::value_ptr(glm::vec3(s.ambientLight)));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(glm::vec3(s.fogColor)));
    // Packs start distance, end distance and an on/off flag into one vector.
    glUniform3f(p.fog, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
    glUniform1f(p.time, static_cast<float>(Time::TimeSinceStart()));
    glUniform1i(p.mainTex, 0);
}

// Whether two items can share one instanced draw: everything DrawBatch sets from the state must
// match, leaving the model matrix to differ. The blend mode counts only for blended items. A NaN
// property equals nothing, so such an item is drawn alone.
bool GlRenderer::ItemState::SameDraw(const ItemState& o) const {
    return program == o.program && mesh == o.mesh && submesh == o.submesh && texture == o.texture &&
           cull == o.cull && blended == o.blended && (!blended || blend == o.blend) &&
           color == o.color && emission == o.emission && mainTexST == o.mainTexST &&
           water == o.water && foam == o.foam;
}

// Turns the list into self-contained states, so that sorting and comparing need no further
// property lookups. It also makes all mesh uploads happen before the first draw of the pass.
void GlRenderer::ResolveItems(const DrawList& list) {
    _states.clear();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        const Material& m = *item.material;
        const GlMesh& gm = _meshes.Get(*item.mesh, _frame);
        // A submesh the mesh lacks, or one left with no indices after upload, is dropped here.
        // From then on positions in `_states` no longer match positions in the list, which is why
        // `item` is kept.
        if (item.submesh >= gm.count.size() || gm.count[item.submesh] == 0)
            continue;
        ItemState st;
        st.program = &ProgramFor(m);
        // The address stays good while later items add meshes, because unordered_map does not move
        // its elements when it grows; only Collect removes them.
        st.mesh = &gm;
        st.submesh = item.submesh;
        st.cull = m.cull;
        st.blend = m.blend;
        // The list holds its opaque items first; everything from firstTransparent on is blended.
        st.blended = i >= list.firstTransparent;
        st.queue = item.queue;
        st.item = static_cast<std::uint32_t>(i);
        const MaterialPropertyBlock* b = item.block;
        st.color = ColorOf(m, b, ShaderProperty::Color, glm::vec4(1.0f));
        st.emission = ColorOf(m, b, ShaderProperty::EmissionColor, glm::vec4(0.0f));
        st.mainTexST = ColorOf(m, b, ShaderProperty::MainTexST, {1, 1, 0, 0});
        // Only the water program reads these, and DrawBatch sends them under the same test.
        if (st.program == &_water) {
            st.water = {FloatOf(m, b, ShaderProperty::RippleSpeed, 1.0f),
                        FloatOf(m, b, ShaderProperty::RippleScale, 0.5f),
                        FloatOf(m, b, ShaderProperty::RippleStrength, 0.3f), 0.0f};
            st.foam = ColorOf(m, b, ShaderProperty::FoamColor, {1, 1, 1, 0.25f});
        }
        st.texture = _textures.Get(TextureOf(m, b, ShaderProperty::MainTex), _frame);
        _states.push_back(st);
    }
    // Opaque items are grouped by what they draw with, in their render queues: the depth test
    // makes their order free, and like items end up next to each other. The list's index
    // breaks ties, so the order is the same every frame. Blended items keep their back-to-front
    // order and batch only where like items already follow each other.
    const auto opaqueEnd =
        std::find_if(_states.begin(), _states.end(), [](const ItemState& s) { return s.blended; });
    // Queue comes first because it is the order the scene asked for; the other keys only bring
    // equal states together. Pointers serve as mere grouping keys. If A, B, A share a queue and
    // differ in mesh, they become A, A, B and take two draws instead of three.
    std::sort(_states.begin(), opaqueEnd, [](const ItemState& a, const ItemState& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.program != b.program)
            return a.program < b.program;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.submesh != b.submesh)
            return a.submesh < b.submesh;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        if (a.cull != b.cull)
            return a.cull < b.cull;
        // Properties by their bytes: a total order even for a NaN someone set from code.
        for (const auto member : {&ItemState::color, &ItemState::emission, &ItemState::mainTexST,
                                  &ItemState::water, &ItemState::foam}) {
            if (const int c = std::memcmp(&(a.*member), &(b.*member), sizeof(glm::vec4)))
                return c < 0;
        }
        return a.item < b.item;
    });
}

namespace {
// Per instance: the model matrix (4 columns), then the normal matrix (3 columns).
constexpr std::size_t kInstanceFloats = 16 + 9;
// 25 floats, so 100 bytes per instance.
constexpr std::size_t kInstanceBytes = kInstanceFloats * sizeof(float);
}  // namespace

// Writes one record per state, in the sorted order, so the state at index i owns the bytes from i
// * 100. It must therefore run after ResolveItems and before any DrawBatch.
void GlRenderer::UploadInstances(const DrawList& list) {
    _instanceData.resize(_states.size() * kInstanceFloats);
    float* out = _instanceData.data();
    for (const ItemState& st : _states) {
        const glm::mat4& model = list.items[st.item].model;
        // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled by
        // (2, 1, 1) scales its normals by (0.5, 1, 1).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        std::memcpy(out, glm::value_ptr(model), 16 * sizeof(float));
        std::memcpy(out + 16, glm::value_ptr(normalMatrix), 9 * sizeof(float));
        out += kInstanceFloats;
    }
    const std::size_t bytes = _instanceData.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Grows at least twofold: with room for 1000 bytes, a need of 1100 reserves 2000.
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    }
    // Orphaned each pass, so a draw still reading the last pass's data never stalls this one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instanceData.data());
}

// Draws `count` consecutive states, taking all shared settings from the first; the caller
// guarantees that the rest match it.
void GlRenderer::DrawBatch(const RenderWorld& world, const DrawList& list, std::size_t first,
                           std::size_t count) {
    const ItemState& st = _states[first];
    if (st.blended) {
        glEnable(GL_BLEND);
        // Additive adds the source, scaled by its alpha, to the target; the other mode also fades
        // the target by the remainder.
        glBlendFunc(GL_SRC_ALPHA,
                    st.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Blended items are still tested against depth but do not write it, so they cannot hide
        // blended items drawn later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    ApplyCull(st.cull);
    MeshProgram& p = *st.program;
    glUseProgram(p.program.Id());
    SetPassUniforms(p, world, list);
    glUniform4fv(p.color, 1, glm::value_ptr(st.color));
    glUniform4fv(p.emission, 1, glm::value_ptr(st.emission));
    glUniform4fv(p.mainTexST, 1, glm::value_ptr(st.mainTexST));
    if (&p == &_water) {
        glUniform4fv(p.water, 1, glm::value_ptr(st.water));
        glUniform4fv(p.foamColor, 1, glm::value_ptr(st.foam));
    }
    glBindTexture(GL_TEXTURE_2D, st.texture);

    const GlMesh& gm = *st.mesh;
    glBindVertexArray(gm.vao);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so the instance
    // buffer must be bound before the loops.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // The batch's start goes into the attribute offsets, as GLES 3.0 has no base-instance draw;
    // the pointers are therefore set again for each batch. For first = 3 the base is 300, model
    // column 2 lies at 332 and normal column 1 at 376.
    const std::size_t base = first * kInstanceBytes;
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(8 + c);
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceBytes,
                              reinterpret_cast<const void*>(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribDivisor(8 + c, 1);
    }
    const std::uint32_t indices = gm.count[st.submesh];
    // The offset is in bytes, while `first` counts indices within the mesh's shared index buffer.
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(gm.first[st.submesh]) *
                                      sizeof(std::uint32_t)),
        static_cast<GLsizei>(count));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(count);
    // A submesh of 36 indices drawn 10 times adds 120 triangles.
    _stats.triangles += static_cast<std::uint64_t>(indices / 3) * count;
}

void GlRenderer::DrawItems(const RenderWorld& world, const DrawList& list) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // DrawBatch binds its texture without choosing a unit, and the mesh programs sample unit 0.
    glActiveTexture(GL_TEXTURE0);
    ResolveItems(list);
    UploadInstances(list);
    // Cuts the states into runs that match their first member, at most kMaxBatch long. States A,
    // A, B give a batch of two at 0 and a batch of one at 2. Each run holds at least one state, so
    // the loop always advances.
    for (std::size_t first = 0; first < _states.size();) {
        std::size_t end = first + 1;
        while (end < _states.size() && end - first < kMaxBatch &&
               _states[end].SameDraw(_states[first]))
            ++end;
        DrawBatch(world, list, first, end - first);
        first = end;
    }
    // Unbinding keeps later buffer bindings from changing the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform::gl
