#pragma once
// Rewarded videos. Updated every frame (the only updateable service). A caller asks only
// when IsCanShowRewarded; its callback runs later, at most once, and only when the video
// was both rewarded and closed with no show failure before the second of the two. A new
// request drops the previous caller, and so does any change of game state: a callback that
// arrives after its level or panel is gone is ignored. The request goes out through the
// publisher facade; from the request until the video closes or fails the loading screen
// covers the game and takes every touch. The video source is the local stand-in (mode and
// length from AdsConfig or the command line) unless another is set.
#include <functional>
#include <memory>
#include <string>

#include "analytics/AnalyticsSink.h"
#include "framework/IService.h"
#include "monetisation/IRewardedVideoSource.h"
#include "platform/core/Event.h"

namespace game {

class ResourcesService;
class SceneObjectsService;
class ScreenService;
class AdLoadingScreen;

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

    // The local video as the run asks for it: the command line wins over AdsConfig; empty
    // mode or negative seconds leave the config's. Headless runs use the config's short
    // headless length.
    struct LocalVideoOptions {
        std::string mode;
        double seconds = -1.0;
        bool headless = false;
    };
    static LocalVideoOptions s_localVideo;

    // The outcomes reported on the `ad` event line.
    static constexpr const char* KIND_REWARDED = "rewarded";
    static constexpr const char* RESULT_SHOWN = "shown";
    static constexpr const char* RESULT_UNAVAILABLE = "unavailable";
    static constexpr const char* RESULT_FAILED = "failed";
    static constexpr const char* FAIL_EVENT = "custom_ad_rewarded_fail";

    AdsService(ResourcesService& resources, SceneObjectsService& objects, ScreenService& screens);
    ~AdsService() override;

    void Init() override;
    void Dispose() override;
    void Update() override;
    long long UpdatedFrames() const { return _frames; }

    bool IsInitialized() const { return _isInitialized; }
    bool IsCanShowRewarded() const { return _isRewardedReady; }
    // While a requested video is on screen (from the request until it closes or fails).
    bool IsShowingRewarded() const { return _isShowing; }

    void ShowRewarded(const std::string& placement, std::function<void()> callback);
    // What every rewarded button does when pressed: with no video to show, reports it
    // (`unavailable`) and returns false; otherwise reports the click and asks for the video.
    bool TryShowRewarded(const std::string& placement, std::function<void()> callback);
    // A rewarded button was pressed while no video could be shown: reported, nothing else.
    void ReportUnavailable(const std::string& placement);
    // The caller of the current request is gone: its reward, if it still comes, is dropped.
    void CancelPendingReward() { _checker.reset(); }

    // Replaces the video source (tools and tests); before Init, or it starts at once.
    void SetVideoSource(std::unique_ptr<IRewardedVideoSource> source);
    IRewardedVideoSource* VideoSource() const { return _source.get(); }
    AdLoadingScreen* LoadingScreen() const { return _loadingScreen; }

    // The fail report's parameters, in their order.
    static AnalyticsParams GetFailEventData(const AdError& error, const AdInfo& adInfo);

    platform::Event<bool> OnRewardedReadyChanged;
    // The video left the screen, paid or not: the game has the player's attention again.
    platform::Event<> OnRewardedFinished;
    // (kind, placement, result) of every request and every press without a video.
    platform::Event<const std::string&, const std::string&, const std::string&> OnAdResult;

private:
    void OnSdkInitialized() override;
    void OnRewardedAvailabilityChanged(bool available) override;
    void OnRewardedEvent(const std::string& placement) override;
    void OnRewardedClosed() override;
    void OnRewardedShowFail(const AdError& error) override;
    void OnRewardedShowFailWithInfo(const AdError& error, const AdInfo& adInfo) override;
    void EndShowing(const char* result);
    void StartSource();
    std::unique_ptr<IRewardedVideoSource> MakeLocalSource() const;
    void Report(const std::string& placement, const char* result);

    ResourcesService& _resources;
    SceneObjectsService& _objects;
    [[maybe_unused]] ScreenService& _screens;
    std::unique_ptr<IRewardedVideoSource> _source;
    std::unique_ptr<RewardedChecker> _checker;
    AdLoadingScreen* _loadingScreen = nullptr;
    std::string _placement;
    std::uint64_t _stateToken = 0;
    bool _started = false;
    bool _isInitialized = false;
    bool _isRewardedReady = false;
    bool _isShowing = false;
    long long _frames = 0;
};

}  // namespace game
