/*
 * Shows the stored vibration setting by activating one of two nodes and flips it on "G_Toggle". No
 * copy of the setting is kept here, so a change made elsewhere appears only after another
 * UpdateView call.
 */
#include "ui/UIVibroButton.h"

#include "framework/GameSettingsManager.h"
#include "platform/core/Node.h"

namespace game {

void UIVibroButton::UpdateView() {
    const bool enabled = GameSettingsManager::IsVibroEnabled();
    if (OnState)
        OnState->SetActive(enabled);
    if (OffState)
        OffState->SetActive(!enabled);
}

void UIVibroButton::G_Toggle() {
    GameSettingsManager::SetIsVibroEnabled(!GameSettingsManager::IsVibroEnabled());
    UpdateView();
}

bool UIVibroButton::OnUIAction(std::string_view action) {
    if (action != "G_Toggle")
        return false;
    G_Toggle();
    return true;
}

void UIVibroButton::Reflect(platform::FieldVisitor& v) {
    v("OnState", OnState);
    v("OffState", OffState);
}

}  // namespace game
