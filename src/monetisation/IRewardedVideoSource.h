#pragma once
// Where rewarded videos come from: the mediation layer as the ads service sees it. A source
// reports through its listener, on the main thread, from Start, ShowRewarded or Update: its
// initialisation, every change of availability, and for each shown video either a show
// failure, or "rewarded" and "closed" in either order (or "closed" alone when the player left
// early).
#include <string>

namespace game {

class IRewardedVideoSource {
public:
    class Listener {
    public:
        virtual void OnSdkInitialized() = 0;
        virtual void OnRewardedAvailabilityChanged(bool available) = 0;
        virtual void OnRewardedEvent(const std::string& placement) = 0;
        virtual void OnRewardedClosed() = 0;
        virtual void OnRewardedShowFail(const std::string& reason) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~IRewardedVideoSource() = default;

    virtual void Start(Listener& listener) = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;
    // Once per frame, with the frame's unscaled seconds (a video plays while the game waits).
    virtual void Update(float unscaledSeconds) = 0;
};

}  // namespace game
