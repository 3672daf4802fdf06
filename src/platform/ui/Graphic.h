#pragma once
// Base of everything the UI draws (images, texts). A graphic draws into its node's
// RectTransform rectangle; with RaycastTarget set it also catches pointers over that
// rectangle, which then go to the handlers on its node or the nearest parent that has them.
#include <glm/glm.hpp>

#include "platform/ui/UIBehaviour.h"

namespace platform {

class RectTransform;
class UIDrawContext;

class Graphic : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::Graphic; }

    glm::vec4 Color{1.0f};
    bool RaycastTarget = true;

    // Multiplies Color; set by controls (a button's press and disabled tints), not authored.
    glm::vec4 Tint{1.0f};

    glm::vec4 EffectiveColor(float alpha) const {
        glm::vec4 c = Color * Tint;
        c.a *= alpha;
        return c;
    }

    // Appends the graphic's geometry. `alpha` is the product of the canvas groups above.
    virtual void Populate(UIDrawContext& context, const RectTransform& rect, float alpha) = 0;

    void Reflect(FieldVisitor& v) override {
        v("Color", Color);
        v("RaycastTarget", RaycastTarget);
    }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace platform
