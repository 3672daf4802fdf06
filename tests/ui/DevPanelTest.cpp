// The developer panel: hidden and out of reach without --dev; with it, its buttons finish the
// level as a win, add coins, set the steering sensitivity within its range and switch cameras.
#include <gtest/gtest.h>

#include <string>

#include "economy/TinyPlayerData.h"
#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/camera/VirtualCameraRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/UISystem.h"
#include "ui/GameRun.h"
#include "ui/UIDevPanel.h"

using namespace game;

namespace {

constexpr const char* kLevel = "Levels/Test/OpenRoad";

// Steps a game to the end of its timed run and hands back its event lines. They are returned by
// value because the game that owns the stream is destroyed on return.
std::vector<std::string> RunGame(CommandLine options) {
    GameApp app(options);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    EXPECT_EQ(app.Failure(), "");
    return app.Events()->Lines();
}

// Counts the lines that contain `part`, not its occurrences: a line holding it twice adds one. The
// match is plain text, so `part` has to be spelled as the stream writes its JSON, without a space
// after the colon.
int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines)
        n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST(DevPanel, WithoutDevItIsHiddenAndCannotBeTapped) {
    GameApp app(ui_tests::HeadlessRun("dev-hidden", "", 2.0, kLevel));
    while (!app.ShouldStop())
        app.Frame(0.0f);
    auto* panel = ui_tests::FindPanel<UIDevPanel>();
    // FindPanel also searches inactive nodes, so a hidden panel is still found and null would mean
    // that the scene lacks it.
    ASSERT_NE(panel, nullptr) << "the scene carries the panel";
    EXPECT_FALSE(panel->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(app.ActiveScene()->Module<platform::UISystem>().TapPoint("DevFinishButton"));
}

TEST(DevPanel, FinishWinsTheLevelOnceAndCoinsAreAdded) {
    // The touch at 1.0 s starts play, the coins are added while the level still runs, and the
    // finish is pressed at 2.0 s. The 2 s left until the run ends give a second win or a late
    // death time to show up in the stream.
    CommandLine options = ui_tests::HeadlessRun(
        "dev-finish",
        "1.0 down 270 700\n1.5 up\n1.7 tap DevAddCoinsButton\n2.0 tap DevFinishButton\n", 4.0,
        kLevel);
    options.dev = true;
    const auto lines = RunGame(options);
    EXPECT_EQ(Count(lines, "\"event\":\"player_won\""), 1);
    EXPECT_EQ(Count(lines, "\"event\":\"player_died\""), 0);
    EXPECT_EQ(Count(lines, "\"name\":\"ResultState\""), 1) << "a win ends play once";
    EXPECT_EQ(Count(lines, "\"delta\":1000"), 1);
}

TEST(DevPanel, TorqueStaysInItsRangeAndCamerasCycleBackToAuto) {
    std::string script = "1.0 down 270 700\n1.2 up\n";
    // Fourteen taps 0.1 s apart fall between 1.5 s and 2.8 s, inside the 3.2 s run. They are meant
    // to be more than the range needs, so the last ones press against the upper limit.
    for (int i = 0; i < 14; ++i)
        script += std::to_string(1.5 + 0.1 * i) + " tap DevTorqueUpButton\n";
    CommandLine options = ui_tests::HeadlessRun("dev-torque", script, 3.2, kLevel);
    options.dev = true;
    GameApp app(options);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    const auto& config = ServicesHub::Container->Resolve<ResourcesService>().GameConfig();
    EXPECT_FLOAT_EQ(config.MovementConfig().TorqueSpeed, UIDevPanel::MAX_TORQUE);

    auto* panel = ui_tests::FindPanel<UIDevPanel>();
    ASSERT_NE(panel, nullptr);
    auto& registry = app.ActiveScene()->Module<platform::VirtualCameraRegistry>();
    // An empty registry would leave Best() with no camera to return and make the loops below check
    // nothing.
    ASSERT_FALSE(registry.Cameras().empty());
    UIDevPanel::SwitchCameraTrigger().Invoke();
    EXPECT_EQ(registry.Best()->Priority, UIDevPanel::CAMERA_PRIORITY);
    // One switch has already been made, so n more give n + 1 in all: one for each camera and a
    // last one back to automatic. With 3 cameras, the fourth switch releases them.
    for (std::size_t i = 0; i < registry.Cameras().size(); ++i)
        UIDevPanel::SwitchCameraTrigger().Invoke();
    for (auto* camera : registry.Cameras())
        EXPECT_LT(camera->Priority, UIDevPanel::CAMERA_PRIORITY) << "back to their own choice";
}

}  // namespace

namespace {

// Clamping holds the camera inside the box after the brain has placed it, and lets go when
// switched off.
TEST(DevPanel, ClampingHoldsTheCameraInsideItsBox) {
    CommandLine options = ui_tests::HeadlessRun("dev-clamp", "1.0 down 270 700\n", 2.0, kLevel);
    options.dev = true;
    GameApp app(options);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    auto* panel = ui_tests::FindPanel<UIDevPanel>();
    ASSERT_NE(panel, nullptr);
    platform::Node* camera = GameSceneReferences::CameraBrain();
    ASSERT_NE(camera, nullptr);
    const float free = camera->Position().y;
    ASSERT_GT(free, 3.5f) << "the level camera looks down from above";

    // The box's top is put at 3.0, under the height of more than 3.5 just measured, so the clamp
    // has to move the camera to pass.
    panel->_clampMax.y = 3.0f;
    panel->G_DevToggleClamp();
    ASSERT_TRUE(panel->IsClamping());
    // The timed run is already over here; ShouldStop only reports that, and Frame goes on stepping
    // the game.
    for (int i = 0; i < 30; ++i)
        app.Frame(0.0f);
    EXPECT_LE(camera->Position().y, 3.0f + 1e-4f);

    panel->G_DevToggleClamp();
    EXPECT_FALSE(panel->IsClamping());
    // The clamp is off, so the camera has to climb back above 3.5 by itself within these frames;
    // staying at 3.0 would mean the clamp had left a lasting change.
    for (int i = 0; i < 30; ++i)
        app.Frame(0.0f);
    EXPECT_GT(camera->Position().y, 3.5f);
}

}  // namespace
