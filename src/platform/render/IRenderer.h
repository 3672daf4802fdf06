#pragma once
// A renderer draws a scene's RenderWorld into a target: every enabled camera in depth order,
// then the 2D overlays. The platform calls Render from the scene's render stage or after
// Scene::Frame returns; either way a renderer sets the world's screen size and raises
// RenderWorld::OnBeforeRender before it reads anything, which is where the UI and the
// particles build their lists.
#include <string_view>

namespace platform {

class Scene;

struct RenderTarget {
    int width = 540;
    int height = 960;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(Scene& scene, const RenderTarget& target) = 0;
    virtual std::string_view Name() const = 0;
};

}  // namespace platform
