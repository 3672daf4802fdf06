#include "monetisation/AdLoadingScreen.h"

#include <cmath>
#include <limits>

#include "platform/core/Node.h"
#include "platform/ui/UIText.h"

namespace game {

void AdLoadingScreen::Show() {
    // A canvas inside the UI root draws in sibling order, the last on top and hit first: the
    // cover goes last, over every panel and screen made since it was.
    GetNode().SetSiblingIndex(std::numeric_limits<int>::max());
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
