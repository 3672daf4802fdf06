/*
 * Acceptance of the privacy terms drives a delayed two-step scene load: Awake subscribes to it,
 * and a separate component asks for consent in Start.
 */
#include "framework/LoadSceneAsync.h"

#include "analytics/Tamsoria.h"
#include "framework/GameHost.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace game {

using TamsoriaSDK::Tamsoria;

void LoadSceneAsync::Awake() {
    _token = Tamsoria::OnPrivacyAccepted.Subscribe([this] { OnPrivacyAccepted_Handler(); });
}

void LoadSceneAsync::OnDestroy() {
    Tamsoria::OnPrivacyAccepted.Unsubscribe(&_token);
}

void LoadSceneAsync::OnPrivacyAccepted_Handler() {
    // Dropped before the load starts, so a repeated acceptance can't start a second one.
    Tamsoria::OnPrivacyAccepted.Unsubscribe(&_token);
    Routines().StartCoroutine(Load());
}

platform::Routine LoadSceneAsync::Load() {
    co_await platform::WaitSeconds{_delay};
    _operation = GameHost::Scenes().LoadSceneAsync(_sceneIndex);
    // Loading proceeds while activation is held. With the default 0.25 the switch comes at least
    // 0.5 seconds after acceptance.
    _operation->allowSceneActivation = false;
    co_await platform::WaitSeconds{_delay};
    // The game scene replaces this one as soon as its loading has finished.
    _operation->allowSceneActivation = true;
}

void PrivacyConsentRequest::Start() {
    Tamsoria::RequestPrivacyConsent();
}

void LoadingIcon::Update() {
    // Scaled by frame time: 180 degrees per second over a 1/60 second frame turns 3 degrees.
    GetNode().Rotate(glm::vec3(0, 0, 1), _rotationSpeed * platform::Time::DeltaTime());
}

}  // namespace game
