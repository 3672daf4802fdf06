/*
 * Switches a panel's root node, canvas and visibility flag together, then passes control to the
 * hooks that derived panels override.
 */
#include "ui/UIPanel.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace game {

void UIPanel::Show() {
    if (_Root)
        _Root->SetActive(true);
    if (PanelCanvas)
        PanelCanvas->SetEnabled(true);
    _isVisible = true;
    UpdateView();
    OnShow();
}

void UIPanel::Hide() {
    // Cleared first, so OnHide and anything the deactivation triggers already see IsVisible() as
    // false.
    _isVisible = false;
    HideContent();
    OnHide();
}

void UIPanel::HideImmediately() {
    HideContent();
    _isVisible = false;
}

void UIPanel::HideContent() {
    if (PanelCanvas)
        PanelCanvas->SetEnabled(false);
    if (_Root)
        _Root->SetActive(false);
}

void UIPanel::Reflect(platform::FieldVisitor& v) {
    v("_Root", _Root);
    v("PanelCanvas", PanelCanvas);
    v("PanelType", PanelType);
}

}  // namespace game
