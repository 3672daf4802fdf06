#pragma once
// Settings shared by a UI subtree: its alpha multiplies every graphic below, and it can
// make the subtree non-interactable (buttons ignore presses) or transparent to pointers.
// A group with IgnoreParentGroups stops the walk up: groups above it no longer apply.
#include "platform/ui/UIBehaviour.h"

namespace platform {

class CanvasGroup : public ComponentT<CanvasGroup, UIBehaviour> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    UIKind Kind() const override { return UIKind::CanvasGroup; }

    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // Whether the groups on `node` and above let its controls be used.
    static bool GroupsAllowInteraction(const Node& node);

    void Reflect(FieldVisitor& v) override {
        v("Alpha", Alpha);
        v("Interactable", Interactable);
        v("BlocksRaycasts", BlocksRaycasts);
        v("IgnoreParentGroups", IgnoreParentGroups);
    }
};

}  // namespace platform
