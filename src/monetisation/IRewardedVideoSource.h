#pragma once
// Where videos come from: the ad-mediation layer as the game sees it. A source reports to its
// listeners, on the main thread, from Start, ShowRewarded or Update: its initialisation, every
// change of availability, and for each shown video either a show failure (in two forms: the
// error alone, then the error with the ad's information), or "opened", then "rewarded" and
// "closed" in either order (or "closed" alone when the player left early), and an impression.
// Listeners are called in the order they were added; the ads service is one, the publisher
// facade's reporting another.
#include <string>

namespace game {

// A mediation error: its code (negative when the layer has none) and its description.
struct AdError {
    int code = 0;
    std::string description;
    std::string ToString() const { return std::to_string(code) + " " + description; }
};

// What the mediation layer knows of the ad that was (or failed to be) shown.
struct AdInfo {
    std::string adNetwork;
    std::string country;
};

// One ad impression as the mediation layer reports it.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    double revenue = 0.0;
    std::string allData;  // the layer's complete raw record (JSON text)
};

class IRewardedVideoSource {
public:
    class Listener {
    public:
        virtual void OnSdkInitialized() {}
        virtual void OnRewardedAvailabilityChanged(bool) {}
        virtual void OnRewardedOpened() {}
        virtual void OnRewardedClicked(const std::string&) {}
        virtual void OnRewardedEvent(const std::string&) {}
        virtual void OnRewardedClosed() {}
        virtual void OnRewardedShowFail(const AdError&) {}
        virtual void OnRewardedShowFailWithInfo(const AdError&, const AdInfo&) {}
        virtual void OnImpression(const ImpressionData&) {}

    protected:
        ~Listener() = default;
    };

    virtual ~IRewardedVideoSource() = default;

    // The main listener (the ads service): it is told of the initialisation at once.
    virtual void Start(Listener& listener) = 0;
    // Further listeners that only watch (analytics); added before or after Start.
    virtual void AddObserver(Listener&) {}
    virtual void RemoveObserver(Listener&) {}
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;
    // Once per frame, with the frame's unscaled game seconds (a video plays while game time
    // stands still; never the wall clock, so runs repeat).
    virtual void Update(float unscaledSeconds) = 0;
    // Seconds left of the video on screen, 0 when none plays.
    virtual float SecondsLeft() const { return 0.0f; }
};

}  // namespace game
