#pragma once
// The scene's render module: tracks the live renderers, cameras and lights (they register
// themselves while enabled), holds the scene's RenderSettings and the 2D overlays drawn on
// top, and turns it all into a camera's DrawList. Renderer-agnostic: the GL renderer and the
// null renderer both draw from it.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class Camera;
class Light;
class MeshRenderer;

class RenderWorld : public SceneModule {
public:
    explicit RenderWorld(Scene& scene);
    ~RenderWorld() override;

    Scene& GetScene() const { return _scene; }
    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }

    void Register(MeshRenderer* renderer);
    void Unregister(MeshRenderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Light* light);
    void Unregister(Light* light);

    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }
    // Room for as many renderers again as are registered now (at least HEADROOM more), so
    // renderers switched on in play (effects, cut-off tails) do not grow the lists mid-frame.
    static constexpr std::size_t HEADROOM = 256;
    void ReserveHeadroom();
    // In enable order.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    // The enabled camera with the lowest depth (the first enabled among equals), or null.
    Camera* MainCamera() const;
    // The first enabled light, or null.
    Light* MainLight() const;
    // Cameras in render order (increasing depth, then enable order) into `out` (cleared).
    void CamerasInRenderOrder(std::vector<Camera*>& out) const;

    // Overlays draw after every camera, in increasing `order` (then in the order added). The
    // list must outlive its registration.
    void AddOverlay(const DrawList2D* list, int order = 0);
    void RemoveOverlay(const DrawList2D* list);
    std::size_t OverlayCount() const { return _overlays.size(); }
    const DrawList2D* OverlayAt(std::size_t i) const { return _overlays.at(i).list; }

    // The size of the target being rendered to; cameras (also ones enabled later) take it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }

    // Fills `out` with what `camera` sees: skips renderers on layers the camera does not draw,
    // without a mesh or outside the view (static meshes only: dynamic ones are rebuilt every
    // frame and may not have fresh bounds), then sorts (see DrawList.h).
    void BuildDrawList(const Camera& camera, DrawList& out) const;

    // Drawn for empty material slots.
    const Material& DefaultMaterial() const;

    // Raised by the renderer at the start of every Render, before it reads any list:
    // producers of overlays and dynamic meshes bring them up to date here.
    Event<> OnBeforeRender;

    // False when nothing will ever draw this scene (a headless run without a screenshot): work
    // that only feeds the picture (the snakes' tube meshes) may skip itself. Whatever reads
    // such work outside drawing (a cut of a snake's body) brings it up to date at that moment.
    // True unless set: tests and tools that draw by hand see every build.
    void SetDrawn(bool drawn) { _drawn = drawn; }
    bool Drawn() const { return _drawn; }

private:
    bool _drawn = true;
    struct Overlay {
        const DrawList2D* list;
        int order;
    };

    Scene& _scene;
    RenderSettings _settings;
    std::vector<MeshRenderer*> _renderers;
    std::vector<std::uint32_t> _rendererOrder;  // parallel to _renderers
    std::uint32_t _nextOrder = 0;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<Overlay> _overlays;
    int _width = 540;
    int _height = 960;
};

}  // namespace platform
