#pragma once
// The finger of the start hint: swings left and right around its anchor, ±Distance canvas
// units, one swing every 2π / Speed seconds, showing the drag that steers.
#include "platform/core/Component.h"

namespace platform {
class RectTransform;
}

namespace game {

class UITutorialFinger : public platform::ComponentT<UITutorialFinger> {
public:
    static constexpr const char* kTypeName = "UITutorialFinger";

    float Speed = 3.0f;  // radians per second
    platform::RectTransform* Finger = nullptr;
    float Distance = 150.0f;

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
