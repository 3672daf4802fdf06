/*
 * Swings a pointer on a sine of game time and shows the reward for the multiplier currently held.
 * StartGame sets the base reward and attaches the slots to this game; from then on Update turns
 * the pivot and refreshes the texts until the game is stopped. CurrentMultiplierValue is the link
 * to the slots: they write it, and RefreshTexts reads it.
 */
#include "ui/MultiplyMiniGame.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "ui/UIMultiplierGameSlot.h"

namespace game {

void MultiplyMiniGame::StartGame(int currentBaseReward) {
    _baseReward = currentBaseReward;
    // The slots are found by where they are: the panel shown this frame must be laid out
    // before the first measure (a run without drawing never lays it out otherwise).
    if (platform::Scene* scene = GetScene())
        scene->Module<platform::UISystem>().UpdateLayout();
    if (PointerPivot)
        PointerPivot->GetNode().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (UIMultiplierGameSlot* slot : GetNode().GetComponentsInChildren<UIMultiplierGameSlot>(true))
        slot->Attach(this);
    _isStarted = true;
}

float MultiplyMiniGame::DistanceToSelector(const glm::vec3& worldPoint) const {
    // With no selector a point counts as infinitely far, so a test against a finite distance
    // fails.
    if (!Selector)
        return INFINITY;
    const platform::Node& self = GetNode();
    // Both points go into this node's local space and only x and y are compared, so depth does not
    // add to the distance.
    const glm::vec3 a = self.InverseTransformPoint(worldPoint);
    const glm::vec3 b = self.InverseTransformPoint(Selector->GetNode().Position());
    return glm::length(glm::vec2(a) - glm::vec2(b));
}

void MultiplyMiniGame::Update() {
    if (!_isStarted)
        return;
    const double t = platform::Time::TimeSinceStart();
    // At Speed 25, t = 0.02 gives sin(0.5) = 0.479, about 19 degrees. The sine is taken in double,
    // which keeps the phase accurate as t grows.
    const float degrees = static_cast<float>(std::sin(t * Speed)) * SWING_DEGREES;
    if (PointerPivot) {
        PointerPivot->GetNode().SetLocalRotation(
            glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    RefreshTexts();
}

void MultiplyMiniGame::RefreshTexts() {
    // A product too large for an int is held at the limit instead of wrapping to a negative
    // reward.
    const int reward = platform::SaturatingMul(_baseReward, CurrentMultiplierValue);
    if (CurrentRewardValue && reward != _shownReward) {
        CurrentRewardValue->SetText(fmt::format("+{0}", reward));
        _shownReward = reward;
    }
    if (MultiplyerIndicator && CurrentMultiplierValue != _shownMultiplier) {
        MultiplyerIndicator->SetText(fmt::format("x{0}", CurrentMultiplierValue));
        _shownMultiplier = CurrentMultiplierValue;
    }
}

void MultiplyMiniGame::Reflect(platform::FieldVisitor& v) {
    v("CurrentRewardValue", CurrentRewardValue);
    v("MultiplyerIndicator", MultiplyerIndicator);
    v("PointerPivot", PointerPivot);
    v("Selector", Selector);
    v("CurrentMultiplierValue", CurrentMultiplierValue);
    v("Dir", Dir);
    v("Speed", Speed);
    v("SlotSelectedDistance", SlotSelectedDistance);
}

}  // namespace game
