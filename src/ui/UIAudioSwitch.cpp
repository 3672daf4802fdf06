/*
 * Ties a two-state button to one stored audio setting, chosen by Kind. The component keeps no copy
 * of the value: IsOn reads the setting each time, UpdateView activates one of the two nodes from
 * it, and G_Toggle writes the opposite value before it refreshes the view and the sound service.
 */
#include "ui/UIAudioSwitch.h"

#include "framework/GameSettingsManager.h"
#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "platform/core/Node.h"

namespace game {

bool UIAudioSwitch::IsOn() const {
    return Kind == AudioSwitchKind::Sound ? GameSettingsManager::IsSoundEnabled()
                                          : GameSettingsManager::IsMusicEnabled();
}

void UIAudioSwitch::UpdateView() {
    const bool on = IsOn();
    if (OnState)
        OnState->SetActive(on);
    if (OffState)
        OffState->SetActive(!on);
}

void UIAudioSwitch::G_Toggle() {
    if (Kind == AudioSwitchKind::Sound)
        GameSettingsManager::SetIsSoundEnabled(!IsOn());
    else
        GameSettingsManager::SetIsMusicEnabled(!IsOn());
    UpdateView();
    // Before the services are initialised the setting and the view still change; only the sound
    // service is not told.
    if (ServicesHub::Container && ServicesHub::Container->IsServicesInitialized()) {
        auto& sounds = ServicesHub::Container->Resolve<SoundService>();
        sounds.ApplySwitches();
        // The click sounded before the switch while sound was on; switched on, it sounds now.
        if (Kind == AudioSwitchKind::Sound && IsOn())
            sounds.Play("button_tap");
    }
}

void UIAudioSwitch::OnEnable() {
    UpdateView();
}

bool UIAudioSwitch::OnUIAction(std::string_view action) {
    // False tells the caller that the action was not handled here.
    if (action != "G_Toggle")
        return false;
    G_Toggle();
    return true;
}

void UIAudioSwitch::Reflect(platform::FieldVisitor& v) {
    v("Kind", Kind);
    v("OnState", OnState);
    v("OffState", OffState);
}

}  // namespace game
