#pragma once
// The rewarded-video source of builds without a mediation layer: always has a video ready,
// and "plays" it for a fixed time before reporting it watched to the end (rewarded, then
// closed). A request while one plays fails to show, as a real layer refuses a second show.
#include "monetisation/IRewardedVideoSource.h"

namespace game {

class LocalRewardedVideo : public IRewardedVideoSource {
public:
    static constexpr float DEFAULT_PLAY_SECONDS = 2.0f;

    explicit LocalRewardedVideo(float playSeconds = DEFAULT_PLAY_SECONDS)
        : _playSeconds(playSeconds) {}

    void Start(Listener& listener) override;
    void LoadRewarded() override;
    void ShowRewarded(const std::string& placement) override;
    void Update(float unscaledSeconds) override;

    bool IsPlaying() const { return _playing; }

private:
    Listener* _listener = nullptr;
    float _playSeconds;
    float _left = 0.0f;
    bool _playing = false;
    std::string _placement;
};

}  // namespace game
