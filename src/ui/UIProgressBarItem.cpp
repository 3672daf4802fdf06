/*
 * Chooses which of a step's three nodes is visible by comparing its id with the current id worked
 * out from stored progress, and pulses the current node every frame.
 */
#include "ui/UIProgressBarItem.h"

#include <cmath>

#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Time.h"

namespace game {

namespace {
void SetBarNodeShown(platform::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown)
        node->SetActive(shown);
}
}  // namespace

void UIProgressBarItem::Init(int itemId) {
    _itemId = itemId;
    // With 5 levels in the bar and 2 left, the current id is 3: lower ids show as complete, higher
    // ones as not started.
    _currentId = platform::SaturatingSub(LEVELS_IN_BAR, TinyPlayerData::LevelLeftToNextStyle());
    SetBarNodeShown(Current, itemId == _currentId);
    SetBarNodeShown(NotStarted, itemId > _currentId);
    SetBarNodeShown(Complete, itemId < _currentId);
    // An item that pulsed as the current one before settles back to its size.
    if (Current)
        Current->SetLocalScale(glm::vec3(1.0f));
}

void UIProgressBarItem::Update() {
    if (!IsCurrent() || !Current)
        return;
    const double t = platform::Time::TimeSinceStart();
    // The absolute sine keeps the scale between 1.0 and 1.25, so the node never shrinks below its
    // size, and it peaks about every 0.63 s.
    const float s =
        1.0f + PULSE_AMPLITUDE * static_cast<float>(std::abs(std::sin(PULSE_FREQUENCY * t)));
    Current->SetLocalScale(glm::vec3(s));
}

void UIProgressBarItem::Reflect(platform::FieldVisitor& v) {
    v("Complete", Complete);
    v("NotStarted", NotStarted);
    v("Current", Current);
    v("_itemId", _itemId);
}

}  // namespace game
