#include "ui/UIFailedLevelPanel.h"

#include "framework/GameBootstrapper.h"
#include "framework/states/GameStates.h"
#include "platform/ui/UIButton.h"

namespace game {

void UIFailedLevelPanel::OnShow() {
    if (RestratButton)
        RestratButton->SetInteractable(true);
}

void UIFailedLevelPanel::G_RestartLevel() {
    // Reached by name too, not only through the button: a locked button means a restart is
    // already under way.
    if (RestratButton) {
        if (!RestratButton->Interactable())
            return;
        RestratButton->SetInteractable(false);
    }
    if (GameBootstrapper* boot = GameBootstrapper::Instance())
        boot->GameStateMachine().EnterState<LoadGameState>();
}

bool UIFailedLevelPanel::OnUIAction(std::string_view action) {
    if (action != "G_RestartLevel")
        return false;
    G_RestartLevel();
    return true;
}

void UIFailedLevelPanel::Reflect(platform::FieldVisitor& v) {
    UIPanel::Reflect(v);
    v("RestratButton", RestratButton);
}

}  // namespace game
