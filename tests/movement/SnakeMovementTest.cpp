// Which strategy is in charge of a snake's movement: the steering, or a temporary modifier
// that took over because it was at least as important as the one before it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "MovementTestSupport.h"

using namespace movement_tests;
using game::ISnakeMovement;
using game::SnakeMovementPriorityType;
using P = game::SnakeMovementPriorityType;
using platform::LayerType;

namespace {

class FakeMovement : public ISnakeMovement {
public:
    FakeMovement(P priority, glm::vec3 step) : _priority(priority), _step(step) {}

    P Priority() const override { return _priority; }
    glm::vec3 GetMovementVector(float, const glm::vec3& input) override {
        seenPosition = Position;
        seenInput = input;
        if (OnComplete.HasSubscribers())
            OnComplete.Invoke();
        // A member read, so the object must still be alive here even if a handler has just dropped
        // it from the movement.
        return _step;  // read after the handlers ran
    }
    void Dispose() override { ++disposed; }

    // Starts at a value the root never has in these tests, so a missing call can't pass for a
    // recorded position.
    glm::vec3 seenPosition{-1.0f};
    glm::vec3 seenInput{0.0f};
    int disposed = 0;

private:
    P _priority;
    glm::vec3 _step;
};

class SnakeMovementTest : public ::testing::Test {
protected:
    SnakeMovementTest() : world(MakeConfig()) {
        AddBox(world.scene, "Road", LayerType::Ground, {0, -0.25f, 50}, {6, 0.5f, 100});
        world.Place({0, 0.4f, 2});
        world.movement->OnSnakeMovementChanged.Subscribe(
            [this](ISnakeMovement* m) { changes.push_back(m); });
    }
    game::SnakeMovement& movement() { return *world.movement; }
    ISnakeMovement* base() { return &world.movement->BaseMovement(); }

    SteeringScene world;
    std::vector<ISnakeMovement*> changes;
};

TEST_F(SnakeMovementTest, AModifierTakesOverOnlyFromOneNoMoreImportant) {
    struct Case {
        const char* name;
        P active;  // None: no modifier yet
        P proposed;
        bool takesOver;
    };
    // A proposal wins when its priority is at least the active one's. P::None means that no
    // modifier is installed first.
    const std::vector<Case> cases = {
        {"the steering never competes", P::None, P::Low, true},
        {"more important replaces", P::Medium, P::High, true},
        {"equally important replaces", P::Medium, P::Medium, true},
        {"less important is ignored", P::High, P::Medium, false},
        {"critical holds against high", P::Critical, P::High, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one movement. Without this, the High left by the second case would
        // refuse the Medium the third one installs first.
        movement().RemoveMovementModifier();
        std::shared_ptr<FakeMovement> first;
        if (c.active != P::None) {
            first = std::make_shared<FakeMovement>(c.active, glm::vec3(0));
            movement().SetMovementModifier(first);
        }
        // Forgets the events of the removal and of the first modifier, leaving just what the
        // proposal causes.
        changes.clear();
        auto proposed = std::make_shared<FakeMovement>(c.proposed, glm::vec3(0));
        movement().SetMovementModifier(proposed);

        // The cast gives both branches one pointer type. After a refusal the earlier modifier must
        // still be in place.
        EXPECT_EQ(movement().MovementModifier(),
                  c.takesOver ? proposed.get() : static_cast<ISnakeMovement*>(first.get()));
        EXPECT_EQ(changes, c.takesOver ? std::vector<ISnakeMovement*>{proposed.get()}
                                       : std::vector<ISnakeMovement*>{});
        // A refused proposal is not disposed either.
        EXPECT_EQ(proposed->disposed, 0);
        if (first) {
            // Being replaced disposes a modifier exactly once; being refused as a rival leaves the
            // active one untouched.
            EXPECT_EQ(first->disposed, c.takesOver ? 1 : 0);
        }
    }
}

TEST_F(SnakeMovementTest, RemovingReturnsToTheSteeringWithoutDisposingAndAlwaysRaises) {
    movement().RemoveMovementModifier();
    EXPECT_EQ(changes, std::vector<ISnakeMovement*>{base()}) << "even with no modifier";

    auto push = std::make_shared<FakeMovement>(P::Medium, glm::vec3(5, 0, 0));
    movement().SetMovementModifier(push);
    movement().RemoveMovementModifier();
    EXPECT_EQ(changes, (std::vector<ISnakeMovement*>{base(), push.get(), base()}));
    // Unlike replacement, removal leaves disposal to others.
    EXPECT_EQ(push->disposed, 0);
    EXPECT_EQ(movement().MovementModifier(), nullptr);
    // Speed 12 over a 1/60 s frame gives 0.2 forward; the removed modifier would have moved 5
    // sideways.
    glm::vec3 step = world.Step({0, 0, 1});
    EXPECT_NEAR(step.z, 0.2f, 1e-5f) << "the steering is in charge again";
}

TEST_F(SnakeMovementTest, TheActiveModifierAloneIsAskedAndGetsTheRootPositionAndConfig) {
    world.Step({0, 0, 1});  // the steering runs once and records where the root was
    const glm::vec3 basePositionBefore = movement().BaseMovement().Position;

    auto path = std::make_shared<FakeMovement>(P::Medium, glm::vec3(0.5f, 0, 1));
    movement().SetMovementModifier(path);
    // Compares addresses: the modifier is given the movement's own config, not a copy.
    EXPECT_EQ(&path->Config(), &movement().Config());

    const glm::vec3 rootBefore = world.Position();
    glm::vec3 step = world.Step({0.25f, 0, 1});
    EXPECT_EQ(step, glm::vec3(0.5f, 0, 1));
    EXPECT_EQ(path->seenPosition, rootBefore);
    EXPECT_EQ(path->seenInput, glm::vec3(0.25f, 0, 1));
    // The first step moved the root 0.2 further on, so an update of the steering here would show
    // as a changed position.
    EXPECT_EQ(movement().BaseMovement().Position, basePositionBefore)
        << "the steering is not updated while a modifier is in charge";
}

TEST_F(SnakeMovementTest, AModifierRemovedFromItsOwnCompletionFinishesItsCall) {
    auto once = std::make_shared<FakeMovement>(P::Medium, glm::vec3(0, 0, 3));
    once->OnComplete.Subscribe([this] { movement().RemoveMovementModifier(); });
    // Watches the lifetime without extending it.
    std::weak_ptr<FakeMovement> watch = once;
    // Moved in, so the test keeps no owning reference. The handler then makes the movement let go
    // during the call, and the movement must hold the modifier until that call returns.
    movement().SetMovementModifier(std::move(once));

    glm::vec3 step = world.Step({0, 0, 1});
    EXPECT_EQ(step, glm::vec3(0, 0, 3)) << "the completing call still returns its movement";
    EXPECT_TRUE(watch.expired()) << "nobody holds it after the call";
    EXPECT_EQ(changes.back(), base());
    step = world.Step({0, 0, 1});
    EXPECT_NEAR(step.z, 0.2f, 1e-5f);
}

TEST_F(SnakeMovementTest, ANullModifierIsAnArgumentError) {
    EXPECT_THROW(movement().SetMovementModifier(nullptr), std::invalid_argument);
    // The throw comes before any event is raised.
    EXPECT_TRUE(changes.empty());
}

TEST(SnakeMovementConstruction, TheSteeringStandsOnGroundAndHolesAndAvoidsObstaclesAndBodies) {
    game::MovementConfig config = MakeConfig({{"_borderOffset", 0.25}});
    // Declared before the movement, so the node and the config outlive it; the last check shows
    // that the config is held by reference.
    platform::Node snake("Snake");
    game::SnakeMovement movement(snake, config, 0.7f);
    const auto& steering = movement.BaseMovement();
    // One mask serves both the ground cast and the steering's idea of road, so a hole counts as
    // road for sideways moves.
    EXPECT_EQ(movement.CastMask(), platform::LayerMask::GetMask({"Ground", "Holes"}));
    EXPECT_EQ(steering.GroundLayerMask(), movement.CastMask());
    EXPECT_EQ(steering.ObstaclesLayerMask(),
              platform::LayerMask::GetMask({"Obstacles", "SnakePart"}));
    EXPECT_EQ(steering.BodyRadius(), 0.7f);
    EXPECT_EQ(steering.Priority(), P::Low);
    EXPECT_EQ(&steering.Config(), &config);
}

}  // namespace
