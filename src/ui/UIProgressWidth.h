#pragma once
// A horizontal progress bar whose filled part grows in width. The shown value follows the
// target at up to two full bars a second, and the bar's width eases after the value, so a
// target set every frame gives a smooth bar. Its colours come from the counter-and-bar
// colour table, by the worn skin's name (the authored look stays when the table has none).
#include "platform/core/Component.h"

namespace platform {
class RectTransform;
class UIImage;
class UIText;
}  // namespace platform

namespace game {

struct CounterNProgressBarConfig;

class UIProgressWidth : public platform::ComponentT<UIProgressWidth> {
public:
    static constexpr const char* kTypeName = "UIProgressWidth";
    // Value units per second, and the fraction per second of the width still to go.
    static constexpr float VALUE_SPEED = 2.0f;
    static constexpr float WIDTH_EASING = 4.0f;

    platform::RectTransform* Bar = nullptr;
    platform::UIImage* _progressBarPointImage = nullptr;
    platform::UIImage* _completedProgressBarImage = nullptr;
    // Width of this rectangle the bar never covers, at 100% too.
    float _widthoffset = 0.0f;
    platform::UIText* _persents = nullptr;

    UIProgressWidth() = default;
    // A copy measures its own rectangle at its first Init.
    UIProgressWidth(const UIProgressWidth& other);

    void Init(float startValue);
    void SetValue(float value) { _targetValue = value; }

    float Value() const { return _value; }
    float TargetValue() const { return _targetValue; }
    float MaxWidth() const { return _maxWidth; }

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    float BarWidthFor(float value) const { return value * (_maxWidth - _widthoffset); }
    void RefreshPercents();
    void ApplyColors();

    platform::RectTransform* _rect = nullptr;
    float _maxWidth = 0.0f;
    float _value = 0.0f;
    float _targetValue = 0.0f;
    bool _isInitialized = false;
    int _shownPercents = -1;
    const CounterNProgressBarConfig* _counterNProgressBarConfig = nullptr;
};

}  // namespace game
