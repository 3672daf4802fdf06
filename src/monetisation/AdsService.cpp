#include "monetisation/AdsService.h"

#include "monetisation/LocalRewardedVideo.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {

void AdsService::RewardedChecker::OnRewarded() {
    _isRewarded = true;
    CheckState();
}

void AdsService::RewardedChecker::OnClosed() {
    _isClosed = true;
    CheckState();
}

void AdsService::RewardedChecker::CheckState() {
    if (_isPaid || !_isClosed || !_isRewarded || _isFailed)
        return;
    _isPaid = true;
    if (OnRewardedSuccess)
        OnRewardedSuccess();
}

AdsService::AdsService(ResourcesService& resources, SceneObjectsService& objects,
                       ScreenService& screens)
    : _resources(resources),
      _objects(objects),
      _screens(screens),
      _source(std::make_unique<LocalRewardedVideo>()) {}

AdsService::~AdsService() = default;

void AdsService::Init() {
    _started = true;
    if (_source)
        _source->Start(*this);
}

void AdsService::Update() {
    ++_frames;
    if (_source)
        _source->Update(platform::Time::UnscaledDeltaTime());
}

void AdsService::SetVideoSource(std::unique_ptr<IRewardedVideoSource> source) {
    _source = std::move(source);
    _isInitialized = false;
    _isRewardedReady = false;
    _isShowing = false;
    if (_started && _source)
        _source->Start(*this);
}

void AdsService::ShowRewarded(const std::string& placement, std::function<void()> callback) {
    // The checker is replaced before the source is asked: a source that answers at once
    // answers this request, not the previous one.
    _checker = std::make_unique<RewardedChecker>(std::move(callback));
    _isShowing = true;
    if (_source)
        _source->ShowRewarded(placement);
    else
        OnRewardedShowFail("no rewarded video source");
}

void AdsService::OnSdkInitialized() {
    _isInitialized = true;
    if (_source)
        _source->LoadRewarded();
}

void AdsService::OnRewardedAvailabilityChanged(bool available) {
    _isRewardedReady = available;
    OnRewardedReadyChanged.Invoke(available);
}

void AdsService::OnRewardedEvent(const std::string&) {
    if (_checker)
        _checker->OnRewarded();
}

void AdsService::OnRewardedClosed() {
    EndShowing();
    if (_checker)
        _checker->OnClosed();
}

void AdsService::OnRewardedShowFail(const std::string& reason) {
    platform::Log::Warning("AdsService: rewarded show failed, reason - {0}", reason);
    EndShowing();
    if (_checker)
        _checker->OnFailed();
    if (_source)
        _source->LoadRewarded();
}

void AdsService::EndShowing() {
    if (!_isShowing)
        return;
    _isShowing = false;
    OnRewardedFinished.Invoke();
}

}  // namespace game
