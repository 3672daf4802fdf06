#pragma once
// Loader-scene component: once the player has accepted the privacy terms, loads the game
// scene asynchronously, holding its activation back for a short delay.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class SceneLoadOperation;
}

namespace game {

class LoadSceneAsync : public platform::ComponentT<LoadSceneAsync> {
public:
    static constexpr const char* kTypeName = "LoadSceneAsync";
    int _sceneIndex = 1;
    float _delay = 0.25f;

    void Reflect(platform::FieldVisitor& v) override {
        v("_sceneIndex", _sceneIndex);
        v("_delay", _delay);
    }
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPrivacyAccepted_Handler();
    platform::Routine Load();
    platform::EventToken _token = 0;
    std::shared_ptr<platform::SceneLoadOperation> _operation;
};

// Asks the publisher SDK for privacy consent when the loader scene starts.
class PrivacyConsentRequest : public platform::ComponentT<PrivacyConsentRequest> {
public:
    static constexpr const char* kTypeName = "PrivacyConsentRequest";
    void Start() override;
};

// Spins the loading overlay's icon about its forward axis.
class LoadingIcon : public platform::ComponentT<LoadingIcon> {
public:
    static constexpr const char* kTypeName = "LoadingIcon";
    float _rotationSpeed = 180.0f;  // degrees per second
    void Reflect(platform::FieldVisitor& v) override { v("_rotationSpeed", _rotationSpeed); }
    void Update() override;
};

}  // namespace game
