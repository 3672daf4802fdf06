#include "framework/PrivacyNotice.h"

#include "analytics/Tamsoria.h"
#include "platform/core/Log.h"

namespace game {

using TamsoriaSDK::Tamsoria;

void PrivacyNotice::Awake() {
    if (_panel)
        _panel->SetActive(false);
    // A host that answers by itself (a headless run) keeps its own prompt.
    if (Tamsoria::HasConsentPrompt())
        return;
    _installed = true;
    Tamsoria::SetConsentPrompt([this](std::function<void()> accept) {
        _accept = std::move(accept);
        // The game waits here for the player; say so, or a first run looks hung.
        platform::Log::Info("privacy notice shown: the game starts once the player accepts it");
        if (_panel)
            _panel->SetActive(true);
    });
}

void PrivacyNotice::OnDestroy() {
    if (_installed)
        Tamsoria::SetConsentPrompt(nullptr);
}

bool PrivacyNotice::OnUIAction(std::string_view action) {
    if (action != "G_AcceptPrivacy")
        return false;
    G_AcceptPrivacy();
    return true;
}

void PrivacyNotice::G_AcceptPrivacy() {
    if (!_accept)
        return;
    auto accept = std::move(_accept);
    _accept = nullptr;
    if (_panel)
        _panel->SetActive(false);
    platform::Log::Info("privacy notice accepted");
    accept();
}

}  // namespace game
