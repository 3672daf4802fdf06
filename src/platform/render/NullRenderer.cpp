/*
 * Runs the frame steps without drawing: it sets the screen size, raises OnBeforeRender, then
 * builds one list per camera and counts overlay batches. The event comes before anything is read,
 * so subscribers can still update their meshes and overlays.
 */
#include "platform/render/NullRenderer.h"

#include "platform/render/RenderWorld.h"

namespace platform {

void NullRenderer::Render(Scene& scene, const RenderTarget& target) {
    RenderWorld& world = scene.Module<RenderWorld>();
    world.SetScreenSize(target.width, target.height);
    if (world.OnBeforeRender.HasSubscribers())
        world.OnBeforeRender.Invoke();
    world.CamerasInRenderOrder(_cameras);
    // The vector never shrinks, so after a frame with fewer cameras the tail holds older lists;
    // _used counts the current ones.
    if (_lists.size() < _cameras.size())
        _lists.resize(_cameras.size());
    _used = _cameras.size();
    for (std::size_t i = 0; i < _cameras.size(); ++i)
        world.BuildDrawList(*_cameras[i], _lists[i]);
    _overlayBatches = 0;
    for (std::size_t i = 0; i < world.OverlayCount(); ++i) {
        _overlayBatches += world.OverlayAt(i)->batches.size();
    }
    ++_frames;
}

}  // namespace platform
