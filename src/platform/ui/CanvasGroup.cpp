/*
 * Decides whether controls may be used by walking from a node up to the root, nearest group first.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Node.h"

namespace platform {

bool CanvasGroup::GroupsAllowInteraction(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* ui = dynamic_cast<UIBehaviour*>(n->ComponentAt(i));
            if (!ui || ui->Kind() != UIKind::CanvasGroup || !ui->Enabled() || ui->IsDestroyed())
                continue;
            auto* group = static_cast<CanvasGroup*>(ui);
            // Tested before IgnoreParentGroups, so a non-interactable group blocks its subtree
            // even when it cuts off the groups above.
            if (!group->Interactable)
                return false;
            if (group->IgnoreParentGroups)
                return true;
        }
    }
    return true;
}

}  // namespace platform
