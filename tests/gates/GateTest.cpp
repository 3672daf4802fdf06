/*
 * Places gates in a small test world and checks their label, their single use, and the errors that
 * bad data gives. A gate is a TriggersSequence that works with a trigger volume, a ScaleTrigger
 * holding the operation and operand, a label, and a part that shrinks the look away. Execute
 * applies the operation to a snake's level, switches the volume off and starts the shrinking.
 * Contacts need frames to run, so those tests move a snake's volume through the world, while the
 * level arithmetic is tested by calling Execute directly. Data from JSON is checked while it is
 * built; a gate made in code is checked when it wakes and again when it is passed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GateTestWorld.h"
#include "level/CollisionHandler.h"
#include "level/DisableWithScale.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UIText.h"

using namespace game;
using gate_tests::GateTestWorld;
using gate_tests::TestSnake;

namespace {

// Reports a missing child by name here, so the failure shows which part of the gate prefab is
// gone.
platform::Node* Look(TriggersSequence* gate, const char* name) {
    platform::Node* look = gate->GetNode().Find(name);
    EXPECT_NE(look, nullptr) << name;
    return look;
}

// --- the label and the look ---

struct LabelCase {
    // The operation as it is spelled in the level data, so each case also goes through the reading
    // of that name.
    const char* type;
    int operand;
    const char* label;
    bool negative;
};

// Lets the test framework print a failing case as, for example, "Add 3" instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const LabelCase& c) {
    return os << c.type << " " << c.operand;
}

class GateLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(GateLabelTest, ShowsSignAndOperandInTheColourOfTheOperation) {
    const LabelCase& c = GetParam();
    GateTestWorld world;
    TriggersSequence* gate = world.PlaceGate(c.type, c.operand);
    ASSERT_NE(gate->_levelText, nullptr);
    EXPECT_EQ(gate->_levelText->Text(), c.label);
    EXPECT_EQ(gate->IsNegateEffect(), c.negative);
    // The two looks are checked together because exactly one may be showing; leaving both on would
    // pass a check of the right one alone.
    EXPECT_EQ(Look(gate, "Positive")->ActiveSelf(), !c.negative) << c.label;
    EXPECT_EQ(Look(gate, "Negative")->ActiveSelf(), c.negative) << c.label;
}

// The escapes are the multiplication and division signs. Subtract and Divide are the two
// operations that count as negative, whatever the operand is.
INSTANTIATE_TEST_SUITE_P(Table, GateLabelTest,
                         ::testing::Values(LabelCase{"Add", 3, "+3", false},
                                           LabelCase{"Add", 10, "+10", false},
                                           LabelCase{"Subtract", 2, "-2", true},
                                           LabelCase{"Multiply", 2, "\u00d72", false},
                                           LabelCase{"Divide", 2, "\u00f72", true}));

TEST(GateLabel, NeverShowsTheComputedChange) {
    GateTestWorld world;
    TriggersSequence* gate = world.PlaceGate("Multiply", 2);
    TestSnake snake(5);
    gate->Execute(snake.level);
    // Doubling 5 gives 10, so the change is 5. The label must still read as times 2 afterwards.
    EXPECT_EQ(gate->_scaleTrigger->LevelToAdd(), 5);
    // Runs a frame so that a label refreshed during an update would show up too.
    world.Frame();
    EXPECT_EQ(gate->_levelText->Text(), "\u00d72");
}

TEST(GateLabel, StaticTextMatchesTheSigns) {
    // Zero keeps its sign, so the label still tells which operation the gate performs.
    EXPECT_EQ(TriggersSequence::LevelText(TriggerType::Add, 0), "+0");
    EXPECT_EQ(TriggersSequence::LevelText(TriggerType::Subtract, 12), "-12");
    // None has no sign to show, so it is an error rather than a bare number.
    EXPECT_THROW(TriggersSequence::LevelText(TriggerType::None, 1), platform::DataError);
}

// --- passing: used once, volume off, parts shrink away ---

class GateContactTest : public ::testing::Test {
protected:
    // A snake's root volume on the layer "Snake", far before the gate.
    platform::Node* Snake() {
        platform::Node* snake = world.scene.CreateNode("Snake");
        snake->SetLayer(static_cast<int>(platform::LayerType::Snake));
        snake->SetPosition({0, 0.5f, -10});
        auto* sphere = snake->AddComponent<platform::SphereCollider>();
        sphere->isTrigger = true;
        sphere->SetRadius(0.3f);
        return snake;
    }
    // Returns how many contacts one visit causes. The first frame registers the overlap; moving
    // back to z -10 and running another frame ends it. Without that return the next visit would
    // begin already inside the volume and raise no new enter.
    int EntersAt(platform::Node* snake, glm::vec3 at) {
        const int before = enters;
        snake->SetPosition(at);
        world.Frame();
        snake->SetPosition({at.x, at.y, -10});
        world.Frame();
        return enters - before;
    }
    // Has to be called before EntersAt is used. Without it the counter stays at 0, and a check
    // that expects no contact would pass without testing anything.
    void Watch(TriggersSequence* gate) {
        gate->GetNode().GetComponent<CollisionHandler>()->OnEnterTrigger.Subscribe(
            [this](platform::Collider&) { ++enters; });
    }

    GateTestWorld world;
    int enters = 0;
};

TEST_F(GateContactTest, VolumeIsAnInteractiveItemThatSpansTheGate) {
    TriggersSequence* gate = world.PlaceGate("Add", 1);
    gate->GetNode().SetPosition({-1.5f, 0, 5});
    EXPECT_EQ(gate->GetNode().Layer(), static_cast<int>(platform::LayerType::InteractiveItems));
    Watch(gate);
    platform::Node* snake = Snake();
    // Runs once with the snake far off, so the first visit below begins from outside the volume.
    world.Frame();
    // Across the whole panel, from post to post, low and high.
    EXPECT_EQ(EntersAt(snake, {-2.8f, 0.5f, 5}), 1);
    EXPECT_EQ(EntersAt(snake, {-1.5f, 0.5f, 5}), 1);
    EXPECT_EQ(EntersAt(snake, {-0.2f, 0.5f, 5}), 1);
    EXPECT_EQ(EntersAt(snake, {-1.5f, 2.2f, 5}), 1);
    // The other lane is the other gate's.
    EXPECT_EQ(EntersAt(snake, {1.5f, 0.5f, 5}), 0);
}

TEST_F(GateContactTest, APassedGateCannotBeTouchedOrUsedAgain) {
    TriggersSequence* gate = world.PlaceGate("Add", 2);
    gate->GetNode().SetPosition({0, 0, 5});
    Watch(gate);
    platform::Node* snake = Snake();
    world.Frame();
    ASSERT_EQ(EntersAt(snake, {0, 0.5f, 5}), 1);

    // A separate object carries the level: the node made by Snake() takes part in contacts alone.
    // Here 3 plus 2 gives 5.
    TestSnake level(3);
    gate->Execute(level.level);
    EXPECT_EQ(level.level.CurrentSnakeLevel(), 5);
    EXPECT_FALSE(gate->_collider->Enabled());
    EXPECT_TRUE(gate->_scaleTrigger->IsUsed());
    // Pushed back through it: no contact, and a second pass changes nothing.
    EXPECT_EQ(EntersAt(snake, {0, 0.5f, 5}), 0);
    gate->Execute(level.level);
    EXPECT_EQ(level.level.CurrentSnakeLevel(), 5);
    // One entry after two passes: the second Execute neither changed the level nor announced a
    // change.
    EXPECT_EQ(level.changes, std::vector<int>{5});
    // Once the parts are gone they stay gone.
    world.Frame(30);
    gate->Execute(level.level);
    // A pass after the parts have gone must not start the shrinking over again.
    EXPECT_FALSE(gate->_disableWithScale->IsScaling());
}

// A ÷1 gate changes nothing; touching it again must not divide by the spent change of 0.
TEST(GatePass, ADivideByOneGatePassedTwiceStaysHarmless) {
    GateTestWorld world;
    TriggersSequence* gate = world.PlaceGate("Divide", 1);
    TestSnake snake(5);
    gate->Execute(snake.level);
    // 5 divided by 1 is 5, so the stored change is 0. The used state therefore cannot be judged by
    // whether the change is zero.
    EXPECT_EQ(gate->_scaleTrigger->LevelToAdd(), 0);
    gate->Execute(snake.level);
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), 5);
    // A change of 0 is not announced either, not even on the first pass.
    EXPECT_TRUE(snake.changes.empty());
}

TEST_F(GateContactTest, PassedGateShrinksItsPartsAwayAndSwitchesThemOff) {
    TriggersSequence* gate = world.PlaceGate("Subtract", 1);
    ASSERT_NE(gate->_disableWithScale, nullptr);
    platform::Node* look = Look(gate, "Negative");
    platform::Node* label = Look(gate, "Label");
    TestSnake snake(4);
    gate->Execute(snake.level);
    // Six frames land in the middle of the shrinking: a scale strictly between 0 and 1 shows that
    // the parts get smaller step by step instead of vanishing at once.
    world.Frame(6);
    EXPECT_TRUE(gate->_disableWithScale->IsScaling());
    EXPECT_LT(look->LocalScale().x, 1.0f);
    EXPECT_GT(look->LocalScale().x, 0.0f);
    // By 26 frames in total the shrinking has ended and the parts are switched off, not merely
    // scaled to nothing.
    world.Frame(20);
    EXPECT_FALSE(look->ActiveSelf());
    EXPECT_FALSE(label->ActiveSelf());
    // The gate itself stays: only its parts go.
    EXPECT_TRUE(gate->GetNode().ActiveSelf());
}

// --- a pair: one good and one bad gate across the road ---

TEST(GatePair, EachGateTakesItsOwnOverrideAndHalfTheRoad) {
    GateTestWorld world;
    // The overrides are keyed by the child's name and then by component type, so the two gates of
    // one prefab can get different operations.
    nlohmann::json doc = {{"prefab", "Prefabs/Level/GatePair"},
                          {"overrides",
                           {{"Left", {{"ScaleTrigger", {{"_type", "Multiply"}, {"_level", 3}}}}},
                            {"Right", {{"ScaleTrigger", {{"_type", "Divide"}, {"_level", 2}}}}}}}};
    // Build makes the template and Instantiate the live copy; the components are looked up on the
    // copy.
    platform::Node* pair = world.scene.Instantiate(*world.Build(doc));
    auto* left = pair->Find("Left")->GetComponent<TriggersSequence>();
    auto* right = pair->Find("Right")->GetComponent<TriggersSequence>();
    EXPECT_EQ(left->_levelText->Text(), "\u00d73");
    EXPECT_EQ(right->_levelText->Text(), "\u00f72");
    EXPECT_FALSE(left->IsNegateEffect());
    EXPECT_TRUE(right->IsNegateEffect());
    // The volumes may meet in the middle but not overlap, or a snake there could touch both gates.
    // The small margin allows for rounding.
    EXPECT_LT(left->_collider->Bounds().max.x, right->_collider->Bounds().min.x + 1e-3f);
    EXPECT_NEAR(left->_collider->Bounds().min.x, -3.0f, 1e-3f);
    EXPECT_NEAR(right->_collider->Bounds().max.x, 3.0f, 1e-3f);
}

// --- bad data ---

struct BadCase {
    const char* what;
    nlohmann::json trigger;
    const char* field;
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) {
    return os << c.what;
}

// Runs the rejected triggers through a level file that places the gate prefab, the way a real
// level would carry them.
class BadGateDataTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGateDataTest, FailsAtLoadNamingFileNodeAndField) {
    const BadCase& c = GetParam();
    GateTestWorld world;
    // The gate is renamed to Gate3 inside the level, and the key "." applies the override to the
    // gate's own node. The message must therefore give the path Level09/Gate3, not the name of the
    // prefab.
    nlohmann::json doc = {{"name", "Level09"},
                          {"children",
                           {{{"prefab", "Prefabs/Level/Gate"},
                             {"name", "Gate3"},
                             {"overrides", {{".", {{"ScaleTrigger", c.trigger}}}}}}}}};
    try {
        world.Build(doc, "Levels/Base/Level09.json");
        FAIL() << c.what << ": loaded";
    } catch (const platform::DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Levels/Base/Level09.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Level09/Gate3"), std::string::npos) << message;
        EXPECT_NE(message.find("ScaleTrigger"), std::string::npos) << message;
        // The field is searched for with its quotes: a bare _level would also be found inside a
        // longer name such as _levelText.
        EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos) << message;
    }
}

// None is refused both by name and as the number 0, since a check on the text alone would let the
// number through. A divisor of 0 is caught here, before a snake's level could be divided by it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGateDataTest,
    ::testing::Values(BadCase{"None by name", {{"_type", "None"}}, "_type"},
                      BadCase{"None by number", {{"_type", 0}}, "_type"},
                      BadCase{"divisor 0", {{"_type", "Divide"}, {"_level", 0}}, "_level"},
                      BadCase{"an unknown operation", {{"_type", "Power"}}, "_type"}));

TEST(BadGateData, ATriggerWithoutAnOperationFailsAtLoad) {
    GateTestWorld world;
    // This trigger sits on a node without a gate, so the check has to belong to the trigger's own
    // reading. The operation is left out altogether, which must not pass as a default.
    nlohmann::json doc = {{"name", "Enemy"},
                          {"components", {{{"type", "ScaleTrigger"}, {"_level", 1}}}}};
    EXPECT_THROW(world.Build(doc, "Prefabs/Test/Enemy.json"), platform::DataError);
    // Zero is a fine operand for anything but a division.
    nlohmann::json zero = {
        {"name", "Enemy"},
        {"components", {{{"type", "ScaleTrigger"}, {"_level", 0}, {"_type", "Add"}}}}};
    EXPECT_NO_THROW(world.Build(zero, "Prefabs/Test/Enemy.json"));
}

// A gate made in code never went through a reader: waking reports it, and the pass refuses it.
TEST(BadGateData, CodeBuiltGateFailsWhenItWakesAndWhenItIsPassed) {
    GateTestWorld world;
    std::vector<std::string> errors;
    platform::EventToken token = platform::Log::OnLine().Subscribe(
        [&errors](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error)
                errors.emplace_back(line);
        });
    platform::Node* level = world.scene.CreateNode("Level");
    platform::Node* node = world.scene.CreateNode("BadGate", level);
    // Switched off while it is put together, so that waking happens once, at SetActive(true), with
    // the parts and the bad operand in place.
    node->SetActive(false);
    node->AddComponent<platform::BoxCollider>()->isTrigger = true;
    auto* trigger = node->AddComponent<ScaleTrigger>();
    trigger->_type = TriggerType::Divide;
    trigger->_level = 0;
    auto* gate = node->AddComponent<TriggersSequence>();
    node->SetActive(true);
    platform::Log::OnLine().Unsubscribe(&token);

    bool reported = false;
    // One single line has to name both the node and the field. Other errors may be logged as well,
    // since this gate has no label either, so the whole list is searched.
    for (const std::string& line : errors)
        reported = reported || (line.find("Level/BadGate") != std::string::npos &&
                                line.find("\"_level\"") != std::string::npos);
    EXPECT_TRUE(reported) << (errors.empty() ? std::string("no error") : errors.front());

    TestSnake snake(4);
    try {
        gate->Execute(snake.level);
        FAIL() << "passed";
    } catch (const platform::DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Level/BadGate"), std::string::npos) << message;
        EXPECT_NE(message.find("\"_level\""), std::string::npos) << message;
    }
    // The refusal comes before any effect: the level is still 4 and the volume is still on, as if
    // the gate had not been touched.
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), 4);
    EXPECT_TRUE(node->GetComponent<platform::BoxCollider>()->Enabled());
}

// The three flags say which parts the gate is given; field is the reference that the error must
// name when its part is left out.
struct MissingCase {
    const char* what;
    bool collider;
    bool trigger;
    bool label;
    const char* field;
};

std::ostream& operator<<(std::ostream& os, const MissingCase& c) {
    return os << c.what;
}

class IncompleteGateTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(IncompleteGateTest, WakingNamesTheMissingPart) {
    const MissingCase& c = GetParam();
    GateTestWorld world;
    std::vector<std::string> errors;
    platform::EventToken token = platform::Log::OnLine().Subscribe(
        [&errors](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error)
                errors.emplace_back(line);
        });
    platform::Node* node = world.scene.CreateNode("Gate");
    node->SetActive(false);
    // The parts are added on a node that is switched off, so the gate does not look for them
    // before the case is complete.
    if (c.collider)
        node->AddComponent<platform::BoxCollider>()->isTrigger = true;
    if (c.trigger)
        node->AddComponent<ScaleTrigger>()->_type = TriggerType::Add;
    auto* gate = node->AddComponent<TriggersSequence>();
    // The label is set by hand because no reader fills in the reference here; the volume and the
    // trigger are left for the gate to find on its own node.
    if (c.label) {
        platform::Node* text = world.scene.CreateNode("Text", node);
        gate->_levelText = text->AddComponent<platform::UIText>();
    }
    node->SetActive(true);
    platform::Log::OnLine().Unsubscribe(&token);
    // Joined into one text, because the missing part may be named in any one of the logged errors.
    std::string all;
    for (const std::string& line : errors)
        all += line + "\n";
    EXPECT_NE(all.find(std::string("\"") + c.field + "\""), std::string::npos)
        << c.what << ": " << all;
    EXPECT_NE(all.find("TriggersSequence"), std::string::npos) << all;
}

// Each case leaves out exactly one part, so the error that is found can be traced to that part.
INSTANTIATE_TEST_SUITE_P(
    Table, IncompleteGateTest,
    ::testing::Values(MissingCase{"no volume", false, true, true, "_collider"},
                      MissingCase{"no trigger", true, false, true, "_scaleTrigger"},
                      MissingCase{"no label", true, true, false, "_levelText"}));

TEST(GateAssets, ShippedGatePiecesAndTheSampleLoad) {
    GateTestWorld world;
    for (const char* path :
         {"Prefabs/Level/Gate", "Prefabs/Level/GatePair", "Prefabs/Samples/Gates"})
        EXPECT_NO_THROW(world.assets.LoadPrefab(path)) << path;
    // Reads the loaded template itself, without an instance, so the flag checked below comes from
    // the shipped data and not from anything done on waking.
    const platform::Node& gate = world.assets.LoadPrefab("Prefabs/Level/Gate");
    const auto* trigger = gate.GetComponent<ScaleTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->_isGateTrigger);
}

}  // namespace
