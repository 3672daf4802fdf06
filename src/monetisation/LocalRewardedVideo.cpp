/*
 * Simulates a rewarded video as a countdown and tells its listeners what a mediation layer would.
 * Start registers the main listener, LoadRewarded announces availability, ShowRewarded begins the
 * countdown or reports a failure, and Update runs it down and sends the closing events. The mode
 * decides which of these paths a request takes.
 */
#include "monetisation/LocalRewardedVideo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace game {

// Matches the exact lower-case words; for other text, such as "OK", it returns false and leaves
// *mode untouched, so the caller's default survives.
bool LocalRewardedVideo::ParseMode(const std::string& text, Mode* mode) {
    if (text == "ok")
        *mode = Mode::Ok;
    else if (text == "unavailable")
        *mode = Mode::Unavailable;
    else if (text == "fail")
        *mode = Mode::Fail;
    else
        return false;
    return true;
}

const char* LocalRewardedVideo::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Ok:
            return "ok";
        case Mode::Unavailable:
            return "unavailable";
        case Mode::Fail:
            return "fail";
    }
    return "ok";
}

void LocalRewardedVideo::Start(Listener& listener) {
    // The main listener goes to the front, so it hears each event before observers that were added
    // earlier.
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end())
        _listeners.insert(_listeners.begin(), &listener);
    _started = true;
    listener.OnSdkInitialized();
}

void LocalRewardedVideo::AddObserver(Listener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end())
        _listeners.push_back(&listener);
}

// Listeners are held as bare pointers, so one has to be removed before it is destroyed. Removing
// one that is not listed does nothing.
void LocalRewardedVideo::RemoveObserver(Listener& listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), &listener),
                     _listeners.end());
}

void LocalRewardedVideo::LoadRewarded() {
    // Fail mode still counts as ready: the request is accepted and the failure comes from
    // ShowRewarded.
    const bool ready = _mode != Mode::Unavailable && !_playing;
    Tell([&](Listener& l) { l.OnRewardedAvailabilityChanged(ready); });
}

void LocalRewardedVideo::ShowRewarded(const std::string& placement) {
    if (_playing || _mode != Mode::Ok) {
        const AdError error =
            _playing ? AdError{FAIL_CODE, "a rewarded video is already playing"}
                     : AdError{_mode == Mode::Fail ? FAIL_CODE : -1,
                               _mode == Mode::Fail ? FAIL_DESCRIPTION : "no video is loaded"};
        const AdInfo info{AD_NETWORK, COUNTRY};
        // Every listener gets the plain error before any gets the form with the ad's information.
        Tell([&](Listener& l) { l.OnRewardedShowFail(error); });
        Tell([&](Listener& l) { l.OnRewardedShowFailWithInfo(error, info); });
        return;
    }
    _playing = true;
    _placement = placement;
    _left = _playSeconds;
    Tell([](Listener& l) { l.OnRewardedAvailabilityChanged(false); });
    Tell([](Listener& l) { l.OnRewardedOpened(); });
    // A zero-length video ends in the request's own frame: tools and tests use it.
    if (_left <= 0.0f)
        Update(0.0f);
}

void LocalRewardedVideo::Update(float unscaledSeconds) {
    if (!_playing)
        return;
    // With 0.5 seconds left and frames of 0.2, this leaves 0.3, then 0.1, then falls below zero,
    // so the third frame ends the video.
    _left -= unscaledSeconds;
    if (_left > 0.0f)
        return;
    _left = 0.0f;
    _playing = false;
    // Copied because a listener that starts another video during these calls would overwrite
    // _placement.
    const std::string placement = _placement;
    ImpressionData impression;
    impression.adNetwork = AD_NETWORK;
    impression.adUnit = AD_UNIT;
    impression.instanceName = "Rewarded Video";
    impression.revenue = 0.0;
    impression.allData = nlohmann::json{
        {"adNetwork", impression.adNetwork},
        {"adUnit", impression.adUnit},
        {"instanceName", impression.instanceName},
        {"placement", placement},
        {"revenue",
         impression.revenue}}.dump();
    Tell([&](Listener& l) { l.OnImpression(impression); });
    Tell([&](Listener& l) { l.OnRewardedEvent(placement); });
    Tell([](Listener& l) { l.OnRewardedClosed(); });
    // The next video is "loaded" as soon as this one is closed.
    Tell([](Listener& l) { l.OnRewardedAvailabilityChanged(true); });
}

}  // namespace game
