#pragma once
// Shows one panel at a time. At Init it collects the panels under the UI root (those whose
// node is active then), initialises them (which hides them) and pools them by type, the first
// found of a type winning. Asking for a type makes that panel current and shows it, hiding
// the one that was current when asked to; asking for the type already current only refreshes
// it. Every request is logged, also for a type no panel has.
#include <utility>
#include <vector>

#include "framework/IService.h"
#include "ui/UIPanelType.h"

namespace game {

class SceneObjectsService;
class UIPanel;

class ScreenService : public IService {
public:
    explicit ScreenService(SceneObjectsService& objects) : _objects(objects) {}
    void Init() override;

    void ShowPanelByType(UIPanelType type, bool shouldHideCurrent);
    // Hides the current panel; it stays the current reference.
    void HideCurrentPanel() { ShowPanelByType(UIPanelType::UNKNOWN, true); }

    UIPanel* CurrentPanel() const { return _currentPanel; }
    // The pooled panel of a type, or null.
    UIPanel* PanelOfType(UIPanelType type) const;

private:
    [[maybe_unused]] SceneObjectsService& _objects;
    std::vector<std::pair<UIPanelType, UIPanel*>> _panelsPool;
    UIPanel* _currentPanel = nullptr;
};

}  // namespace game
