/*
 * Switches a button between a loading look and a ready look by polling the ads service.
 * RefreshState resets the look and takes the first polling step, Update repeats the step each
 * frame, and the step that finds a video ends the wait. After that the service is not asked again
 * until the next RefreshState.
 */
#include "monetisation/UIRewardeButtonView.h"

#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

namespace game {

void UIRewardeButtonView::ActiveImage::SetActive(bool isActive) {
    if (Icon)
        Icon->Color = isActive ? active : notActive;
}

void UIRewardeButtonView::ActiveImage::Reflect(platform::FieldVisitor& v) {
    v("Icon", Icon);
    v("active", active);
    v("notActive", notActive);
}

void UIRewardeButtonView::RefreshState() {
    if (!_animator)
        _animator = GetNode().GetComponent<platform::Animator>();
    // The first step of the wait runs now: a video already there turns the button on in this
    // frame, after it passed through "idle".
    _isActive = false;
    if (_animator)
        _animator->SetTrigger("idle");
    GetNode().SetLocalScale(glm::vec3(1.0f));
    SetInteractable(false);
    if (LoadingState)
        LoadingState->SetActive(true);
    if (VideoIcon)
        VideoIcon->SetActive(false);
    // Resolved anew on each refresh. Without a container or a service the pointer is null,
    // WaitStep keeps returning early and the button stays off.
    _ads = ServicesHub::Container ? ServicesHub::Container->TryResolve<AdsService>() : nullptr;
    _waiting = true;
    WaitStep();
}

void UIRewardeButtonView::WaitStep() {
    // The flag comes first, so a finished wait no longer calls the service.
    if (!_waiting || !_ads || !_ads->IsCanShowRewarded())
        return;
    SetInteractable(true);
    if (LoadingState)
        LoadingState->SetActive(false);
    if (VideoIcon)
        VideoIcon->SetActive(true);
    if (_animator)
        _animator->SetTrigger("active");
    _isActive = true;
    _waiting = false;
}

void UIRewardeButtonView::Update() {
    WaitStep();
}

void UIRewardeButtonView::SetInteractable(bool interactable) {
    if (RewardedButton)
        RewardedButton->SetInteractable(interactable);
    // The tints follow the same flag as the button and are updated even when no button is
    // assigned.
    for (ActiveImage& image : ImagesToDeactivate)
        image.SetActive(interactable);
}

void UIRewardeButtonView::Reflect(platform::FieldVisitor& v) {
    v("RewardedButton", RewardedButton);
    v("LoadingState", LoadingState);
    v("VideoIcon", VideoIcon);
    v("_animator", _animator);
    v("ImagesToDeactivate", ImagesToDeactivate);
}

}  // namespace game
