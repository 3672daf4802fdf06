// Trigger contacts over scripted motion: enter, stay and exit sequences; colliders leaving
// mid-contact in every way; callbacks that destroy, disable or move things; layer filtering;
// order; no allocation once running.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsSceneFixture.h"
#include "platform/core/Log.h"
#include "testing/AllocationCounter.h"

using namespace platform;
using namespace physicstest;

namespace {

// Adds nothing to PhysicsSceneTest; it gives these tests a suite name and gives LeaveTest a base
// to join with its parameter.
class TriggerTest : public PhysicsSceneTest {};

TEST_F(TriggerTest, PassingThroughReportsEnterStayExitToBothSides) {
    Box("Gate", {0, 0, 0}, {2, 2, 1}, true);
    BoxCollider* snake = Box("Snake", {0, 0, -3}, {1, 1, 1});
    Node& s = snake->GetNode();
    std::vector<Reports> frames;
    for (int i = 0; i < 7; ++i) {
        // The frame runs before the move, so frames[i] holds the reports for z = i - 3. At z = -1
        // the two boxes only share a face (half depths 0.5 + 0.5 = 1), and that already counts as
        // contact: frames[2] is the Enter, and z = 2 gives the Exit in frames[5].
        frames.push_back(Frame());
        s.SetLocalPosition(s.LocalPosition() + glm::vec3(0, 0, 1));
    }
    // z = -3, -2: apart (touching starts at |dz| <= 1); -1, 0, 1: touching; 2, 3: apart.
    const std::vector<Reports> expected = {
        {},
        {},
        {"Gate.Enter(Snake)", "Snake.Enter(Gate)"},
        {"Gate.Stay(Snake)", "Snake.Stay(Gate)"},
        {"Gate.Stay(Snake)", "Snake.Stay(Gate)"},
        {"Gate.Exit(Snake)", "Snake.Exit(Gate)"},
        {},
    };
    EXPECT_EQ(frames, expected);
    // The exit must also drop the pair from the world, not just report it.
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(TriggerTest, SolidPairsAndOneNodesOwnCollidersNeverReport) {
    Box("A", {0, 0, 0}, {1, 1, 1});
    // Overlaps A by half a unit, but neither of the two is a trigger, so the world must not even
    // keep a contact for them.
    Box("B", {0.5f, 0, 0}, {1, 1, 1});
    BoxCollider* c = Box("C", {0, 0, 20}, {1, 1, 1}, true);
    AddBox(&c->GetNode(), {2, 2, 2});  // a solid on the trigger's own node
    EXPECT_EQ(Frame(), Reports{});
    EXPECT_EQ(World().ContactCount(), 0u);
}

// Either trigger could find the other, so a pair found from both sides would be reported twice.
// The single contact at the end shows that the two findings are merged.
TEST_F(TriggerTest, TwoTriggersMakeOnePair) {
    Box("A", {0, 0, 0}, {1, 1, 1}, true);
    Box("B", {0.5f, 0, 0}, {1, 1, 1}, true);
    EXPECT_EQ(Frame(), (Reports{"A.Enter(B)", "B.Enter(A)"}));
    EXPECT_EQ(Frame(), (Reports{"A.Stay(B)", "B.Stay(A)"}));
    EXPECT_EQ(World().ContactCount(), 1u);
}

TEST_F(TriggerTest, ExitsThenEntersThenStaysByRegistration) {
    Box("T1", {0, 0, 0}, {1, 1, 1}, true);
    Box("T2", {0, 0, 10}, {1, 1, 1}, true);
    Box("T3", {0, 0, 20}, {1, 1, 1}, true);
    BoxCollider* a = Box("A", {0, 0, 0}, {1, 1, 1});
    BoxCollider* b = Box("B", {0, 0, 20}, {1, 1, 1});
    // Both pairs are new. They come in the order T1 and T3 were created, and within a pair the
    // collider created first hears first.
    EXPECT_EQ(Frame(), (Reports{"T1.Enter(A)", "A.Enter(T1)", "T3.Enter(B)", "B.Enter(T3)"}));
    // A moves from T1 to T2 while B stays in T3.
    a->GetNode().SetLocalPosition({0, 0, 10});
    // One move ends a pair and starts another while a third goes on, so a single frame shows the
    // three kinds together: exits, then enters, then stays.
    EXPECT_EQ(Frame(), (Reports{"T1.Exit(A)", "A.Exit(T1)", "T2.Enter(A)", "A.Enter(T2)",
                                "T3.Stay(B)", "B.Stay(T3)"}));
    (void)b;
}

TEST_F(TriggerTest, OnlyLiveComponentsHearContacts) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    Box("Snake", {0, 0, 0}, {1, 1, 1});
    // Only the listener is switched off, not the collider. The pair therefore still forms and the
    // Snake hears its Enter; disabling the collider would have removed the contact for both.
    gate->GetNode().GetComponent<ContactLog>()->SetEnabled(false);
    EXPECT_EQ(Frame(), Reports{"Snake.Enter(Gate)"});
}

// A collider that leaves the world while touching, in each of the ways it can.
struct LeaveCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // scene and the collider come in as arguments.
    void (*leave)(Scene& scene, Collider& c);
    // Whether the leaver's own node still hears its exit (its node stays live).
    bool leaverHearsExit;
};

// The first two ways leave the node live, so the ContactLog on it can still be told of the exit.
// The others take the node out together with the collider, and then only the Snake is left to
// hear.
const LeaveCase kLeaveCases[] = {
    {"collider disabled", [](Scene&, Collider& c) { c.SetEnabled(false); }, true},
    {"collider destroyed", [](Scene& s, Collider& c) { s.Destroy(&c); }, true},
    {"node deactivated", [](Scene&, Collider& c) { c.GetNode().SetActive(false); }, false},
    {"parent deactivated", [](Scene&, Collider& c) { c.GetNode().Parent()->SetActive(false); },
     false},
    {"node destroyed", [](Scene& s, Collider& c) { s.Destroy(&c.GetNode()); }, false},
    {"node destroyed at once", [](Scene& s, Collider& c) { s.DestroyImmediate(&c.GetNode()); },
     false},
};

// Runs both tests below once for each way of leaving, starting from a contact that has already
// been entered.
class LeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // "Food" (a trigger, under a parent) touches "Snake"; returns Food's collider.
    Collider* PlaceFoodAndSnake() {
        // Needed by the "parent deactivated" case, which reaches the collider's node through
        // Parent().
        Node* parent = MakeNode("Pickups", {0, 0, 0});
        Node* food = MakeNode("Food", {0, 0, 0}, 0, parent);
        Collider* c = AddBox(food, {1, 1, 1}, true);
        food->AddComponent<ContactLog>();
        Box("Snake", {0, 0, 0.5f}, {1, 1, 1});
        // Uses up the Enter frame, so the tests start with an established contact. Food is created
        // before the Snake and so reports first.
        EXPECT_EQ(Frame(), (Reports{"Food.Enter(Snake)", "Snake.Enter(Food)"}));
        return c;
    }
    // Gives only the leaver's share of the exit; the tests add the Snake's, which is expected in
    // all cases.
    Reports LeaverExit() const {
        return GetParam().leaverHearsExit ? Reports{"Food.Exit(Snake)"} : Reports{};
    }
};

TEST_P(LeaveTest, BetweenFramesTheSurvivorHearsOneExit) {
    Collider* food = PlaceFoodAndSnake();
    // Drops the Enter lines, so that what is heard from here on was caused by the leaving.
    ContactJournal().clear();
    GetParam().leave(scene, *food);
    // Copied before the next frame runs, so an exit reported during the leave itself is counted as
    // well as one held back until a later frame.
    Reports heard = ContactJournal();
    // Three frames rather than one, so that a late or repeated exit shows up as an extra line.
    for (int i = 0; i < 3; ++i) {
        Reports f = Frame();
        heard.insert(heard.end(), f.begin(), f.end());
    }
    Reports expected = LeaverExit();
    expected.push_back("Snake.Exit(Food)");
    // The moment and order of the exits are left open here, so both lists are sorted. Duplicates
    // survive sorting, so an exit reported twice still fails the comparison.
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_P(LeaveTest, FromInsideTheOthersCallback) {
    Collider* food = PlaceFoodAndSnake();
    auto* snakeLog = scene.Find("Snake")->GetComponent<ContactLog>();
    bool fired = false;
    // Once, from the Stay of the next frame.
    snakeLog->onContact = [&](const char* kind, Collider&) {
        // The kind is compared as a std::string because comparing two char pointers would compare
        // addresses, not text.
        if (std::string(kind) != "Stay" || fired)
            return;
        // Set before leaving, so a report raised during the leave finds the guard closed. A second
        // leave could use a collider that is already destroyed.
        fired = true;
        GetParam().leave(scene, *food);
    };
    Reports heard;
    for (int i = 0; i < 3; ++i) {
        Reports f = Frame();
        heard.insert(heard.end(), f.begin(), f.end());
    }
    // Food's Stay came first (lower id), then the Snake's, which made Food leave.
    Reports expected = {"Food.Stay(Snake)", "Snake.Stay(Food)"};
    for (const std::string& e : LeaverExit())
        expected.push_back(e);
    expected.push_back("Snake.Exit(Food)");
    // The two Stay lines keep their fixed order; only the exits after them may come either way
    // round, so only that tail is sorted.
    std::sort(expected.begin() + 2, expected.end());
    // The minimum keeps the start iterator inside the list when fewer than two reports were heard;
    // the comparison then fails normally instead of the sort running past the end.
    std::sort(
        heard.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(heard.size())),
        heard.end());
    EXPECT_EQ(heard, expected);
}

// Test names may hold only letters, digits and underscores, so "node destroyed" becomes
// "node_destroyed".
INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::ValuesIn(kLeaveCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (ch == ' ')
            ch = '_';
    }
    return n;
});

TEST_F(TriggerTest, EnteringCallbackRemovesAnotherPendingPair) {
    // The snake enters two gates in one frame; hearing of the first, it destroys the second,
    // whose enter is then never reported, and nor is an exit for it.
    Box("G1", {0, 0, 0}, {1, 1, 1}, true);
    // The Snake at 0.5 is 0.5 from G1 and 0.7 from G2, both under the touching distance of 1,
    // while the gates are 1.2 apart and stay clear of each other.
    BoxCollider* g2 = Box("G2", {0, 0, 1.2f}, {1, 1, 1}, true);
    BoxCollider* snake = Box("Snake", {0, 0, 0.5f}, {1, 1, 1});
    Scene* s = &scene;
    snake->GetNode().GetComponent<ContactLog>()->onContact = [s, g2](const char* kind,
                                                                     Collider& other) {
        if (std::string(kind) == "Enter" && other.GetNode().Name() == "G1")
            s->Destroy(&g2->GetNode());
    };
    Reports heard = Frame();
    // G2's pair began in this same frame, but its collider is gone by the time its turn comes, so
    // neither side is told.
    EXPECT_EQ(heard, (Reports{"G1.Enter(Snake)", "Snake.Enter(G1)"}));
    EXPECT_EQ(Frame(), (Reports{"G1.Stay(Snake)", "Snake.Stay(G1)"}));
}

TEST_F(TriggerTest, EnteringCallbackDisablesTheOtherAtOnce) {
    // Eating food: the snake hears the enter and switches the food's collider off. The food's
    // node is still live, so both sides hear the exit, and nothing more after that.
    BoxCollider* food = Box("Food", {0, 0, 0}, {1, 1, 1}, true);
    BoxCollider* snake = Box("Snake", {0, 0, 0.5f}, {1, 1, 1});
    snake->GetNode().GetComponent<ContactLog>()->onContact = [](const char* kind, Collider& other) {
        if (std::string(kind) == "Enter")
            other.SetEnabled(false);
    };
    // Food has already heard its Enter when the Snake's callback disables it. The exits follow
    // within the same frame rather than waiting for the next one.
    EXPECT_EQ(Frame(), (Reports{"Food.Enter(Snake)", "Snake.Enter(Food)", "Food.Exit(Snake)",
                                "Snake.Exit(Food)"}));
    EXPECT_EQ(Frame(), Reports{});
    // Disabling only takes the collider out of the physics world; the object still exists, so the
    // pointer can still be used here.
    EXPECT_FALSE(food->InPhysics());
}

TEST_F(TriggerTest, CallbackMovingThingsTakesEffectNextFrame) {
    Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    BoxCollider* snake = Box("Snake", {0, 0, 0.5f}, {1, 1, 1});
    Node* s = &snake->GetNode();
    // The kind is ignored, so this also runs for the Exit in the second frame, where it sets the
    // same position again and changes nothing.
    s->GetComponent<ContactLog>()->onContact = [s](const char*, Collider&) {
        s->SetLocalPosition({0, 0, 50});
    };
    // The pair was entered before the move, so both sides hear the Enter even though the Snake is
    // already 50 away when the frame ends.
    EXPECT_EQ(Frame(), (Reports{"Gate.Enter(Snake)", "Snake.Enter(Gate)"}));
    EXPECT_EQ(Frame(), (Reports{"Gate.Exit(Snake)", "Snake.Exit(Gate)"}));
}

TEST_F(TriggerTest, ExceptionInACallbackIsLoggedAndTheRestGoOn) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    Box("Snake", {0, 0, 0.5f}, {1, 1, 1});
    // The Gate hears first, so its exception comes before the Snake's turn and would silence the
    // Snake if it stopped the pass.
    gate->GetNode().GetComponent<ContactLog>()->onContact = [](const char*, Collider&) {
        throw std::runtime_error("boom");
    };
    std::vector<std::string> errors;
    EventToken token =
        platform::Log::OnLine().Subscribe([&](LogLevel level, std::string_view line) {
            // Other levels may be logged in the same frame; only errors count towards the single
            // one expected.
            if (level == LogLevel::Error)
                errors.emplace_back(line);
        });
    // Keeps the expected error out of the test output. The subscriber still gets the line.
    platform::Log::SetConsole(false);
    EXPECT_EQ(Frame(), (Reports{"Gate.Enter(Snake)", "Snake.Enter(Gate)"}));
    platform::Log::SetConsole(true);
    // The subscriber holds a reference to the local errors list, so it must be removed before this
    // test returns.
    platform::Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnTriggerEnter on Gate: boom"), std::string::npos) << errors[0];
}

TEST_F(TriggerTest, LayerMatrixFiltersPairs) {
    const int snake = static_cast<int>(LayerType::Snake);
    const int food = static_cast<int>(LayerType::Food);
    const int part = static_cast<int>(LayerType::SnakePart);
    // Set as (part, food) but read back as (food, part) on the next line: the matrix treats the
    // two orders as one pair.
    World().SetLayerCollision(part, food, false);
    EXPECT_FALSE(World().LayersCollide(food, part));
    EXPECT_TRUE(World().LayersCollide(snake, food));
    Box("Food", {0, 0, 0}, {1, 1, 1}, true, food);
    Box("Head", {0, 0, 0.5f}, {1, 1, 1}, false, snake);
    // Part overlaps Food just as Head does, on the other side, so only the layer rule can explain
    // why it is not reported.
    Box("Part", {0, 0, -0.5f}, {1, 1, 1}, false, part);
    EXPECT_EQ(Frame(), (Reports{"Food.Enter(Head)", "Head.Enter(Food)"}));
    // Forbidding a touching pair ends it at the next pass.
    World().SetLayerCollision(food, snake, false);
    EXPECT_EQ(Frame(), (Reports{"Food.Exit(Head)", "Head.Exit(Food)"}));
    // Nothing moves. Part has overlapped Food all along, so lifting the ban alone brings its Enter
    // at the next frame.
    World().SetLayerCollision(food, part, true);
    EXPECT_EQ(Frame(), (Reports{"Food.Enter(Part)", "Part.Enter(Food)"}));
    // Layer 32 is out of range and must be refused rather than used as an index.
    EXPECT_THROW(World().SetLayerCollision(32, 0, true), std::invalid_argument);
}

TEST(TriggerTeardown, SceneDestructionReportsNothing) {
    ContactJournal().clear();
    {
        Scene scene;
        Node* a = scene.CreateNode("A");
        a->AddComponent<BoxCollider>()->isTrigger = true;
        a->AddComponent<ContactLog>();
        Node* b = scene.CreateNode("B");
        b->AddComponent<BoxCollider>();
        b->AddComponent<ContactLog>();
        // Makes the contact real first: without the two Enter reports checked next, silence during
        // destruction would prove nothing.
        scene.Frame();
        ASSERT_EQ(ContactJournal().size(), 2u);
        // Emptied while the scene is still alive. The scene is destroyed at the end of this block,
        // so the check after it sees only what the destruction reported.
        ContactJournal().clear();
    }
    EXPECT_EQ(ContactJournal(), Reports{});
}

// Counts callbacks without allocating, for the allocation test.
class ContactCounter : public ComponentT<ContactCounter> {
public:
    static constexpr const char* kTypeName = "ContactCounter";
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(TriggerTest, SteadyStateAllocatesNothing) {
    // Food in a row; snakes sliding back and forth along it, entering and leaving pieces.
    std::vector<Node*> movers;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < 60; ++i) {
        // Food lies in three lanes, x = 0, 1 and 2. A snake's half width of 0.4 plus a food's 0.3
        // is 0.7, less than the lane spacing of 1, so a snake only meets food in its own lane, one
        // piece every 3 units of z.
        Node* n = MakeNode("Food", {static_cast<float>(i % 3), 0, static_cast<float>(i)});
        AddBox(n, {0.6f, 0.6f, 0.6f}, true);
        counters.push_back(n->AddComponent<ContactCounter>());
    }
    for (int i = 0; i < 6; ++i) {
        Node* n = MakeNode("Snake", {static_cast<float>(i % 3), 0, 10.0f * static_cast<float>(i)});
        AddBox(n, {0.8f, 0.8f, 0.8f});
        movers.push_back(n);
    }
    auto step = [&](int frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // The phase rises from 0 to 20 and falls back over 40 frames, moving a snake 10 units
            // out and back in steps of 0.5. Phase 30, for example, gives (40 - 30) * 0.5 = 5. The
            // offset of 7 frames per snake keeps them from turning together.
            float phase = static_cast<float>((frame + static_cast<int>(i) * 7) % 40);
            float z = 10.0f * static_cast<float>(i) + (phase < 20 ? phase : 40 - phase) * 0.5f;
            movers[i]->SetLocalPosition({static_cast<float>(i % 3), 0, z});
        }
        scene.Frame();
    };
    // 80 frames are two full cycles, so the measured frames only repeat positions and contacts
    // that have been met before.
    for (int f = 0; f < 80; ++f)
        step(f);  // let the buffers grow to their needs
    int before = 0;
    for (auto* c : counters)
        before += c->enters + c->exits;
    long allocations;
    {
        AllocationCounter count;
        for (int f = 80; f < 200; ++f)
            step(f);
        // Read before the totals and the expectations below, so only the 120 steps are measured.
        allocations = count.Count();
    }
    int after = 0;
    for (auto* c : counters)
        after += c->enters + c->exits;
    // Guards the result that follows: a scene in which nothing touched would also allocate
    // nothing.
    EXPECT_GT(after - before, 50) << "the motion should keep making and breaking contacts";
    EXPECT_EQ(allocations, 0);
}

}  // namespace
