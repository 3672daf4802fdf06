#include "monetisation/LocalRewardedVideo.h"

namespace game {

void LocalRewardedVideo::Start(Listener& listener) {
    _listener = &listener;
    _listener->OnSdkInitialized();
}

void LocalRewardedVideo::LoadRewarded() {
    if (_listener)
        _listener->OnRewardedAvailabilityChanged(!_playing);
}

void LocalRewardedVideo::ShowRewarded(const std::string& placement) {
    if (!_listener)
        return;
    if (_playing) {
        _listener->OnRewardedShowFail("a rewarded video is already playing");
        return;
    }
    _playing = true;
    _placement = placement;
    _left = _playSeconds;
    _listener->OnRewardedAvailabilityChanged(false);
    // A zero-length video ends in the request's own frame: headless tools and tests use it.
    if (_left <= 0.0f)
        Update(0.0f);
}

void LocalRewardedVideo::Update(float unscaledSeconds) {
    if (!_playing || !_listener)
        return;
    _left -= unscaledSeconds;
    if (_left > 0.0f)
        return;
    _playing = false;
    _listener->OnRewardedEvent(_placement);
    _listener->OnRewardedClosed();
    // The next video is "loaded" as soon as this one is closed.
    _listener->OnRewardedAvailabilityChanged(true);
}

}  // namespace game
