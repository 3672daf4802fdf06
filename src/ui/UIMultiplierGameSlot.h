#pragma once
// One segment of the reward multiplier. Once attached to its game it selects itself every
// frame (stopped game included) while the game's selector is within the selection distance:
// it writes its Value into the game and grows to 1.2, stepping its scale at 4 per second.
#include "platform/core/Component.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace game {

class MultiplyMiniGame;

class UIMultiplierGameSlot : public platform::ComponentT<UIMultiplierGameSlot> {
public:
    static constexpr const char* kTypeName = "UIMultiplierGameSlot";
    static constexpr float SELECTED_SCALE = 1.2f;
    static constexpr float SCALE_SPEED = 4.0f;

    int Value = 1;
    platform::Node* SelectedState = nullptr;
    MultiplyMiniGame* Minigame = nullptr;

    UIMultiplierGameSlot() = default;
    // The game attaches itself to the live copy.
    UIMultiplierGameSlot(const UIMultiplierGameSlot& other)
        : ComponentT(other), Value(other.Value), SelectedState(other.SelectedState) {}

    void Attach(MultiplyMiniGame* game);
    bool IsSelected() const { return _isSelected; }

    void Awake() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::RectTransform* _rect = nullptr;
    bool _isSelected = false;
};

}  // namespace game
