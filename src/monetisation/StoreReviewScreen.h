#pragma once
// The local stand-in of the store's review dialog: a panel over the game that closes when the
// player taps one of its buttons (bound to "G_Close") or after `_seconds` of game frames
// (a headless run nobody taps). Closing runs the callback given to Open once, then the
// panel removes itself.
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/IUIActionReceiver.h"
#include "ui/ScreenBase.h"

namespace game {

class StoreReviewScreen : public platform::ComponentT<StoreReviewScreen, ScreenBase>,
                          public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "StoreReviewScreen";

    StoreReviewScreen() = default;
    StoreReviewScreen(const StoreReviewScreen& other) : ComponentT(other) {}

    void Init(const std::any&) override {}
    void Dispose() override { Close(); }
    // Shown on top of everything; `onClosed` runs when it closes.
    void Open(float seconds, std::function<void()> onClosed);
    void Close();
    bool IsOpen() const { return _open; }

    bool OnUIAction(std::string_view action) override;
    void Update() override;
    void Reflect(platform::FieldVisitor&) override {}

private:
    std::function<void()> _onClosed;
    float _seconds = 0.0f;
    float _elapsed = 0.0f;
    bool _open = false;
};

}  // namespace game
