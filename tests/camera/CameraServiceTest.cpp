// The level camera framed to the player snake's size level, through the real game booted
// headless on a copy of the shipped assets: its camera settings and the snake's starting
// level are rewritten per test, and the first level gets a virtual camera of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameSceneReferences.h"
#include "framework/GameService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/states/GameStates.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "testing/TestDirs.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLevel = "Levels/Test/CameraFraming";
// Named apart from any camera the shipped level brings; the level controller points at it.
constexpr const char* kCameraNode = "FramingTestCamera";
// As the level authors it: looking down 20 degrees, turned 10 degrees to the right.
const glm::vec3 kAuthoredOffset{0, 5, -10};
constexpr float kAuthoredPitch = 20.0f;
constexpr float kAuthoredYaw = 10.0f;

const glm::vec3 kMinOffset{0, 6, -8};
const glm::vec3 kMaxOffset{0, 16, -18};
constexpr float kMinPitch = 30.0f;
constexpr float kMaxPitch = 50.0f;

struct Framing {
    bool autoAdjust = true;
    int minLevel = 1;
    int maxLevel = 11;
    float speed = 1.0f;
    int defaultLevel = 1;
};

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}
void WriteJson(const fs::path& file, const nlohmann::json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(2);
}

// The shipped assets with the framing settings and a first level that carries a camera.
std::string PrepareAssets(const std::string& name, const Framing& f) {
    const fs::path root = fs::path(testing_support::FreshDir("camera-" + name)) / "assets";
    fs::create_directories(root);
    fs::copy(COILRUN_ASSET_DIR, root, fs::copy_options::recursive);

    nlohmann::json config = ReadJson(root / "Configs/GameConfig.json");
    config["_camerasConfig"].update({
        {"_shouldAutoAdjustCamera", f.autoAdjust},
        {"_speed", f.speed},
        {"_minLevel", f.minLevel},
        {"minXRotation", kMinPitch},
        {"_offsetForMinLevel", {kMinOffset.x, kMinOffset.y, kMinOffset.z}},
        {"_maxLevel", f.maxLevel},
        {"maxXRotation", kMaxPitch},
        {"_offsetForMaxLevel", {kMaxOffset.x, kMaxOffset.y, kMaxOffset.z}},
    });
    config["_snakeConfig"]["_defaultLevel"] = f.defaultLevel;
    WriteJson(root / "Configs/GameConfig.json", config);

    nlohmann::json level = ReadJson(root / "Levels/Base/Level01.json");
    level["children"].push_back({
        {"name", kCameraNode},
        {"position", {0, 7, -6}},
        {"rotation", {kAuthoredPitch, kAuthoredYaw, 0}},
        {"components",
         {{{"type", "VirtualCamera"},
           {"FollowOffset", {kAuthoredOffset.x, kAuthoredOffset.y, kAuthoredOffset.z}}}}},
    });
    // The level root's controller names the camera that follows the snake.
    nlohmann::json* controller = nullptr;
    for (auto& component : level["components"]) {
        if (component["type"] == "LevelController")
            controller = &component;
    }
    if (!controller) {
        level["components"].push_back({{"type", "LevelController"}, {"_playerRoot", "PlayerRoot"}});
        controller = &level["components"].back();
    }
    (*controller)["levelCamera"] = kCameraNode;
    WriteJson(root / (std::string(kLevel) + ".json"), level);
    return root.string();
}

class CameraFraming : public ::testing::Test {
protected:
    void Boot(const std::string& name, const Framing& framing) {
        CommandLine c;
        c.headless = true;
        c.dataDir = testing_support::FreshDir("camera-data-" + name);
        c.assetsDir = PrepareAssets(name, framing);
        c.playLevel = kLevel;
        app = std::make_unique<GameApp>(c);
        for (int i = 0; i < 240 && !InMenu(); ++i)
            app->Frame(0.0f);
        ASSERT_TRUE(InMenu());
        ASSERT_NE(Camera(), nullptr);
    }
    void TearDown() override { app.reset(); }

    static bool InMenu() {
        return GameBootstrapper::Instance() &&
               GameBootstrapper::Instance()->GameStateMachine().IsIn<MainMenuState>();
    }
    static ServicesHub& Services() { return GameBootstrapper::Instance()->Services(); }
    static platform::VirtualCamera* Camera() {
        platform::Node* level = Services().Resolve<LevelsMangerService>().CurrentLevel();
        platform::Node* node = level ? level->Find(kCameraNode) : nullptr;
        return node ? node->GetComponent<platform::VirtualCamera>() : nullptr;
    }
    static glm::vec3 Euler() { return Camera()->GetNode().EulerAngles(); }
    static void SizeLevelChanged(int level) {
        Services().Resolve<PlayerService>().OnPlayerLevelChanged.Invoke(level);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame(0.0f);
    }

    static void ExpectSetting(float t) {
        const glm::vec3 offset = Camera()->FollowOffset;
        const glm::vec3 expected = kMinOffset + (kMaxOffset - kMinOffset) * t;
        EXPECT_NEAR(offset.y, expected.y, 1e-4f);
        EXPECT_NEAR(offset.z, expected.z, 1e-4f);
        EXPECT_NEAR(Euler().x, kMinPitch + (kMaxPitch - kMinPitch) * t, 1e-3f);
        EXPECT_NEAR(Euler().y, kAuthoredYaw, 1e-3f) << "yaw is kept";
        EXPECT_NEAR(Euler().z, 0.0f, 1e-3f) << "roll is kept";
    }

    std::unique_ptr<GameApp> app;
};

TEST_F(CameraFraming, EachLevelLoadSetsTheCameraAtOnceForTheStartingSizeLevelClamped) {
    struct Case {
        const char* name;
        int minLevel, maxLevel, defaultLevel;
        float t;  // where the setting lies between the minimum and the maximum one
    };
    const std::vector<Case> cases = {
        {"below-min", 5, 25, 1, 0.0f},
        {"at-min", 1, 11, 1, 0.0f},
        {"between", 1, 21, 11, 0.5f},
        {"above-max", 1, 3, 10, 1.0f},
        {"min-equals-max-at-it", 7, 7, 7, 0.0f},
        {"min-equals-max-above-it", 7, 7, 20, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framing f;
        f.minLevel = c.minLevel;
        f.maxLevel = c.maxLevel;
        f.defaultLevel = c.defaultLevel;
        Boot(c.name, f);
        ExpectSetting(c.t);
        app.reset();
    }
}

TEST_F(CameraFraming, ASizeLevelChangeBlendsAndEndsAtTheLastStepNotAboveOne) {
    Framing f;
    f.speed = 4.2f;  // 0.07 of the way per frame of 1/60 s
    Boot("blend", f);
    ExpectSetting(0.0f);
    SizeLevelChanged(11);  // the maximum setting
    EXPECT_NEAR(Camera()->FollowOffset.y, kMinOffset.y, 1e-5f) << "t = 0 is applied first";
    for (int k = 1; k <= 14; ++k) {
        Frames(1);
        ASSERT_NEAR(Camera()->FollowOffset.y, kMinOffset.y + 10.0f * 0.07f * k, 1e-3f)
            << "frame " << k;
    }
    // t = 0.98 was the last step; the next, 1.05, ends the blend short of the target.
    Frames(10);
    EXPECT_NEAR(Camera()->FollowOffset.y, kMinOffset.y + 10.0f * 0.98f, 1e-3f);
    EXPECT_NEAR(Camera()->FollowOffset.z, kMinOffset.z - 10.0f * 0.98f, 1e-3f);
    EXPECT_LT(Camera()->FollowOffset.y, kMaxOffset.y - 0.1f);
    EXPECT_NEAR(Euler().x, kMinPitch + 20.0f * 0.98f, 0.05f);
    EXPECT_LT(Euler().x, kMaxPitch - 0.2f);
    EXPECT_NEAR(Euler().y, kAuthoredYaw, 1e-3f);
}

TEST_F(CameraFraming, ALevelReloadDuringABlendStartsTheNewCameraAtTheStartingSetting) {
    struct Case {
        const char* name;
        bool throughLoadState;  // else the level is reloaded with the blend still running
    };
    for (const Case& c : {Case{"load-state", true}, Case{"bare-reload", false}}) {
        SCOPED_TRACE(c.name);
        Framing f;
        f.speed = 0.5f;
        Boot(c.name, f);
        SizeLevelChanged(11);
        Frames(5);
        ASSERT_GT(Camera()->FollowOffset.y, kMinOffset.y + 0.1f) << "blending";
        platform::VirtualCamera* old = Camera();
        if (c.throughLoadState)
            GameBootstrapper::Instance()->GameStateMachine().EnterState<LoadGameState>();
        else
            Services().Resolve<LevelsMangerService>().LoadCurrentLevel();
        ASSERT_NE(Camera(), old);
        Frames(30);
        ExpectSetting(0.0f);
        app.reset();
    }
}

TEST_F(CameraFraming, WithAutoAdjustOffTheCameraStaysAsTheLevelDefinesIt) {
    Framing f;
    f.autoAdjust = false;
    f.defaultLevel = 6;
    Boot("off", f);
    SizeLevelChanged(11);
    Frames(90);
    EXPECT_EQ(Camera()->FollowOffset, kAuthoredOffset);
    EXPECT_NEAR(Euler().x, kAuthoredPitch, 1e-3f);
    EXPECT_NEAR(Euler().y, kAuthoredYaw, 1e-3f);
}

// A level ends with the camera wherever play left it; the next level must not swing in from
// there. The old camera is moved far off before the level is replaced.
TEST_F(CameraFraming, ANewLevelStartsFramedByItsOwnCameraNotBlendedFromTheLast) {
    for (bool autoAdjust : {true, false}) {
        SCOPED_TRACE(autoAdjust ? "auto-adjust on" : "auto-adjust off");
        Framing f;
        f.autoAdjust = autoAdjust;
        Boot(autoAdjust ? "cut-on" : "cut-off", f);
        auto* brain = GameSceneReferences::CameraBrain()->GetComponent<platform::CameraBrain>();
        ASSERT_NE(brain, nullptr);
        Camera()->Follow = nullptr;  // it stays where it is put
        Camera()->GetNode().SetPosition({40, 60, -80});
        Frames(3);
        ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
        const glm::vec3 farAway = brain->Pose().position;

        Services().Resolve<GameService>().ResetLevel();
        Frames(2);
        EXPECT_FALSE(brain->IsBlending());
        const glm::vec3 framed = brain->Pose().position;
        EXPECT_GT(glm::length(framed - farAway), 30.0f);
        EXPECT_LT(glm::length(framed - Camera()->GetNode().Position()), 0.01f)
            << "the brain shows the new level's camera itself";
        app.reset();
    }
}

}  // namespace
