/*
 * Switches a snake's body and head between two material pairs on one flag. The constructor finds
 * the body renderer once, and Refresh sends one material to it and the other through the view.
 */
#include "snake/body/SnakeAppearance.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "snake/body/SnakeView.h"

namespace game {

SnakeAppearance::SnakeAppearance(platform::Node& snake, Materials materials, SnakeView& view)
    : _materials(std::move(materials)),
      _view(view),
      _tailRenderer(snake.GetComponent<platform::MeshRenderer>()) {
    // Throwing here lets Refresh use the pointer without a check.
    if (!_tailRenderer) {
        throw platform::NullReferenceError(
            fmt::format("snake {} has no body renderer to dress", snake.Path()));
    }
}

void SnakeAppearance::Refresh(bool isTooBig) {
    _tailRenderer->SetSharedMaterial(0,
                                     isTooBig ? _materials.CannotEatTail : _materials.CanEatTail);
    _view.SetHeadTexture(isTooBig ? _materials.CannotEatHead : _materials.CanEatHead);
}

}  // namespace game
