#pragma once
// One step of the style progress bar on the main menu: a won level (Complete), the level about
// to be played (Current, pulsing) or a level still ahead (NotStarted). Which one it shows comes
// from the stored count of levels left until the next style.
#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class UIProgressBarItem : public platform::ComponentT<UIProgressBarItem> {
public:
    static constexpr const char* kTypeName = "UIProgressBarItem";
    // The bar counts five levels per style, whatever the style collection says.
    static constexpr int LEVELS_IN_BAR = 5;
    static constexpr float PULSE_AMPLITUDE = 0.25f;
    static constexpr float PULSE_FREQUENCY = 5.0f;

    platform::Node* Complete = nullptr;
    platform::Node* NotStarted = nullptr;
    platform::Node* Current = nullptr;

    void Init(int itemId);
    int ItemId() const { return _itemId; }
    bool IsCurrent() const { return _itemId == _currentId; }

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    int _itemId = 0;
    int _currentId = -1;
};

}  // namespace game
