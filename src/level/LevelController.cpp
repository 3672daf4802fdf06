/*
 * Joins the level's parts to whoever runs the level: contacts on the death trigger become
 * OnPlayerDied, and the finish section's event becomes OnPlayerWon. Both subscriptions last only
 * while the component is enabled. It also points the level camera at the player and spreads a
 * style over the scene's render settings and the customizable elements below its node. The
 * trigger, finish section and camera may each be absent, and the code that uses them checks for
 * null.
 */
#include "level/LevelController.h"

#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "framework/VibrationService.h"
#include "framework/configs/StyleConfig.h"
#include "level/CollisionHandler.h"
#include "level/CustomizableElement.h"
#include "level/ILevelFinish.h"
#include "level/ISnakePlayer.h"
#include "level/PlayerContact.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderWorld.h"

namespace game {

// Subscription tokens are not copied: they belong to the original's handlers, and the copy
// subscribes for itself in OnEnable.
LevelController::LevelController(const LevelController& other)
    : ComponentT(other),
      deathTrigger(other.deathTrigger),
      finishController(other.finishController),
      levelCamera(other.levelCamera),
      _playerRoot(other._playerRoot),
      _isTutorialLevel(other._isTutorialLevel) {}

void LevelController::Reflect(platform::FieldVisitor& v) {
    v("deathTrigger", deathTrigger);
    v("finishController", finishController);
    v("levelCamera", levelCamera);
    v("_playerRoot", _playerRoot);
    v("_isTutorialLevel", _isTutorialLevel);
}

void LevelController::OnEnable() {
    if (deathTrigger) {
        _deathToken = deathTrigger->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnDeathTrigger_Handler(other); });
    }
    if (finishController) {
        _finishToken =
            finishController->OnPlayerFinished.Subscribe([this] { OnPlayerFinished_Handler(); });
    }
}

void LevelController::OnDisable() {
    if (deathTrigger)
        deathTrigger->OnEnterTrigger.Unsubscribe(&_deathToken);
    if (finishController)
        finishController->OnPlayerFinished.Unsubscribe(&_finishToken);
}

void LevelController::Awake() {
    // Outside the game (the viewer, the level tools) there are no services: no haptics then.
    if (ServicesHub::Container) {
        _vibrationService = &ServicesHub::Container->Resolve<VibrationService>();
        _soundService = ServicesHub::Container->TryResolve<SoundService>();
    }
}

platform::Node* LevelController::FinishTrigger() const {
    return finishController ? finishController->FinishTrigger() : nullptr;
}

// A level without a finish section reports 0, the same as a FinishLine not yet crossed.
int LevelController::Multiplier() const {
    return finishController ? finishController->Multiplier() : 0;
}

void LevelController::SetCameraToPlayer(platform::Node* player) {
    if (levelCamera) {
        levelCamera->Follow = player;
        // The new snake may stand far from the camera's last pose: no damped swing towards it.
        levelCamera->SnapNextUpdate();
    }
    // The target is remembered even when the level has no camera.
    _playerTarget = player;
}

void LevelController::ApplyStyle(const StyleConfig& styleConfig) {
    if (platform::Scene* scene = GetScene()) {
        platform::RenderSettings& settings = scene->Module<platform::RenderWorld>().Settings();
        // A style without a sky box leaves the current one in place.
        if (!styleConfig.SkyBox.empty()) {
            platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
            // This throws before the fog or any element is touched, so only a style that names a
            // sky box needs a library.
            if (!library)
                throw platform::NullReferenceError(
                    "a level style is applied with no material library");
            settings.skybox = library->LoadMaterial(styleConfig.SkyBox.path);
        }
        // The flag is written for each style, so one without fog turns off the fog of the style
        // before it; colour and distances then keep their old values.
        settings.fog = styleConfig.IsFogEnabled;
        if (styleConfig.IsFogEnabled) {
            settings.fogColor = styleConfig.FogColor;
            settings.fogStartDistance = styleConfig.FogStart;
            settings.fogEndDistance = styleConfig.FogEnd;
        }
    }
    std::vector<CustomizableElement*> elements;
    GetNode().GetComponentsInChildren(elements, true);
    // Each element picks its own part of the style, so a new kind of element needs no change here.
    for (CustomizableElement* element : elements)
        element->SetStyle(styleConfig);
}

// Reports a win directly, without the finish section; nothing here stops a second call from
// raising the event again.
void LevelController::TriggerLevelFinished() {
    if (OnPlayerWon.HasSubscribers())
        OnPlayerWon.Invoke();
}

void LevelController::OnDeathTrigger_Handler(platform::Collider& other) {
    ISnakePlayer* player = PlayerSnakeOf(other);
    // A snake root with several volumes enters once per volume; the snake drowns once.
    if (!player || _isPlayerDrowned)
        return;
    // Set before the subscribers are told, so a further contact during their work is ignored.
    // Nothing in this handler clears it.
    _isPlayerDrowned = true;
    player->SetLevelPlaneActive(false);
    if (_vibrationService)
        _vibrationService->Vibrate(VibrationPlaceType::Drown);
    if (_soundService)
        _soundService->Play("drown");
    if (OnPlayerDied.HasSubscribers())
        OnPlayerDied.Invoke();
}

void LevelController::OnPlayerFinished_Handler() {
    if (OnPlayerWon.HasSubscribers())
        OnPlayerWon.Invoke();
}

}  // namespace game
