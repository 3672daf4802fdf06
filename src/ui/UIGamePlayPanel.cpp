/*
 * Runs the play screen from OnShow, which resolves the services and records the starting distance
 * to the finish, through Update, which turns the remaining distance into a bar value each time it
 * is called. The helpers return null until OnShow has stored the services, so an earlier Update
 * does nothing. Tutorial hints take a separate path: ShowTutorialStep picks a plane, SlideIn moves
 * it in, and HideCurrent moves the remembered plane back out. Both directions share one tween
 * handle, so a new slide first completes the previous one.
 */
#include "ui/UIGamePlayPanel.h"

#include <glm/glm.hpp>
#include <stdexcept>

#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/TutorialService.h"
#include "level/LevelController.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "ui/LevelLabel.h"
#include "ui/UIProgressWidth.h"
#include "ui/UIVibroButton.h"

namespace game {

// Leaves out the services, the measured distance, the tween handle and the shown plane, so a copy
// starts idle and gets its own values from its own OnShow. The list matches the fields in Reflect;
// a new authored field belongs in both.
UIGamePlayPanel::UIGamePlayPanel(const UIGamePlayPanel& other)
    : ComponentT(other),
      _levelProgressBar(other._levelProgressBar),
      _levelNumInfo(other._levelNumInfo),
      _ease(other._ease),
      _animationDuration(other._animationDuration),
      _startAnimationRoot(other._startAnimationRoot),
      _endAnimationRoot(other._endAnimationRoot),
      _snakePlane(other._snakePlane),
      _blobPlane(other._blobPlane),
      _vibroButton(other._vibroButton) {}

// Asks the level service afresh on every call instead of keeping the node, so a changed level is
// followed. Null means no service yet, no current level or no trigger.
platform::Node* UIGamePlayPanel::FinishTrigger() const {
    LevelController* level = _levelService ? _levelService->CurrentLevelController() : nullptr;
    return level ? level->FinishTrigger() : nullptr;
}

platform::Node* UIGamePlayPanel::PlayerNode() const {
    return _playerService ? _playerService->Player() : nullptr;
}

void UIGamePlayPanel::OnShow() {
    if (_vibroButton)
        _vibroButton->UpdateView();
    ServicesHub& services = *ServicesHub::Container;
    services.Resolve<TutorialService>().RegisterTutorialScreen(this);
    _levelService = &services.Resolve<LevelsMangerService>();
    _playerService = &services.Resolve<PlayerService>();
    _resourcesService = &services.Resolve<ResourcesService>();

    if (_levelProgressBar)
        _levelProgressBar->Init(0.0f);
    if (_levelNumInfo)
        _levelNumInfo->SetText(LevelLabel(_levelService->CurrentLevelIndex()));

    platform::Node* finish = FinishTrigger();
    platform::Node* player = PlayerNode();
    // Straight-line length of the whole way, taken once per showing. Zero stands for a missing
    // node as well as for a start on the finish, which is why Update tests it before dividing.
    _maxLevelDistance =
        finish && player ? glm::distance(finish->Position(), player->Position()) : 0.0f;
}

void UIGamePlayPanel::Update() {
    if (!IsVisible() || !_levelProgressBar)
        return;
    platform::Node* player = PlayerNode();
    if (!player)
        return;
    platform::Node& bar = _levelProgressBar->GetNode();
    // Only z decides whether the finish is still ahead: a snake at z 40 with the finish at z 50
    // shows the bar, and from z 50 on the bar is switched off.
    platform::Node* finish = FinishTrigger();
    // A level without a finish line has no way to measure: the bar stays away.
    if (finish && player->Position().z < finish->Position().z) {
        if (!bar.ActiveSelf())
            bar.SetActive(true);
        const float distance = glm::distance(player->Position(), finish->Position());
        // A snake spawned on the finish has covered the whole way.
        const float covered = _maxLevelDistance > 0.0f ? distance / _maxLevelDistance : 0.0f;
        // The ratio above is the share still to go, hence the subtraction: with 100 units at the
        // start and 25 left it is 0.25, and the bar gets 0.75.
        _levelProgressBar->SetValue(1.0f - covered);
    } else if (bar.ActiveSelf()) {
        bar.SetActive(false);
    }
}

void UIGamePlayPanel::OnHide() {
    if (ServicesHub::Container)
        ServicesHub::Container->Resolve<InputService>().ReleaseInput();
}

void UIGamePlayPanel::ShowTutorialStep(TutorialType type) {
    switch (type) {
        case TutorialType::Blob:
            SlideIn(_blobPlane);
            return;
        case TutorialType::Snake:
            SlideIn(_snakePlane);
            return;
        default:
            throw std::invalid_argument("Wrong tutorial type provided (Parameter 'type')");
    }
}

// UI nodes take their local positions from their rectangles when the UI is laid out, which
// may not have happened since the panel or the hint appeared: the slide starts from a fresh
// layout, and the layouts after it keep the positions the slide writes.
void UIGamePlayPanel::RefreshLayout() {
    if (platform::Scene* scene = GetScene()) {
        if (auto* ui = scene->FindModule<platform::UISystem>())
            ui->UpdateLayout();
    }
}

void UIGamePlayPanel::SlideIn(platform::Node* plane) {
    // The earlier slide ends before the plane is activated. A hide slide still running would
    // otherwise reach its callback later and switch off the plane just shown.
    _slide.Complete();
    _slide = {};
    platform::Scene* scene = GetScene();
    if (!plane || !scene || !_startAnimationRoot || !_endAnimationRoot)
        return;
    plane->SetActive(true);
    RefreshLayout();
    plane->SetLocalPosition(_startAnimationRoot->LocalPosition());
    // Read after the layout, like the start position, because the layout may move the two roots as
    // well.
    const glm::vec3 end = _endAnimationRoot->LocalPosition();
    // The tween calls back into the plane through a raw pointer; tagging it with this panel lets
    // OnDestroy kill it before the nodes go.
    _slide = scene->Tweens()
                 .To<glm::vec3>([plane] { return plane->LocalPosition(); },
                                [plane](glm::vec3 p) { plane->SetLocalPosition(p); }, end,
                                _animationDuration)
                 .SetEase(_ease)
                 .SetTarget(this);
    _shownPlane = plane;
    _isCurrentTutorialStepActive = true;
}

void UIGamePlayPanel::HideCurrent() {
    // Cleared before the checks below, so the step counts as over at once, even when there is no
    // plane to slide out.
    _isCurrentTutorialStepActive = false;
    platform::Scene* scene = GetScene();
    platform::Node* plane = _shownPlane;
    if (!plane || !scene || !_startAnimationRoot || !_endAnimationRoot)
        return;
    _slide.Complete();
    RefreshLayout();
    // Puts the plane at the end place explicitly, since the layout just above may have moved it;
    // the getter then starts the outward slide from there.
    plane->SetLocalPosition(_endAnimationRoot->LocalPosition());
    const glm::vec3 start = _startAnimationRoot->LocalPosition();
    _slide = scene->Tweens()
                 .To<glm::vec3>([plane] { return plane->LocalPosition(); },
                                [plane](glm::vec3 p) { plane->SetLocalPosition(p); }, start,
                                _animationDuration)
                 .SetEase(_ease)
                 .SetTarget(this)
                 .OnComplete([plane] { plane->SetActive(false); });
    // Forgotten while the slide is still running: a second call finds no plane and returns without
    // restarting the movement.
    _shownPlane = nullptr;
}

void UIGamePlayPanel::OnDestroy() {
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
    if (ServicesHub::Container) {
        auto& tutorial = ServicesHub::Container->Resolve<TutorialService>();
        // Another panel may have registered since, and its registration must survive this one's
        // destruction.
        if (tutorial.TutorialScreen() == this)
            tutorial.RegisterTutorialScreen(nullptr);
    }
}

void UIGamePlayPanel::Reflect(platform::FieldVisitor& v) {
    UIPanel::Reflect(v);
    v("_levelProgressBar", _levelProgressBar);
    v("_levelNumInfo", _levelNumInfo);
    v("_ease", _ease);
    v("_animationDuration", _animationDuration);
    v("_startAnimationRoot", _startAnimationRoot);
    v("_endAnimationRoot", _endAnimationRoot);
    v("_snakePlane", _snakePlane);
    v("_blobPlane", _blobPlane);
    v("_vibroButton", _vibroButton);
}

}  // namespace game
