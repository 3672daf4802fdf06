#pragma once
// The mediation stand-in of builds without an ad network. In mode Ok it always has a video
// ready and "plays" it for a set time of game frames before reporting it watched to the end
// (opened, then rewarded, closed and an impression); in mode Unavailable it never has one;
// in mode Fail it offers one whose every show fails. A request while one plays fails to
// show, as a real layer refuses a second show.
#include <string>
#include <vector>

#include "monetisation/IRewardedVideoSource.h"

namespace game {

class LocalRewardedVideo : public IRewardedVideoSource {
public:
    enum class Mode { Ok, Unavailable, Fail };

    static constexpr float DEFAULT_PLAY_SECONDS = 2.0f;
    static constexpr const char* AD_NETWORK = "local";
    static constexpr const char* COUNTRY = "ZZ";
    static constexpr const char* AD_UNIT = "rewarded_local";
    // The code and text of a show that mode Fail refuses.
    static constexpr int FAIL_CODE = 509;
    static constexpr const char* FAIL_DESCRIPTION = "the local video is set to fail";

    explicit LocalRewardedVideo(float playSeconds = DEFAULT_PLAY_SECONDS, Mode mode = Mode::Ok)
        : _playSeconds(playSeconds), _mode(mode) {}

    // "ok", "unavailable" or "fail"; false for anything else.
    static bool ParseMode(const std::string& text, Mode* mode);
    static const char* ModeName(Mode mode);

    void Start(Listener& listener) override;
    void AddObserver(Listener& listener) override;
    void RemoveObserver(Listener& listener) override;
    void LoadRewarded() override;
    void ShowRewarded(const std::string& placement) override;
    void Update(float unscaledSeconds) override;
    float SecondsLeft() const override { return _playing ? _left : 0.0f; }

    bool IsPlaying() const { return _playing; }
    Mode GetMode() const { return _mode; }
    float PlaySeconds() const { return _playSeconds; }

private:
    template <class F>
    void Tell(F&& f) {
        // Copied: a listener may add or remove observers while it is told.
        const std::vector<Listener*> listeners = _listeners;
        for (Listener* l : listeners)
            f(*l);
    }

    std::vector<Listener*> _listeners;
    bool _started = false;
    float _playSeconds;
    Mode _mode;
    float _left = 0.0f;
    bool _playing = false;
    std::string _placement;
};

}  // namespace game
