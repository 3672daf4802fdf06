#include <gtest/gtest.h>

#include "framework/configs/StyleConfig.h"
#include "level/CollisionHandler.h"
#include "level/CustomizableRoad.h"
#include "level/CustomizableWater.h"
#include "level/FinishLine.h"
#include "level/LevelController.h"
#include "level/LevelTestWorld.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

using namespace game;
using level_tests::LevelTestWorld;
using testing_support::FakeSnakePlayer;

namespace {

// A level root with a death volume (a trigger box around y = -3) and a camera.
class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.scene.CreateNode("Level");
        platform::Node* water = world.scene.CreateNode("DeathVolume", root);
        water->SetPosition({0, -3, 0});
        water->AddComponent<platform::BoxCollider>()->isTrigger = true;
        water->GetComponent<platform::BoxCollider>()->SetSize({50, 2, 50});
        platform::Node* camera = world.scene.CreateNode("Camera", root);
        platform::Node* finish = world.scene.CreateNode("Finish", root);
        finish->SetPosition({0, 0, 40});
        finish->AddComponent<platform::BoxCollider>()->isTrigger = true;
        auto* finishRelay = finish->AddComponent<CollisionHandler>();
        // The controller wakes with the relays it names already in place, as a loaded level.
        root->SetActive(false);
        level = root->AddComponent<LevelController>();
        level->deathTrigger = water->AddComponent<CollisionHandler>();
        level->levelCamera = camera->AddComponent<platform::VirtualCamera>();
        auto* line = finish->AddComponent<FinishLine>();
        // The finish line gets its relay while the root is still inactive, so the link is in place
        // before anything under the root wakes.
        line->_collisionHandler = finishRelay;
        level->finishController = line;
        root->SetActive(true);
        died = level->OnPlayerDied.Subscribe([this] { ++deaths; });
        won = level->OnPlayerWon.Subscribe([this] { ++wins; });
    }
    // Both callbacks capture the fixture. The world is declared before the counters and so is
    // destroyed after them; dropping the subscriptions here keeps a late report from writing to
    // counters that are gone.
    void TearDown() override {
        level->OnPlayerDied.Unsubscribe(died);
        level->OnPlayerWon.Unsubscribe(won);
    }

    LevelTestWorld world;
    platform::Node* root = nullptr;
    LevelController* level = nullptr;
    int deaths = 0;
    int wins = 0;
    platform::EventToken died = 0, won = 0;
};

// One snake dropped into the death box. The deaths field is the expected number of reports and
// also the expected number of vibrations.
struct DeathCase {
    const char* what;
    // Gives the snake the player's root component; the layer is set separately, so a case can have
    // one without the other.
    bool player;
    platform::LayerType layer;
    int deaths;
};

// LevelControllerTest is already a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DeathVolumeTest : public LevelControllerTest,
                        public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathVolumeTest, OnlyThePlayersSnakeRootDrowns) {
    const DeathCase& c = GetParam();
    platform::Node* snake = world.Snake("Snake", c.player, {0, 1, 0}, static_cast<int>(c.layer));
    // A frame above the water gives a baseline of no deaths, so the count read after the move can
    // only come from entering the box.
    world.Frame();
    ASSERT_EQ(deaths, 0) << "above the water";
    snake->SetPosition({0, -3, 0});
    world.Frame();
    EXPECT_EQ(deaths, c.deaths) << c.what;
    // An enemy has no FakeSnakePlayer and skips this check. The body part and the prop do have
    // one, and their plate must stay visible because they expect 0 deaths.
    if (auto* fake = snake->GetComponent<FakeSnakePlayer>()) {
        EXPECT_EQ(fake->plateActive, c.deaths == 0) << "the drowned player's plate is hidden";
    }
    EXPECT_EQ(world.haptics.played.size(), static_cast<std::size_t>(c.deaths))
        << "drowning vibrates";
    // Out and in again: still one report for the level.
    snake->SetPosition({0, 1, 0});
    // The frame spent outside matters: without it the snake would never be seen to leave, and the
    // second drop would not be a new entry.
    world.Frame();
    snake->SetPosition({0, -3, 0});
    world.Frame();
    EXPECT_EQ(deaths, c.deaths) << c.what;
}

// Each case that expects 0 fails a single condition. The enemy has the right layer but no player
// component; the body part and the prop have the component but the wrong layer.
INSTANTIATE_TEST_SUITE_P(
    Snakes, DeathVolumeTest,
    ::testing::Values(DeathCase{"the player", true, platform::LayerType::Snake, 1},
                      DeathCase{"an enemy snake", false, platform::LayerType::Snake, 0},
                      DeathCase{"a body part", true, platform::LayerType::SnakePart, 0},
                      DeathCase{"a prop", true, platform::LayerType::Default, 0}));

// The snake is created at the centre of the death box, so there is no earlier frame spent outside
// it. Two frames are stepped and exactly one pulse is expected, so the second frame must not add
// another.
TEST_F(LevelControllerTest, ADrowningInTheLevelsFirstFrameStillVibratesTheFailurePulse) {
    platform::Node* snake = world.Snake("Player", true, {0, -3, 0});
    (void)snake;
    world.Frame(2);
    ASSERT_EQ(world.haptics.played.size(), 1u);
    EXPECT_EQ(world.haptics.played[0], platform::HapticPattern::Failure);
}

TEST_F(LevelControllerTest, CrossingTheFinishWinsOnceAndTheDeveloperFinishWinsAtOnce) {
    platform::Node* enemy = world.Snake("Enemy", false, {0, 0.5f, 40});
    world.Frame();
    EXPECT_EQ(wins, 0) << "an enemy crossing the line wins nothing";
    // The enemy leaves the finish before the player is placed there, so the win that follows can
    // only be the player's.
    enemy->SetPosition({0, 0.5f, 0});
    platform::Node* player = world.Snake("Player", true, {0, 0.5f, 40});
    world.Frame();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(level->Multiplier(), 1);
    EXPECT_EQ(level->FinishTrigger(), level->finishController->FinishTrigger());
    // Going back to z = 20 and stepping a frame makes the return to z = 40 a fresh entry, which
    // must still leave the count at 1.
    player->SetPosition({0, 0.5f, 20});
    world.Frame();
    player->SetPosition({0, 0.5f, 40});
    world.Frame();
    EXPECT_EQ(wins, 1) << "the line is crossed once";
    // Called after the line has already been won, this raises the count from 1 to 2: the direct
    // call is not held back by the once-only rule of the crossing.
    level->TriggerLevelFinished();
    EXPECT_EQ(wins, 2);
}

// Both values are read without stepping a frame, so SetCameraToPlayer has to set them during the
// call.
TEST_F(LevelControllerTest, TheLevelCameraFollowsThePlayerItIsGiven) {
    platform::Node* player = world.Snake("Player", true, {1, 0, 5});
    level->SetCameraToPlayer(player);
    EXPECT_EQ(level->LevelCamera()->Follow, player);
    EXPECT_EQ(level->PlayerTarget(), player);
}

TEST_F(LevelControllerTest, ADisabledLevelHearsNothingFromItsVolumes) {
    platform::Node* snake = world.Snake("Player", true, {0, 1, 0});
    root->SetActive(false);
    snake->SetPosition({0, -3, 0});
    world.Frame();
    // The death box sits under the root and is switched off with it, so a count of 0 deaths alone
    // would prove little. The subscriber count shows that the controller itself let go of the
    // relay.
    EXPECT_EQ(level->deathTrigger->OnEnterTrigger.SubscriberCount(), 0u);
    EXPECT_EQ(deaths, 0);
}

// --- styles ---

class ApplyStyleTest : public LevelControllerTest {
protected:
    // Returns a reference into the scene's render world, so the values written in SetUp are the
    // ones ApplyStyle works on.
    platform::RenderSettings& Settings() {
        return world.scene.Module<platform::RenderWorld>().Settings();
    }
    // The base SetUp runs first because it creates the level. The look set afterwards uses a
    // different number in each fog field, so a value that is overwritten or swapped shows up.
    void SetUp() override {
        LevelControllerTest::SetUp();
        auto& s = Settings();
        s.skybox = world.materials.LoadMaterial("Materials/Sky");
        s.fog = true;
        s.fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
        s.fogStartDistance = 11.0f;
        s.fogEndDistance = 22.0f;
    }
};

// The style carries a red fog from 1 to 2 although its fog is off. Only the fog switch may change;
// the scene keeps its own colour and its distances of 11 and 22.
TEST_F(ApplyStyleTest, NoSkyBoxKeepsTheSkyAndFogOffKeepsTheFogSettings) {
    StyleConfig style;
    style.IsFogEnabled = false;
    style.FogColor = {1, 0, 0, 1};
    style.FogStart = 1;
    style.FogEnd = 2;
    auto before = Settings().skybox;
    level->ApplyStyle(style);
    EXPECT_EQ(Settings().skybox, before);
    EXPECT_FALSE(Settings().fog);
    EXPECT_EQ(Settings().fogColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(Settings().fogStartDistance, 11.0f);
    EXPECT_FLOAT_EQ(Settings().fogEndDistance, 22.0f);
}

TEST_F(ApplyStyleTest, ASkyBoxAndFogOnReplaceTheScenesLook) {
    StyleConfig style;
    style.SkyBox.path = "Materials/NightSky";
    style.IsFogEnabled = true;
    style.FogColor = {0.2f, 0.25f, 0.4f, 1};
    style.FogStart = 40;
    style.FogEnd = 75;
    level->ApplyStyle(style);
    // Compares the handle with a second load of the same path, so this relies on the library
    // giving back the same material for the same path.
    EXPECT_EQ(Settings().skybox, world.materials.LoadMaterial("Materials/NightSky"));
    EXPECT_TRUE(Settings().fog);
    EXPECT_EQ(Settings().fogColor, glm::vec4(0.2f, 0.25f, 0.4f, 1));
    EXPECT_FLOAT_EQ(Settings().fogStartDistance, 40.0f);
    EXPECT_FLOAT_EQ(Settings().fogEndDistance, 75.0f);
}

TEST_F(ApplyStyleTest, EveryCustomizableElementIsStyledInactiveOnesToo) {
    platform::Node* water = world.scene.CreateNode("Water", root);
    auto* waterRenderer = water->AddComponent<platform::MeshRenderer>();
    waterRenderer->SetSharedMaterial(world.materials.LoadMaterial("Materials/Water"));
    water->AddComponent<CustomizableWater>();
    platform::Node* road = world.scene.CreateNode("Road", root);
    // The component sits on the road node while the renderer is on its child, so styling has to
    // reach renderers below the component's own node.
    road->AddComponent<CustomizableRoad>();
    platform::Node* top = world.scene.CreateNode("Top", road);
    auto* roadRenderer = top->AddComponent<platform::MeshRenderer>();
    auto ownRoad = world.materials.LoadMaterial("Materials/Road");
    roadRenderer->SetSharedMaterial(ownRoad);
    // Stays inactive through both ApplyStyle calls, so a search that passed over inactive nodes
    // would leave the water unstyled and fail below.
    water->SetActive(false);

    StyleConfig keep;  // no water or road materials: both keep their own
    level->ApplyStyle(keep);
    EXPECT_EQ(waterRenderer->SharedMaterial(0),
              world.materials.LoadMaterial("Materials/Water").get());
    EXPECT_EQ(roadRenderer->SharedMaterial(0), ownRoad.get());

    StyleConfig dark;
    dark.WaterMaterial.path = "Materials/DarkWater";
    // The renderer was given one material and the style lists two, so the slot count must grow to
    // 2. Slot 0 gets a material other than the road's own, which makes the replacement visible.
    dark.RoadBlockMaterial.resize(2);
    dark.RoadBlockMaterial[0].path = "Materials/DarkWater";
    dark.RoadBlockMaterial[1].path = "Materials/Road";
    level->ApplyStyle(dark);
    EXPECT_EQ(waterRenderer->SharedMaterial(0),
              world.materials.LoadMaterial("Materials/DarkWater").get());
    ASSERT_EQ(roadRenderer->MaterialCount(), 2u) << "the whole road set is given";
    EXPECT_EQ(roadRenderer->SharedMaterial(0),
              world.materials.LoadMaterial("Materials/DarkWater").get());
}

}  // namespace
