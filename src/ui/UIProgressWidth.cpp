/*
 * Moves a progress value toward its target and sizes the bar from it. Init has to run first: it
 * measures the node's own rectangle, fetches the colour table, and sets value, text and width
 * without animation. After that SetValue changes just the target, and each Update moves the width,
 * then the value, then the text. The width chases the moving value rather than the target, so two
 * smoothings are stacked.
 */
#include "ui/UIProgressWidth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/TinyPlayerData.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace game {

UIProgressWidth::UIProgressWidth(const UIProgressWidth& other)
    : ComponentT(other),
      Bar(other.Bar),
      _progressBarPointImage(other._progressBarPointImage),
      _completedProgressBarImage(other._completedProgressBarImage),
      _widthoffset(other._widthoffset),
      _persents(other._persents) {}

void UIProgressWidth::Init(float startValue) {
    // Later Init calls restart the value and reapply the colours, but keep the width measured the
    // first time.
    if (!_isInitialized) {
        _rect = GetNode().GetComponent<platform::RectTransform>();
        _maxWidth = _rect ? _rect->Size().x : 0.0f;
        if (ServicesHub::Container)
            _counterNProgressBarConfig =
                &ServicesHub::Container->Resolve<ResourcesService>().CounterNProgressBarConfig();
        _isInitialized = true;
    }
    _value = _targetValue = startValue;
    RefreshPercents();
    ApplyColors();
    if (Bar)
        Bar->SetWidth(BarWidthFor(_value));
}

void UIProgressWidth::ApplyColors() {
    if (!_counterNProgressBarConfig)
        return;
    const auto* colors = _counterNProgressBarConfig->Item(TinyPlayerData::SelectedSkinName());
    if (!colors)
        return;
    if (_progressBarPointImage && colors->ProgressBarSprite.RuntimeKeyIsValid()) {
        if (platform::MaterialLibrary* library = platform::MaterialLibrary::Current()) {
            // A failed load is logged and the sprite in place stays; the completed colour below is
            // still applied.
            try {
                _progressBarPointImage->SetSprite(
                    library->LoadTexture(colors->ProgressBarSprite.path).get());
            } catch (const std::exception& e) {
                platform::Log::Warning("{}: {}", GetNode().Path(), e.what());
            }
        }
    }
    if (_completedProgressBarImage)
        _completedProgressBarImage->Color = colors->ProgressBarCompleteColor;
}

void UIProgressWidth::RefreshPercents() {
    if (!_persents)
        return;
    // Truncation means 0.999 shows as 99%, and 100% appears only once the value is full.
    const int percents = static_cast<int>(std::trunc(_value * 100.0f));
    // Skips rebuilding the text while the whole number is unchanged. The initial -1 differs from
    // 0, so a first 0% is still written.
    if (percents == _shownPercents)
        return;
    _shownPercents = percents;
    _persents->SetText(std::to_string(percents) + "%");
}

void UIProgressWidth::Update() {
    const float dt = platform::Time::DeltaTime();
    if (Bar) {
        const float width = Bar->Size().x;
        const float target = BarWidthFor(_value);
        // A 0.05 s frame covers 0.2 of the remaining width; the clamp keeps frames longer than
        // 0.25 s from overshooting.
        const float step = std::clamp(WIDTH_EASING * dt, 0.0f, 1.0f);
        Bar->SetWidth(width + (target - width) * step);
    }
    if (_value != _targetValue) {
        const float maxStep = VALUE_SPEED * dt;
        const float d = _targetValue - _value;
        // Taking the target itself when it is within one step avoids jitter around it and ends the
        // movement.
        _value = std::abs(d) <= maxStep ? _targetValue : _value + (d > 0.0f ? maxStep : -maxStep);
    }
    RefreshPercents();
}

void UIProgressWidth::Reflect(platform::FieldVisitor& v) {
    v("Bar", Bar);
    v("_progressBarPointImage", _progressBarPointImage);
    v("_completedProgressBarImage", _completedProgressBarImage);
    v("_widthoffset", _widthoffset);
    v("_persents", _persents);
}

}  // namespace game
