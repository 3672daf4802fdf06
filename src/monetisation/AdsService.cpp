/*
 * Carries a rewarded video request from the button press to the payout. TryShowRewarded passes to
 * ShowRewarded, which installs a fresh checker and raises the cover; the presenter set in Init
 * hands the placement to the source, whose answers come back through the listener methods. A close
 * and a failure both go through EndShowing, which lowers the cover and reports the outcome, while
 * the checker alone decides on payment. Init has to run before the first request, since it sets
 * the presenter and starts the source.
 */
#include "monetisation/AdsService.h"

#include "analytics/AnalyticsSdk.h"
#include "analytics/MetricsCustomEvents.h"
#include "analytics/Tamsoria.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "framework/states/GameStateMachine.h"
#include "monetisation/AdLoadingScreen.h"
#include "monetisation/LocalRewardedVideo.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {

using TamsoriaSDK::Tamsoria;

// Read when Init builds the local source, so it has to be filled in before that.
AdsService::LocalVideoOptions AdsService::s_localVideo;

void AdsService::RewardedChecker::OnRewarded() {
    _isRewarded = true;
    CheckState();
}

void AdsService::RewardedChecker::OnClosed() {
    _isClosed = true;
    CheckState();
}

// Pays on whichever of the two events comes second: with rewarded first, that call returns because
// _isClosed is still false, and the close then pays. A failure before the second event blocks
// payment for good.
void AdsService::RewardedChecker::CheckState() {
    if (_isPaid || !_isClosed || !_isRewarded || _isFailed)
        return;
    // Set before the callback runs, so a repeated event cannot pay twice.
    _isPaid = true;
    if (OnRewardedSuccess)
        OnRewardedSuccess();
}

AdsService::AdsService(ResourcesService& resources, SceneObjectsService& objects,
                       ScreenService& screens)
    : _resources(resources), _objects(objects), _screens(screens) {}

AdsService::~AdsService() = default;

std::unique_ptr<IRewardedVideoSource> AdsService::MakeLocalSource() const {
    const AdsConfig& config = _resources.GameConfig().AdsConfig;
    LocalRewardedVideo::Mode mode = LocalRewardedVideo::Mode::Ok;
    const std::string& modeText =
        s_localVideo.mode.empty() ? config._localVideoMode : s_localVideo.mode;
    // ParseMode leaves mode alone when it refuses the text, so the Ok set above stands.
    if (!LocalRewardedVideo::ParseMode(modeText, &mode)) {
        platform::Log::Warning(
            "Configs/GameConfig: AdsConfig._localVideoMode \"{}\" is not ok, unavailable or "
            "fail; the video plays",
            modeText);
    }
    float seconds =
        s_localVideo.headless ? config._headlessVideoSeconds : config._localVideoSeconds;
    // Zero is a real override, giving a video that ends within its own request; the default of -1
    // keeps the config's length.
    if (s_localVideo.seconds >= 0.0)
        seconds = static_cast<float>(s_localVideo.seconds);
    // Written as a negation so that NaN, for which >= is false, becomes 0 along with negative
    // lengths.
    if (!(seconds >= 0.0f))
        seconds = 0.0f;
    return std::make_unique<LocalRewardedVideo>(seconds, mode);
}

void AdsService::Init() {
    _started = true;
    // Only the checker goes: a video still playing runs on, and its close lowers the cover without
    // paying.
    _stateToken = GameStateMachine::OnStateEntered().Subscribe([this](const std::string&) {
        // The request belonged to the state that was left (its panel, its level).
        _checker.reset();
    });
    // With no source the request becomes a failure, so EndShowing still lowers the cover that
    // ShowRewarded raised.
    Tamsoria::RewardVideoPresenter = [this](const std::string& placement) {
        if (_source)
            _source->ShowRewarded(placement);
        else
            OnRewardedShowFail({-1, "no rewarded video source"});
    };
    try {
        _loadingScreen = _objects.LoadScreen<AdLoadingScreen>();
    } catch (const std::exception& e) {
        // The videos still play; only the cover is missing (an asset root without it).
        platform::Log::Warning(
            "AdsService: no loading screen ({}); input is not held during "
            "videos",
            e.what());
        _loadingScreen = nullptr;
    }
    if (_loadingScreen)
        _loadingScreen->Hide();
    if (!_source)
        _source = MakeLocalSource();
    StartSource();
}

void AdsService::Dispose() {
    GameStateMachine::OnStateEntered().Unsubscribe(&_stateToken);
    // The presenter captured this service's pointer, so it must not outlive the service.
    Tamsoria::RewardVideoPresenter = nullptr;
    if (_source)
        _source->RemoveObserver(Tamsoria::MediationCallbacks());
    _loadingScreen = nullptr;
}

void AdsService::StartSource() {
    if (!_source)
        return;
    // The observer goes in before Start because the local source announces its first availability
    // from inside Start, and a later observer would miss it.
    _source->AddObserver(Tamsoria::MediationCallbacks());
    _source->Start(*this);
}

void AdsService::Update() {
    ++_frames;
    if (_source)
        _source->Update(platform::Time::UnscaledDeltaTime());
    // Checked after the source's update, which may have just ended the video and cleared
    // _isShowing.
    if (_loadingScreen && _isShowing && _source)
        _loadingScreen->SetSecondsLeft(_source->SecondsLeft());
}

void AdsService::SetVideoSource(std::unique_ptr<IRewardedVideoSource> source) {
    if (_source)
        _source->RemoveObserver(Tamsoria::MediationCallbacks());
    _source = std::move(source);
    // Both flags describe the old source. They are cleared before StartSource, as the new one may
    // set them again from inside Start.
    _isInitialized = false;
    _isRewardedReady = false;
    if (_isShowing)
        EndShowing(nullptr);
    if (_started)
        StartSource();
}

void AdsService::ShowRewarded(const std::string& placement, std::function<void()> callback) {
    // The checker is replaced before the source is asked: a source that answers at once
    // answers this request, not the previous one.
    _checker = std::make_unique<RewardedChecker>(std::move(callback));
    _placement = placement;
    // Set before the request goes out: a zero-length video can close inside the call below, and
    // EndShowing does nothing unless this is already true.
    _isShowing = true;
    if (_loadingScreen) {
        // Clears the number a previous video may have left; Update fills in the new one.
        _loadingScreen->SetSecondsLeft(0.0f);
        _loadingScreen->Show();
    }
    Tamsoria::ShowRewardVideo(placement);
}

bool AdsService::TryShowRewarded(const std::string& placement, std::function<void()> callback) {
    if (!IsCanShowRewarded()) {
        ReportUnavailable(placement);
        return false;
    }
    MetricsCustomEvents::NotifyRewardedClick(placement);
    ShowRewarded(placement, std::move(callback));
    return true;
}

void AdsService::ReportUnavailable(const std::string& placement) {
    Report(placement, RESULT_UNAVAILABLE);
}

void AdsService::Report(const std::string& placement, const char* result) {
    if (OnAdResult.HasSubscribers())
        OnAdResult.Invoke(KIND_REWARDED, placement, result);
}

AnalyticsParams AdsService::GetFailEventData(const AdError& error, const AdInfo& adInfo) {
    AnalyticsParams data = AnalyticsParams::object();
    data["error_code"] = std::to_string(error.code);
    data["error_description"] = error.description;
    data["ad_network"] = adInfo.adNetwork;
    data["country"] = adInfo.country;
    return data;
}

void AdsService::OnSdkInitialized() {
    _isInitialized = true;
    if (_source)
        _source->LoadRewarded();
}

void AdsService::OnRewardedAvailabilityChanged(bool available) {
    // Stored before the event, so subscribers that ask IsCanShowRewarded get the new answer.
    _isRewardedReady = available;
    if (OnRewardedReadyChanged.HasSubscribers())
        OnRewardedReadyChanged.Invoke(available);
}

void AdsService::OnRewardedEvent(const std::string&) {
    if (_checker)
        _checker->OnRewarded();
}

// The show ends first, so a reward paid by this close reaches its callback with the cover down and
// IsShowingRewarded false.
void AdsService::OnRewardedClosed() {
    EndShowing(RESULT_SHOWN);
    if (_checker)
        _checker->OnClosed();
}

void AdsService::OnRewardedShowFail(const AdError& error) {
    platform::Log::Warning("AdsService: rewarded show failed, reason - {0}", error.ToString());
    EndShowing(RESULT_FAILED);
    if (_checker)
        _checker->OnFailed();
    if (_source)
        _source->LoadRewarded();
}

// Only reports: the source sends the plain error form first, and that one has already ended the
// show.
void AdsService::OnRewardedShowFailWithInfo(const AdError& error, const AdInfo& adInfo) {
    const AnalyticsParams data = GetFailEventData(error, adInfo);
    MetricsCustomEvents::ReportEvent(FAIL_EVENT, data);
    // Queued with the library's send: it goes up with the library's next upload.
    AnalyticsSdk::Quorvix().Send(FAIL_EVENT, data);
}

// The guard makes a second close or failure for the same show harmless: no second report and no
// second OnRewardedFinished. A null result, used when the source is replaced, skips the report but
// still lowers the cover and raises the event.
void AdsService::EndShowing(const char* result) {
    if (!_isShowing)
        return;
    _isShowing = false;
    if (_loadingScreen)
        _loadingScreen->Hide();
    if (result)
        Report(_placement, result);
    if (OnRewardedFinished.HasSubscribers())
        OnRewardedFinished.Invoke();
}

}  // namespace game
