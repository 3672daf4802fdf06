#pragma once
// Base of the components the UI system looks for on every UI node each frame. Naming their
// kind through one virtual call lets a node's components be sorted with one cast each,
// instead of one cast per kind: the walk over the UI runs every frame and on every pointer
// event.
#include "platform/core/Component.h"

namespace platform {

// Control: a widget whose look follows the canvas groups above it (RefreshLook).
enum class UIKind { RectTransform, Canvas, CanvasGroup, Graphic, Control };

class UIBehaviour : public Component {
public:
    virtual UIKind Kind() const = 0;
    UIBehaviour* AsUIBehaviour() final { return this; }
    // Controls: called by the draw walk before their node draws, with whether the canvas
    // groups above let them be used.
    virtual void RefreshLook(bool groupsInteractable) { (void)groupsInteractable; }

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;
};

}  // namespace platform
