/*
 * Turns button actions, matched by name in OnUIAction, into small edits of the running game: the
 * coin balance, the level's end, the shared movement record, camera priorities and the camera
 * node's position. The level and the movement record are looked up afresh at each press, so a
 * press that finds neither changes nothing. Two subscriptions drive the rest, one to the camera
 * switch while the panel is enabled and one to the camera brain while clamping is on, and
 * OnDisable drops both. Each text and image is optional and tested before it is written.
 */
#include "ui/UIDevPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "analytics/Tamsoria.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameSceneReferences.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "level/LevelController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/camera/VirtualCameraRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace game {

namespace {
// The frame-rate counter's window, in real seconds.
constexpr double kFpsWindow = 0.5;

MovementConfig* Movement() {
    if (!ServicesHub::Container)
        return nullptr;
    auto* resources = ServicesHub::Container->TryResolve<ResourcesService>();
    if (!resources)
        return nullptr;
    // The one field of the shared record that is written while the game runs: the record is
    // loaded once per game, and every snake reads TorqueSpeed through it each frame.
    return const_cast<MovementConfig*>(&resources->GameConfig().MovementConfig());
}
}  // namespace

platform::Event<>& UIDevPanel::SwitchCameraTrigger() {
    // Built on the first call, so a subscriber never meets an event that static initialization has
    // not reached yet. All panels share this one event.
    static platform::Event<> event;
    return event;
}

void UIDevPanel::Awake() {
    if (!s_enabled) {
        GetNode().SetActive(false);
        return;
    }
    if (_sdkText)
        _sdkText->SetText("SDK " + TamsoriaSDK::Tamsoria::GetSdkVersion());
}

void UIDevPanel::OnEnable() {
    _switchToken = SwitchCameraTrigger().Subscribe([this] { SwitchCamera(); });
    ShowTorque();
}

void UIDevPanel::OnDisable() {
    SwitchCameraTrigger().Unsubscribe(_switchToken);
    _switchToken = 0;
    // The brain's subscription captures this panel, so it has to end here too, or the brain would
    // go on calling into a disabled panel.
    StopClamping();
}

void UIDevPanel::Update() {
    ++_frames;
    const double now = platform::Time::UnscaledTimeSinceStart();
    if (now - _since < kFpsWindow)
        return;
    // Divides by the time that really passed, not by kFpsWindow, since the window closes on the
    // first frame past it: 31 frames in 0.516 s show as 60.
    if (_fpsText)
        _fpsText->SetText(fmt::format("FPS {:.0f}", _frames / (now - _since)));
    _frames = 0;
    _since = now;
}

void UIDevPanel::G_DevAddCoins() {
    TinyPlayerData::AddCoins(ADD_COINS);
}

void UIDevPanel::G_DevFinishLevel() {
    if (!ServicesHub::Container)
        return;
    auto* levels = ServicesHub::Container->TryResolve<LevelsMangerService>();
    if (LevelController* level = levels ? levels->CurrentLevelController() : nullptr)
        level->TriggerLevelFinished();
}

void UIDevPanel::G_DevTorqueDown() {
    // Steps from the live value and leaves the limits to SetTorque: at 0.25 a press asks for 0.0
    // and gets 0.25 back.
    if (MovementConfig* m = Movement())
        SetTorque(m->TorqueSpeed - TORQUE_STEP);
}

void UIDevPanel::G_DevTorqueUp() {
    if (MovementConfig* m = Movement())
        SetTorque(m->TorqueSpeed + TORQUE_STEP);
}

void UIDevPanel::G_DevNextCamera() {
    if (SwitchCameraTrigger().HasSubscribers())
        SwitchCameraTrigger().Invoke();
}

void UIDevPanel::G_DevToggleClamp() {
    if (IsClamping()) {
        StopClamping();
    } else if (platform::Node* node = GameSceneReferences::CameraBrain()) {
        // The brain is kept along with the token because StopClamping needs both to unsubscribe.
        // If the node has no brain, the token stays 0 and the label below still reads off.
        if ((_brain = node->GetComponent<platform::CameraBrain>()))
            _clampToken = _brain->OnCameraUpdated.Subscribe([this] { ClampCamera(); });
    }
    ShowClamp();
}

void UIDevPanel::StopClamping() {
    if (_brain && _clampToken)
        _brain->OnCameraUpdated.Unsubscribe(_clampToken);
    // Clearing both lets this run again without effect, as OnDisable calls it whether or not
    // clamping is on.
    _clampToken = 0;
    _brain = nullptr;
}

void UIDevPanel::ClampCamera() {
    platform::Node& camera = _brain->GetNode();
    // Clamps each axis by itself. With the default box, (5.2, 0.4, -30) becomes (4, 1, -30); the z
    // limits are so wide that depth is in effect free.
    camera.SetPosition(glm::clamp(camera.Position(), _clampMin, _clampMax));
}

void UIDevPanel::ShowClamp() {
    if (_clampText)
        _clampText->SetText(IsClamping() ? "Clamp camera: on" : "Clamp camera: off");
}

void UIDevPanel::SetTorque(float torque) {
    if (MovementConfig* m = Movement())
        m->TorqueSpeed = std::clamp(torque, MIN_TORQUE, MAX_TORQUE);
    ShowTorque();
}

void UIDevPanel::ShowTorque() {
    MovementConfig* m = Movement();
    if (!m)
        return;
    if (_torqueText)
        _torqueText->SetText(fmt::format("Torque x{:.2f}", m->TorqueSpeed));
    // Maps the torque range onto 0 to 1: 0.25 gives an empty bar, 1.0 about 0.27 and 3.0 a full
    // one.
    if (_torqueFill)
        _torqueFill->SetFillAmount((m->TorqueSpeed - MIN_TORQUE) / (MAX_TORQUE - MIN_TORQUE));
}

void UIDevPanel::SwitchCamera() {
    if (!GetScene())
        return;
    auto& registry = GetScene()->Module<platform::VirtualCameraRegistry>();
    // The raised camera goes back to its own priority, unless its level has gone with it.
    if (_chosen && registry.Contains(_chosen))
        _chosen->Priority = _chosenPriority;
    _chosen = nullptr;
    const auto& cameras = registry.Cameras();
    const int count = static_cast<int>(cameras.size());
    // The cycle has one place more than there are cameras, and that extra place means automatic
    // choice. With two cameras the index goes -1, 0, 1, then 2, which the else branch turns back
    // into -1. An index left over from a longer list also wraps into this range.
    _cameraIndex = count == 0 ? -1 : (_cameraIndex + 1) % (count + 1);
    if (_cameraIndex >= 0 && _cameraIndex < count) {
        _chosen = cameras[static_cast<std::size_t>(_cameraIndex)];
        // Must be read after the restore above. If the list has changed and the same camera comes
        // up again, CAMERA_PRIORITY would otherwise be saved as its own priority.
        _chosenPriority = _chosen->Priority;
        _chosen->Priority = CAMERA_PRIORITY;
    } else {
        _cameraIndex = -1;
    }
    if (_cameraText) {
        _cameraText->SetText(_chosen ? fmt::format("Camera {}/{}: {}", _cameraIndex + 1, count,
                                                   _chosen->GetNode().Name())
                                     : std::string("Camera: auto"));
    }
}

// A known name returns true even if its handler found nothing to act on; false means only that the
// name is not one of these.
bool UIDevPanel::OnUIAction(std::string_view action) {
    if (action == "G_DevAddCoins")
        G_DevAddCoins();
    else if (action == "G_DevFinishLevel")
        G_DevFinishLevel();
    else if (action == "G_DevTorqueDown")
        G_DevTorqueDown();
    else if (action == "G_DevTorqueUp")
        G_DevTorqueUp();
    else if (action == "G_DevNextCamera")
        G_DevNextCamera();
    else if (action == "G_DevToggleClamp")
        G_DevToggleClamp();
    else
        return false;
    return true;
}

void UIDevPanel::Reflect(platform::FieldVisitor& v) {
    v("_fpsText", _fpsText);
    v("_torqueText", _torqueText);
    v("_torqueFill", _torqueFill);
    v("_cameraText", _cameraText);
    v("_sdkText", _sdkText);
    v("_clampText", _clampText);
    v("_clampMin", _clampMin);
    v("_clampMax", _clampMax);
}

}  // namespace game
