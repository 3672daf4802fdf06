#include "monetisation/AdLoadingScreen.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/UIText.h"

namespace game {

void AdLoadingScreen::Show() {
    GetNode().SetSiblingIndex(0);
    GetNode().SetActive(true);
}

void AdLoadingScreen::Hide() {
    GetNode().SetActive(false);
}

bool AdLoadingScreen::IsShown() const {
    return GetNode().ActiveSelf();
}

void AdLoadingScreen::SetSecondsLeft(float seconds) {
    if (!_timeLeft)
        return;
    const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
    if (whole == _shownSeconds)
        return;
    _shownSeconds = whole;
    _timeLeft->SetText(whole > 0 ? std::to_string(whole) : std::string());
}

void AdLoadingScreen::Reflect(platform::FieldVisitor& v) {
    v("_timeLeft", _timeLeft);
}

}  // namespace game
