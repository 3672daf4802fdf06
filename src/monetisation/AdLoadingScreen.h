#pragma once
// The full-screen overlay shown while a video is asked for and plays. It sits on a canvas
// above every panel and takes every touch, so nothing under it (the menu's start area, a
// panel's buttons) can be pressed until the video has closed or failed. On this platform it
// is also the stand-in video's picture: `_timeLeft` (optional) shows the seconds left.
#include "platform/core/Component.h"
#include "ui/ScreenBase.h"

namespace platform {
class UIText;
}

namespace game {

class AdLoadingScreen : public platform::ComponentT<AdLoadingScreen, ScreenBase> {
public:
    static constexpr const char* kTypeName = "AdLoadingScreen";

    platform::UIText* _timeLeft = nullptr;

    AdLoadingScreen() = default;
    AdLoadingScreen(const AdLoadingScreen& other) : ComponentT(other), _timeLeft(other._timeLeft) {}

    void Init(const std::any&) override {}
    void Dispose() override { Hide(); }
    void Show();
    void Hide();
    bool IsShown() const;
    // Whole seconds left, rounded up; nothing shown when none are known.
    void SetSecondsLeft(float seconds);

    void Reflect(platform::FieldVisitor& v) override;

private:
    int _shownSeconds = -1;
};

}  // namespace game
