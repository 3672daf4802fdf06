#pragma once
// A clickable control. A press and release over it clicks it while it is interactable (its
// own flag and every canvas group above allow it): OnClick is raised, then each authored
// action is sent to the IUIActionReceiver components of its target node. Its target graphic
// is tinted by state: normal, pressed (held down) or disabled.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {

class Graphic;

// An action bound in data: the method name sent to the components of Target.
struct UIAction {
    Node* Target = nullptr;
    std::string Method;
    void Reflect(FieldVisitor& v) {
        v("Target", Target);
        v("Method", Method);
    }
};

class UIButton : public ComponentT<UIButton, UIBehaviour>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "UIButton";
    UIKind Kind() const override { return UIKind::Control; }

    // Tinted by state; the graphic on the button's own node when not set.
    Graphic* TargetGraphic = nullptr;
    glm::vec4 NormalColor{1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> OnClick;
    // Raised before a click of any button is handled (the game answers every tap with a sound).
    static Event<>& OnAnyClick();
    std::vector<UIAction> OnClickActions;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // Clicks it as a pointer would (nothing when not interactable).
    void Click();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void RefreshLook(bool groupsInteractable) override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    void ApplyTint();
    void ApplyTint(bool interactable);
    Graphic* Target() const;

    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace platform
