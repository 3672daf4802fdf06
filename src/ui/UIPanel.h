#pragma once
// Base of every full-screen panel. A panel lives under the UI root for the whole run and is
// either hidden or shown; only the screen service shows and hides panels, so at most one is
// current. Its content hangs under _Root (active only while shown) and draws through its own
// canvas (enabled only while shown). Panels take no arguments: each resolves the services it
// needs when it is shown.
//
// Show: root on, canvas on, visible, UpdateView, then OnShow. Hide: not visible, canvas off,
// root off, then OnHide (also when the panel was hidden already). Init hides it at once,
// without OnHide.
#include "platform/core/Component.h"
#include "platform/ui/IUIActionReceiver.h"
#include "ui/UIPanelType.h"

namespace platform {
class Canvas;
class Node;
}  // namespace platform

namespace game {

class UIPanel : public platform::Component, public platform::IUIActionReceiver {
public:
    platform::Node* _Root = nullptr;
    platform::Canvas* PanelCanvas = nullptr;
    UIPanelType PanelType = UIPanelType::UNKNOWN;

    bool IsVisible() const { return _isVisible; }

    // Called once by the screen service when it collects the panels.
    virtual void Init() { HideImmediately(); }
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void UpdateView() {}

    void Show();
    void Hide();

    // Panels bind their buttons' clicks by name; the base knows none.
    bool OnUIAction(std::string_view) override { return false; }
    void Reflect(platform::FieldVisitor& v) override;

protected:
    UIPanel() = default;
    // Copies take the authored fields; a copy starts hidden until its service says otherwise.
    UIPanel(const UIPanel& other)
        : Component(other),
          _Root(other._Root),
          PanelCanvas(other.PanelCanvas),
          PanelType(other.PanelType) {}

    void HideImmediately();

private:
    void HideContent();

    bool _isVisible = false;
};

}  // namespace game
