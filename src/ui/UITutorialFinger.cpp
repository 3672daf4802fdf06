/*
 * Moves the finger along a sine of the running time, keeping no state of its own between frames.
 */
#include "ui/UITutorialFinger.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UITutorialFinger::Update() {
    if (!Finger)
        return;
    const double t = platform::Time::TimeSinceStart();
    // At Speed 3 and Distance 150, x first reaches 150 after about 0.52 s.
    const float x = static_cast<float>(std::sin(t * Speed)) * Distance;
    Finger->SetAnchoredPosition({x, 0.0f});
}

void UITutorialFinger::Reflect(platform::FieldVisitor& v) {
    v("Speed", Speed);
    v("Finger", Finger);
    v("Distance", Distance);
}

}  // namespace game
