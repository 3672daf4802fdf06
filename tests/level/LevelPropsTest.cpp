/*
 * Exercises level props one at a time: the trigger relay, tutorial steps, objects that shrink
 * away, the hat pickup and the tilting pipe. The trigger tests share one pattern: a volume at the
 * origin, snakes moved between an inside and an outside point, and a frame stepped after a move so
 * that the relay can pass the contact on to the prop. The shrink tests step frames to let time
 * pass, while the pipe is driven by direct calls and needs no frames.
 */
#include <gtest/gtest.h>

#include "level/CollisionHandler.h"
#include "level/DisableWithScale.h"
#include "level/FallingRotationElement.h"
#include "level/HatPromoObject.h"
#include "level/LevelTestWorld.h"
#include "level/TutorialElement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

using namespace game;
using level_tests::LevelTestWorld;
using testing_support::FakeSnakePlayer;

namespace {

// A trigger volume around the origin with its relay.
platform::Node* Volume(LevelTestWorld& world, const std::string& name) {
    platform::Node* node = world.scene.CreateNode(name);
    node->AddComponent<platform::BoxCollider>()->isTrigger = true;
    node->GetComponent<platform::BoxCollider>()->SetSize({4, 4, 4});
    node->AddComponent<CollisionHandler>();
    return node;
}

// The centre of the box that Volume builds, and a point 20 away along z, far beyond a box of size
// 4. Tests with two snakes shift the player a further 10 along x so that the two don't wait on the
// same spot.
constexpr glm::vec3 kInside{0, 0, 0};
constexpr glm::vec3 kOutside{0, 0, 20};

// The list is compared whole, so order and number both count. The frame outside adds nothing, the
// first frame inside gives the enter, the second gives the stay, and the frame after leaving gives
// the exit.
TEST(CollisionHandler, RelaysEnterStayAndExitOfItsNodeWithTheOtherVolume) {
    LevelTestWorld world;
    auto* relay = Volume(world, "Volume")->GetComponent<CollisionHandler>();
    platform::Node* snake = world.Snake("Snake", false, kOutside);
    std::vector<std::string> seen;
    // Makes one callback for each kind of event. The label and the snake are captured by value
    // because the returned callback outlives the call to record; a contact with any other node is
    // logged as "?" and fails the comparison.
    auto record = [&](const char* what) {
        return [&seen, what, snake](platform::Collider& other) {
            seen.push_back(std::string(what) + (&other.GetNode() == snake ? " snake" : " ?"));
        };
    };
    relay->OnEnterTrigger.Subscribe(record("enter"));
    relay->OnStayTrigger.Subscribe(record("stay"));
    relay->OnExitTrigger.Subscribe(record("exit"));
    world.Frame();
    snake->SetPosition(kInside);
    world.Frame(2);
    snake->SetPosition(kOutside);
    world.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter snake", "stay snake", "exit snake"}));
}

// --- tutorial steps ---

TEST(TutorialElement, TheStepStartsOnEveryEntryAndFinishesOnceOnThePlayersFirstExit) {
    LevelTestWorld world;
    platform::Node* zone = Volume(world, "Zone");
    auto* step = zone->AddComponent<TutorialElement>();
    int started = 0, finished = 0;
    step->OnStepStarted.Subscribe([&] { ++started; });
    step->OnStepFinished.Subscribe([&] { ++finished; });
    // Two snakes visit the same zone in turn: the enemy first, to show that neither counter moves,
    // then the player.
    platform::Node* enemy = world.Snake("Enemy", false, kOutside);
    platform::Node* player = world.Snake("Player", true, kOutside + glm::vec3(10, 0, 0));
    world.Frame();

    enemy->SetPosition(kInside);
    world.Frame();
    enemy->SetPosition(kOutside);
    world.Frame();
    // Neither counter ever goes down, so a sum of 0 means that both are 0.
    EXPECT_EQ(started + finished, 0) << "enemy snakes take no tutorial steps";

    player->SetPosition(kInside);
    world.Frame();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 0);
    player->SetPosition(kOutside);
    world.Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(step->IsFinished());

    // The same visit is made twice more, once directly and once after the zone has been switched
    // off and on. The player is outside during the switch, so the last move is a true entry that a
    // renewed subscription would count.
    player->SetPosition(kInside);
    world.Frame();
    player->SetPosition(kOutside);
    world.Frame();
    zone->SetActive(false);
    zone->SetActive(true);  // enabling again does not listen again
    player->SetPosition(kInside);
    world.Frame();
    player->SetPosition(kOutside);
    world.Frame();
    EXPECT_EQ(started, 1) << "a finished step no longer listens";
    EXPECT_EQ(finished, 1);
}

// --- shrinking away ---

struct ScaleCase {
    const char* what;
    // In the cases below the first value turns an axis on and the second is its target scale; an
    // axis left as {} goes to the object's world scale instead.
    AxisScaleSettings x, y, z;
    glm::vec3 target;  // for an object of world scale (2, 3, 4) and local scale (1, 1, 1)
};

class DisableWithScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The part has local scale 1 under a gate scaled (2, 3, 4), which gives it the world scale the
// cases refer to. With 15 frames to a quarter second, the 0.5 s tween takes 30 frames; 15 and then
// 16 make 31, one past the end.
TEST_P(DisableWithScaleTest, ObjectsTweenToTheirTargetsAndAreDeactivatedAtTheEnd) {
    const ScaleCase& c = GetParam();
    LevelTestWorld world;
    platform::Node* gate = world.scene.CreateNode("Gate");
    gate->SetLocalScale({2, 3, 4});
    platform::Node* part = world.scene.CreateNode("Part", gate);
    auto* shrink = gate->AddComponent<DisableWithScale>();
    // The null entry checks that an empty slot in the list does not keep the real object from
    // being scaled and deactivated.
    shrink->_objectsToScale = {part, nullptr};
    shrink->scaleDuration = 0.5f;
    shrink->_xScale = c.x;
    shrink->_yScale = c.y;
    shrink->_zScale = c.z;
    shrink->StartScale();
    world.Frame(15);  // a quarter second
    EXPECT_TRUE(part->ActiveSelf()) << c.what;
    EXPECT_TRUE(shrink->IsScaling());
    world.Frame(16);
    EXPECT_FALSE(part->ActiveSelf()) << c.what;
    EXPECT_NEAR(part->LocalScale().x, c.target.x, 1e-4f) << c.what;
    EXPECT_NEAR(part->LocalScale().y, c.target.y, 1e-4f) << c.what;
    EXPECT_NEAR(part->LocalScale().z, c.target.z, 1e-4f) << c.what;
}

// The targets are local scales. In the last case x and z are left off and grow from 1 to 2 and 4,
// while y shrinks from 1 to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Axes, DisableWithScaleTest,
    ::testing::Values(ScaleCase{"no axis: each axis to the world scale", {}, {}, {}, {2, 3, 4}},
                      ScaleCase{"every axis to 0", {true, 0}, {true, 0}, {true, 0}, {0, 0, 0}},
                      ScaleCase{"only y flattened", {}, {true, 0.1f}, {}, {2, 0.1f, 4}}));

TEST(DisableWithScale, DisablingTheComponentDropsTheSequence) {
    LevelTestWorld world;
    platform::Node* gate = world.scene.CreateNode("Gate");
    platform::Node* part = world.scene.CreateNode("Part", gate);
    auto* shrink = gate->AddComponent<DisableWithScale>();
    shrink->_objectsToScale = {part};
    shrink->_xScale = {true, 0};
    shrink->StartScale();
    world.Frame(3);
    // Disabled after three frames, with the tween under way. The 60 frames that follow must
    // neither move the scale nor reach the deactivation that ends a full run.
    shrink->SetEnabled(false);
    const glm::vec3 stopped = part->LocalScale();
    world.Frame(60);
    EXPECT_FALSE(shrink->IsScaling());
    EXPECT_EQ(part->LocalScale(), stopped);
    EXPECT_TRUE(part->ActiveSelf());
}

// --- the hat pickup ---

// The shop offering a hat, for the path that a promoted hat takes.
class OfferingHatPromo : public HatPromoObject {
public:
    // Read when the component asks for its hat, so it has to be set before the pickup is
    // activated; left null, it offers nothing.
    const platform::Node* offered = nullptr;

protected:
    const platform::Node* ActualHat() const override { return offered; }
};

class HatPromoTest : public ::testing::Test {
protected:
    // Builds the pickup and returns it inactive, so that its fields are set before the component
    // wakes. The caller adds whatever else it needs, such as the offered hat, and then activates
    // the node.
    template <class T>
    T* Pickup() {
        platform::Node* pickup = Volume(world, "HatPickup");
        fx = world.scene.CreateNode("FX", pickup);
        container = world.scene.CreateNode("HatContainer", pickup);
        // A leftover model, there so that the tests can see the container being emptied.
        world.scene.CreateNode("OldHat", container);
        pickup->SetActive(false);
        auto* promo = pickup->AddComponent<T>();
        promo->FX = fx;
        promo->HatContainer = container;
        promo->_scaleMultiplier = 1.5f;
        return promo;
    }

    LevelTestWorld world;
    platform::Node* fx = nullptr;
    platform::Node* container = nullptr;
    // Owned by the test and created outside the scene, so it stands for the source hat that the
    // pickup must copy rather than hand over.
    std::unique_ptr<platform::Node> hat = platform::Node::Create("Crown");
};

TEST_F(HatPromoTest, WithNoHatToPromoteItShowsNothingAndIgnoresThePlayer) {
    auto* promo = Pickup<HatPromoObject>();
    promo->GetNode().SetActive(true);
    platform::Node* player = world.Snake("Player", true, kOutside);
    world.Frame(2);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(container->ChildCount(), 0u);
    EXPECT_EQ(promo->CurrentHat(), nullptr);
    player->SetPosition(kInside);
    world.Frame();
    EXPECT_EQ(player->GetComponent<FakeSnakePlayer>()->hatsMounted, 0);
    // No test assigns _collisionHandler, so the component has to find the relay on its own node.
    // With no hat to give, it must not be listening to it.
    EXPECT_EQ(promo->_collisionHandler->OnEnterTrigger.SubscriberCount(), 0u);
}

// Follows one hat from the container to the player's head. The offered hat is set between Pickup
// and the activation, since the copy is made as the level starts.
TEST_F(HatPromoTest, APromotedHatStandsInTheContainerUntilThePlayerTakesIt) {
    auto* promo = Pickup<OfferingHatPromo>();
    promo->offered = hat.get();
    promo->GetNode().SetActive(true);
    platform::Node* enemy = world.Snake("Enemy", false, kOutside);
    platform::Node* player = world.Snake("Player", true, kOutside + glm::vec3(10, 0, 0));
    world.Frame(2);
    EXPECT_TRUE(fx->ActiveSelf());
    ASSERT_EQ(container->ChildCount(), 1u) << "the old model went, the offered one stands";
    EXPECT_EQ(container->Child(0)->Name(), "Crown");
    EXPECT_EQ(container->Child(0)->LocalScale(), glm::vec3(1.5f));

    // The enemy remains inside when the player arrives, so the hat must go to the snake that
    // entered and not depend on the volume being empty.
    enemy->SetPosition(kInside);
    world.Frame();
    EXPECT_TRUE(fx->ActiveSelf()) << "an enemy takes no hat";
    player->SetPosition(kInside);
    world.Frame(2);
    auto* fake = player->GetComponent<FakeSnakePlayer>();
    EXPECT_EQ(fake->hatsMounted, 1);
    ASSERT_NE(fake->lastHat, nullptr);
    // The name matches the offered hat but the pointer must differ, which tells a copy from the
    // original.
    EXPECT_NE(fake->lastHat, hat.get()) << "a copy made as the level started goes on the head";
    EXPECT_EQ(fake->lastHat->Name(), "Crown");
    EXPECT_TRUE(fake->lastHatActive);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(container->ChildCount(), 0u);
    // Leaving and coming back is a new entry; the mount count staying at 1 shows that the pickup
    // no longer responds.
    player->SetPosition(kOutside);
    world.Frame();
    player->SetPosition(kInside);
    world.Frame();
    EXPECT_EQ(fake->hatsMounted, 1) << "the pickup is taken once";
}

// --- the tilting pipe ---

TEST(FallingRotationElement, ThePipeTiltsItsUpAxisOntoTheEndForwardWithTheProgress) {
    LevelTestWorld world;
    platform::Node* pipe = world.scene.CreateNode("Pipe");
    platform::Node* end = world.scene.CreateNode("End");
    // Turning 90 degrees about y swings forward from +z to +x, at right angles to the pipe's up
    // axis, so the full tilt is 90 degrees.
    end->SetEulerAngles({0, 90, 0});  // forward points along +x: a quarter turn from up
    auto* tilt = pipe->AddComponent<FallingRotationElement>();
    tilt->_endValue = end;
    tilt->SetTiltProgress(1.0f);
    EXPECT_NEAR(glm::dot(pipe->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f) << "not before it begins";

    tilt->BeginTilt();
    ASSERT_TRUE(tilt->IsActive());
    // Half of the 90 degree tilt is 45, so the dot product with the end's forward must be cos 45,
    // about 0.707.
    tilt->SetTiltProgress(0.5f);
    EXPECT_NEAR(glm::dot(pipe->Up(), end->Forward()), std::cos(glm::radians(45.0f)), 1e-4f);
    tilt->SetTiltProgress(3.0f);
    EXPECT_NEAR(glm::dot(pipe->Up(), end->Forward()), 1.0f, 1e-5f) << "progress is clamped";
    // Negative progress is held at 0, so the pipe stands upright again even after a full tilt:
    // progress sets the angle from the start pose and does not add to the current one.
    tilt->SetTiltProgress(-1.0f);
    EXPECT_NEAR(glm::dot(pipe->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

}  // namespace
