#include "framework/PrivacyNotice.h"

#include "analytics/Tamsoria.h"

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
    accept();
}

}  // namespace game
