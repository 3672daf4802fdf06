/*
 * Computes a canvas's scale from the screen size, tells whether it is the outermost canvas, and
 * registers it with the scene's UISystem while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/UISystem.h"

namespace platform {

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    // Working in logarithms makes doubling and halving cancel out. With reference 1080x1920,
    // screen 2160x1920 and match 0.5, logW is 1 and logH is 0, so the scale is 2^0.5, about 1.41.
    float logW = std::log2(screenSize.x / ReferenceResolution.x);
    float logH = std::log2(screenSize.y / ReferenceResolution.y);
    float match =
        MatchWidthOrHeight < 0.0f ? 0.0f : (MatchWidthOrHeight > 1.0f ? 1.0f : MatchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::IsRootCanvas() const {
    for (Node* n = GetNode().Parent(); n; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            const UIBehaviour* ui = n->ComponentAt(i)->AsUIBehaviour();
            // Enabled() is deliberately not tested here; only a destroyed canvas is passed over.
            if (ui && ui->Kind() == UIKind::Canvas && !ui->IsDestroyed())
                return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    if (Scene* scene = GetScene())
        scene->Module<UISystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (Scene* scene = GetScene()) {
        // The lookup can give null, and then there is nothing to unregister from.
        if (auto* ui = scene->FindModule<UISystem>())
            ui->UnregisterCanvas(this);
    }
}

void Canvas::Reflect(FieldVisitor& v) {
    v("RenderMode", RenderMode);
    v("ReferenceResolution", ReferenceResolution);
    v("MatchWidthOrHeight", MatchWidthOrHeight);
    v("SortOrder", SortOrder);
}

}  // namespace platform
