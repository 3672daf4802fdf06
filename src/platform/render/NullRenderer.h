#pragma once
// The headless renderer: draws nothing but builds each camera's draw list as a real renderer
// would, so tests can check what would be drawn and in which order.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"

namespace platform {

class Camera;

class NullRenderer : public IRenderer {
public:
    void Render(Scene& scene, const RenderTarget& target) override;
    std::string_view Name() const override { return "null"; }

    // Lists of the last Render, one per camera in render order.
    std::size_t ListCount() const { return _used; }
    const DrawList& List(std::size_t i) const { return _lists.at(i); }
    int FramesRendered() const { return _frames; }
    // Overlay batches seen in the last Render.
    std::size_t OverlayBatches() const { return _overlayBatches; }

private:
    std::vector<DrawList> _lists;
    std::vector<Camera*> _cameras;
    std::size_t _used = 0;
    std::size_t _overlayBatches = 0;
    int _frames = 0;
};

}  // namespace platform
