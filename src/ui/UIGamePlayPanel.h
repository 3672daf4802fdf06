#pragma once
// The HUD during play: the level number, a bar of the way covered towards the finish line, and
// the tutorial hints, which slide in from a start place to an end place and back. Hiding it
// ends the input service's listening to the menu's touch area.
#include <string_view>

#include "framework/ITutorialScreen.h"
#include "platform/core/Ease.h"
#include "platform/core/TweenHandle.h"
#include "ui/UIPanel.h"

namespace platform {
class Node;
class UIText;
}  // namespace platform

namespace game {

class LevelsMangerService;
class PlayerService;
class ResourcesService;
class UIProgressWidth;
class UIVibroButton;

class UIGamePlayPanel : public platform::ComponentT<UIGamePlayPanel, UIPanel>,
                        public ITutorialScreen {
public:
    static constexpr const char* kTypeName = "UIGamePlayPanel";

    UIProgressWidth* _levelProgressBar = nullptr;
    platform::UIText* _levelNumInfo = nullptr;
    platform::Ease _ease = platform::Ease::OutBack;
    float _animationDuration = 0.4f;
    platform::Node* _startAnimationRoot = nullptr;
    platform::Node* _endAnimationRoot = nullptr;
    platform::Node* _snakePlane = nullptr;
    platform::Node* _blobPlane = nullptr;
    UIVibroButton* _vibroButton = nullptr;

    UIGamePlayPanel() = default;
    // Authored fields only.
    UIGamePlayPanel(const UIGamePlayPanel& other);

    // World units from the snake to the finish trigger when the panel was shown.
    float MaxLevelDistance() const { return _maxLevelDistance; }

    void OnShow() override;
    void OnHide() override;
    void UpdateView() override {}

    void ShowTutorialStep(TutorialType type) override;
    void HideCurrent() override;
    bool IsCurrentTutorialStepActive() const override { return _isCurrentTutorialStepActive; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void SlideIn(platform::Node* plane);
    void RefreshLayout();
    platform::Node* FinishTrigger() const;
    platform::Node* PlayerNode() const;

    LevelsMangerService* _levelService = nullptr;
    PlayerService* _playerService = nullptr;
    ResourcesService* _resourcesService = nullptr;
    float _maxLevelDistance = 0.0f;
    platform::TweenHandle _slide;
    platform::Node* _shownPlane = nullptr;
    bool _isCurrentTutorialStepActive = false;
};

}  // namespace game
