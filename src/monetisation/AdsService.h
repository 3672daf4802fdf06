#pragma once
// Rewarded videos. Updated every frame (the only updateable service). A caller asks only
// when IsCanShowRewarded; its callback runs later, at most once, and only when the video
// was both rewarded and closed with no show failure before the second of the two. A new
// request drops the previous caller. The video source is the local stand-in unless another
// is set before Init.
#include <functional>
#include <memory>
#include <string>

#include "framework/IService.h"
#include "monetisation/IRewardedVideoSource.h"
#include "platform/core/Event.h"

namespace game {

class ResourcesService;
class SceneObjectsService;
class ScreenService;

class AdsService : public IUpdateableService, private IRewardedVideoSource::Listener {
public:
    // One request's bookkeeping: pays when rewarded and closed have both arrived, unless the
    // show failed first.
    class RewardedChecker {
    public:
        explicit RewardedChecker(std::function<void()> onRewardedSuccess)
            : OnRewardedSuccess(std::move(onRewardedSuccess)) {}
        void OnRewarded();
        void OnClosed();
        void OnFailed() { _isFailed = true; }

    private:
        void CheckState();

        std::function<void()> OnRewardedSuccess;
        bool _isClosed = false;
        bool _isRewarded = false;
        bool _isFailed = false;
        bool _isPaid = false;
    };

    AdsService(ResourcesService& resources, SceneObjectsService& objects, ScreenService& screens);
    ~AdsService() override;

    void Init() override;
    void Update() override;
    long long UpdatedFrames() const { return _frames; }

    bool IsInitialized() const { return _isInitialized; }
    bool IsCanShowRewarded() const { return _isRewardedReady; }
    // While a requested video is on screen (from the request until it closes or fails).
    bool IsShowingRewarded() const { return _isShowing; }

    void ShowRewarded(const std::string& placement, std::function<void()> callback);

    // Replaces the video source (tools and tests); before Init, or it starts at once.
    void SetVideoSource(std::unique_ptr<IRewardedVideoSource> source);

    platform::Event<bool> OnRewardedReadyChanged;
    // The video left the screen, paid or not: the game has the player's attention again.
    platform::Event<> OnRewardedFinished;

private:
    void OnSdkInitialized() override;
    void OnRewardedAvailabilityChanged(bool available) override;
    void OnRewardedEvent(const std::string& placement) override;
    void OnRewardedClosed() override;
    void OnRewardedShowFail(const std::string& reason) override;
    void EndShowing();

    [[maybe_unused]] ResourcesService& _resources;
    [[maybe_unused]] SceneObjectsService& _objects;
    [[maybe_unused]] ScreenService& _screens;
    std::unique_ptr<IRewardedVideoSource> _source;
    std::unique_ptr<RewardedChecker> _checker;
    bool _started = false;
    bool _isInitialized = false;
    bool _isRewardedReady = false;
    bool _isShowing = false;
    long long _frames = 0;
};

}  // namespace game
