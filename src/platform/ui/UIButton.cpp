/*
 * Handles a button's press state, tint and click. Pointer events set or clear the pressed flag,
 * and ApplyTint turns that flag and the interactable state into a colour on the target graphic.
 * Click checks that the button is usable, then notifies the shared event, the button's own event
 * and the authored actions, in that order.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {

void UIButton::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Dropped here so that the pressed tint does not return when the button is made interactable
    // again.
    if (!interactable)
        _pressed = false;
    ApplyTint();
}

bool UIButton::IsInteractable() const {
    return _interactable && node() && CanvasGroup::GroupsAllowInteraction(GetNode());
}

// An explicitly assigned graphic wins over one on the button's own node; with neither, tinting
// does nothing.
Graphic* UIButton::Target() const {
    if (TargetGraphic)
        return TargetGraphic;
    return node() ? GetNode().GetComponent<Graphic>() : nullptr;
}

void UIButton::ApplyTint() {
    ApplyTint(IsInteractable());
}

// Disabled outranks pressed. The state is a parameter so that RefreshLook can pass what the draw
// walk already knows.
void UIButton::ApplyTint(bool interactable) {
    Graphic* g = Target();
    if (!g)
        return;
    if (!interactable) {
        g->Tint = DisabledColor;
    } else if (_pressed) {
        g->Tint = PressedColor;
    } else {
        g->Tint = NormalColor;
    }
}

// One event shared by all buttons, created on first use.
Event<>& UIButton::OnAnyClick() {
    static Event<> event;
    return event;
}

void UIButton::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled())
        return;
    if (OnAnyClick().HasSubscribers())
        OnAnyClick().Invoke();
    OnClick.Invoke();
    for (const UIAction& action : OnClickActions) {
        if (!action.Target)
            continue;
        bool handled = false;
        Node* target = action.Target;
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
            Component* c = target->ComponentAt(i);
            if (!c->IsActiveAndEnabled())
                continue;
            // Every enabled receiver on the target is offered the action. The call stands left of
            // the ||, so an earlier success does not skip it.
            if (auto* receiver = dynamic_cast<IUIActionReceiver*>(c))
                handled = receiver->OnUIAction(action.Method) || handled;
        }
        if (!handled)
            Log::Warning("{}: no receiver on {} took the action {}", GetNode().Path(),
                         target->Path(), action.Method);
    }
}

void UIButton::OnPointerDown(PointerEventData&) {
    // A press on an unusable button leaves the flag clear, so it keeps its disabled tint.
    _pressed = IsInteractable();
    ApplyTint();
}

void UIButton::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void UIButton::OnPointerClick(PointerEventData&) {
    Click();
}

void UIButton::OnEnable() {
    ApplyTint();
}

void UIButton::OnDisable() {
    // Cleared so that a button disabled in mid-press does not look pressed when enabled again.
    _pressed = false;
    ApplyTint();
}

// Canvas groups above can change without telling the button; the draw walk knows them.
void UIButton::RefreshLook(bool groupsInteractable) {
    ApplyTint(_interactable && groupsInteractable);
}

void UIButton::Reflect(FieldVisitor& v) {
    v("Interactable", _interactable);
    v("TargetGraphic", TargetGraphic);
    v("NormalColor", NormalColor);
    v("PressedColor", PressedColor);
    v("DisabledColor", DisabledColor);
    v("OnClickActions", OnClickActions);
}

}  // namespace platform
