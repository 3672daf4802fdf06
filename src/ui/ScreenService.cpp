/*
 * Keeps a pool of the panels found under the UI root and switches between them by type. Init fills
 * the pool; ShowPanelByType then searches it and moves the current reference to the panel it
 * finds.
 */
#include "ui/ScreenService.h"

#include "framework/GameSceneReferences.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "ui/UIPanel.h"

namespace game {

void ScreenService::Init() {
    platform::Node* root = GameSceneReferences::UiRoot();
    if (!root) {
        platform::Log::Warning("the UI root is not set: there are no panels to show");
        return;
    }
    for (UIPanel* panel : root->GetComponentsInChildren<UIPanel>()) {
        panel->Init();
        // A second panel of the same type is still initialised above, but stays out of the pool.
        if (!PanelOfType(panel->PanelType))
            _panelsPool.emplace_back(panel->PanelType, panel);
    }
}

UIPanel* ScreenService::PanelOfType(UIPanelType type) const {
    for (const auto& [t, panel] : _panelsPool) {
        if (t == type)
            return panel;
    }
    return nullptr;
}

void ScreenService::ShowPanelByType(UIPanelType type, bool shouldHideCurrent) {
    platform::Log::Info("[SCREEN] Screen of type {} is showed", UIPanelTypeName(type));
    if (_currentPanel && _currentPanel->PanelType == type) {
        _currentPanel->UpdateView();
        return;
    }
    if (shouldHideCurrent && _currentPanel)
        _currentPanel->Hide();
    // A type with no pooled panel leaves the current reference as it was.
    if (UIPanel* panel = PanelOfType(type)) {
        _currentPanel = panel;
        panel->Show();
    }
}

}  // namespace game
