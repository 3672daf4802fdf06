#pragma once
// The developer panel (`coilrun --dev`): aids for development and for recording promotional
// videos. Add coins, finish the level at once (the level's `TriggerLevelFinished`, so the game
// pays and moves on as for a real win), the steering sensitivity (`TorqueSpeed`, a slider of
// -/+ steps), a frame-rate counter, switching between the scene's virtual cameras, camera
// position clamping (while on, the camera is held inside the panel's authored box each time the
// camera brain has placed it: shots for videos that never leave the scene) and the publisher
// SDK's version. Camera switches go through `SwitchCameraTrigger`: each raise shows
// the next camera (its priority raised over all others), and after the last one the cameras
// choose again by their own priorities. Without --dev the panel's node is switched off as it
// wakes, so normal play never shows it or takes its clicks.
#include <glm/glm.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class UIText;
class UIImage;
class VirtualCamera;
class CameraBrain;
}  // namespace platform

namespace game {

class UIDevPanel : public platform::ComponentT<UIDevPanel>, public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIDevPanel";
    // Coins one press adds; the steering sensitivity's range and step.
    static constexpr int ADD_COINS = 1000;
    static constexpr float MIN_TORQUE = 0.25f;
    static constexpr float MAX_TORQUE = 3.0f;
    static constexpr float TORQUE_STEP = 0.25f;
    // The priority that puts a chosen camera over every authored one.
    static constexpr int CAMERA_PRIORITY = 100000;

    // Set from the command line before the game scene loads.
    static inline bool s_enabled = false;
    // Raised by the camera button (or anything else that wants the next camera).
    static platform::Event<>& SwitchCameraTrigger();

    platform::UIText* _fpsText = nullptr;
    platform::UIText* _torqueText = nullptr;
    platform::UIImage* _torqueFill = nullptr;
    platform::UIText* _cameraText = nullptr;
    platform::UIText* _sdkText = nullptr;
    platform::UIText* _clampText = nullptr;
    // The box the camera is held in while clamping is on (world units).
    glm::vec3 _clampMin{-4.0f, 1.0f, -1.0e6f};
    glm::vec3 _clampMax{4.0f, 20.0f, 1.0e6f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void G_DevAddCoins();
    void G_DevFinishLevel();
    void G_DevTorqueDown();
    void G_DevTorqueUp();
    void G_DevNextCamera();
    void G_DevToggleClamp();
    bool IsClamping() const { return _clampToken != 0; }

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void SetTorque(float torque);
    void ShowTorque();
    void SwitchCamera();
    void ClampCamera();
    void StopClamping();
    void ShowClamp();

    platform::EventToken _switchToken = 0;
    platform::EventToken _clampToken = 0;
    platform::CameraBrain* _brain = nullptr;     // the brain clamped, while clamping
    platform::VirtualCamera* _chosen = nullptr;  // the camera raised, or null
    int _chosenPriority = 0;                     // its authored priority
    int _cameraIndex = -1;
    int _frames = 0;
    double _since = 0.0;
};

}  // namespace game
