/*
 * Counts unscaled frame time while open and closes once the time given to Open has passed, or
 * earlier on the close action. Each way out goes through Close, where _open lets only the first
 * call act.
 */
#include "monetisation/StoreReviewScreen.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

void StoreReviewScreen::Open(float seconds, std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    _seconds = seconds;
    _elapsed = 0.0f;
    _open = true;
    GetNode().SetActive(true);
}

void StoreReviewScreen::Close() {
    if (!_open)
        return;
    _open = false;
    // Moved to a local first, so the callback no longer depends on the panel being destroyed.
    std::function<void()> onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (platform::Scene* scene = GetNode().GetScene())
        scene->Destroy(&GetNode());
    if (onClosed)
        onClosed();
}

bool StoreReviewScreen::OnUIAction(std::string_view action) {
    if (action != "G_Close")
        return false;
    Close();
    return true;
}

void StoreReviewScreen::Update() {
    if (!_open)
        return;
    _elapsed += platform::Time::UnscaledDeltaTime();
    if (_elapsed >= _seconds)
        Close();
}

}  // namespace game
