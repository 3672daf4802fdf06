/*
 * Checks the Scene, its Nodes and their components by running frames and comparing what was
 * called, in order. Recorder components write each callback to the shared Journal; a test clears
 * it after its setup, acts, and compares the whole list, so a missing, extra or misplaced call
 * fails it. Creating, enabling and activating call back at once, whereas Start and the update
 * passes wait for Frame(), and destruction is carried out at the end of a frame. Further tests
 * cover instantiation, lookups, sibling order and world transforms, where version numbers and
 * exact bits are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;
using coretest::Journal;
using coretest::Recorder;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal outlives each test. Components still alive at the end of a test write to it
        // when the scene member is destroyed, which is after TearDown, so it is cleared here and
        // not there.
        Journal().clear();
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }
    void Frame() {
        Time::Advance(0.0f);
        scene.Frame();
    }
    // The tag goes through the constructor because Awake and OnEnable may run before AddComponent
    // returns, and they already write the tag. Setting it afterwards would journal those two as
    // "r".
    Recorder* AddRecorder(Node* n, std::string tag) {
        return n->AddComponent<Recorder>(std::move(tag));
    }
    Scene scene;
};

// Runs a function from Update, once.
class Hook : public ComponentT<Hook> {
public:
    static constexpr const char* kTypeName = "Hook";
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) {
            // The function is moved out and the member emptied before the call, so the callback
            // may set onUpdate again without destroying the function that is running. A moved-from
            // std::function has no specified content, hence the explicit nullptr.
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
};

// A component with references, for instantiation.
class Linker : public ComponentT<Linker> {
public:
    static constexpr const char* kTypeName = "Linker";
    Node* target = nullptr;
    Recorder* recorder = nullptr;
    std::vector<Node*> many;
    int value = 0;
    // Instantiation works on the fields named here: plain values are copied, and pointers into the
    // template are turned into pointers into the copy. A field left out would keep its default in
    // the copy.
    void Reflect(FieldVisitor& v) override {
        v("target", target);
        v("recorder", recorder);
        v("many", many);
        v("value", value);
    }
};

class Thrower : public ComponentT<Thrower> {
public:
    static constexpr const char* kTypeName = "Thrower";
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the test can tell that Update was called again in the frame
        // after an exception.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(SceneTest, LifecycleOrderAcrossFrames) {
    Node* n = scene.CreateNode("A");
    AddRecorder(n, "a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    // Both switches happen between frames and call back at once. Start does not come again, as
    // this component has already had it.
    n->SetActive(false);
    n->SetActive(true);
    Frame();
    // Start runs once only.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    scene.Destroy(n);
    EXPECT_TRUE(Journal().empty()) << "destroy is deferred";
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(SceneTest, InactiveParentHoldsBackAwakeUntilActivated) {
    Node* parent = scene.CreateNode("P");
    parent->SetActive(false);
    Node* child = scene.CreateNode("C", parent);
    AddRecorder(child, "c");
    EXPECT_TRUE(Journal().empty());
    // The child's own switch is still on; it is inactive only through its parent, and Awake waits
    // for the hierarchy and not for the node's own flag.
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(SceneTest, UpdatesRunInEnableOrderAndSkipDisabled) {
    Node* a = scene.CreateNode("A");
    Node* b = scene.CreateNode("B");
    auto* rb = AddRecorder(b, "b");
    AddRecorder(a, "a");
    // Order is by enabling, not by node creation: b was enabled first, and switching it off and on
    // puts it behind a.
    rb->SetEnabled(false);
    rb->SetEnabled(true);  // re-enabled: now after a
    Journal().clear();
    Frame();
    std::vector<std::string> updates;
    for (auto& s : Journal()) {
        if (s.ends_with(".Update"))
            updates.push_back(s);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "b.Update"}));
}

// Components with only one of the two passes, none, or an Update inherited from a base of
// their own: each pass calls exactly the components that have it, in enable order.
class UpdateOnly : public ComponentT<UpdateOnly> {
public:
    static constexpr const char* kTypeName = "UpdateOnly";
    void Update() override { Journal().push_back("u.Update"); }
};
class LateOnly : public ComponentT<LateOnly> {
public:
    static constexpr const char* kTypeName = "LateOnly";
    void LateUpdate() override { Journal().push_back("l.LateUpdate"); }
};
class Silent : public ComponentT<Silent> {
public:
    static constexpr const char* kTypeName = "Silent";
    void Start() override { Journal().push_back("s.Start"); }
};
// Has no kTypeName and is not built on ComponentT, since it only serves as a base. Its Update
// reaches FromBase by inheritance.
class CountingBase : public Component {
public:
    void Update() override { Journal().push_back(tag + ".Update"); }
    std::string tag = "base";
};
// Declares no Update of its own, so finding out which passes a component has must take inherited
// overrides into account.
class FromBase : public ComponentT<FromBase, CountingBase> {
public:
    static constexpr const char* kTypeName = "FromBase";
};

TEST_F(SceneTest, UpdatePassesCallExactlyTheComponentsThatHaveThem) {
    scene.CreateNode("U")->AddComponent<UpdateOnly>();
    scene.CreateNode("S")->AddComponent<Silent>();
    scene.CreateNode("L")->AddComponent<LateOnly>();
    // The tag can be set after the component is added because CountingBase journals nothing before
    // its first Update.
    scene.CreateNode("D")->AddComponent<FromBase>()->tag = "d";
    AddRecorder(scene.CreateNode("R"), "r");
    Journal().clear();
    Frame();
    // The Start calls of all components come before the first Update, and all Updates before the
    // first LateUpdate. Within each group the order is that of creation: U, S, L, D, R.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"s.Start", "r.Start", "u.Update", "d.Update",
                                                   "r.Update", "l.LateUpdate", "r.LateUpdate"}));
}

TEST_F(SceneTest, StartKeepsTheFirstPlaceOfAComponentEnabledAgainBeforeIt) {
    Node* a = scene.CreateNode("A");
    auto* ra = AddRecorder(a, "a");
    AddRecorder(scene.CreateNode("B"), "b");
    // Switched off before the first frame, so b gets its Start there while a is still waiting for
    // its own.
    ra->SetEnabled(false);
    Frame();
    // Switched on and off again before any Start: the list of components waiting for Start
    // does not grow, and a keeps its place ahead of c.
    for (int i = 0; i < 3; ++i) {
        ra->SetEnabled(true);
        ra->SetEnabled(false);
    }
    Node* c = scene.CreateNode("C");
    AddRecorder(c, "c");
    ra->SetEnabled(true);
    Journal().clear();
    Frame();
    std::vector<std::string> starts;
    for (auto& s : Journal()) {
        if (s.ends_with(".Start"))
            starts.push_back(s);
    }
    // Start goes by the first enable and a was enabled before c existed, although its latest
    // enable comes after c's.
    EXPECT_EQ(starts, (std::vector<std::string>{"a.Start", "c.Start"}));
    Journal().clear();
    Frame();
    // Updates go by the latest enable.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"b.Update", "c.Update", "a.Update", "b.LateUpdate",
                                        "c.LateUpdate", "a.LateUpdate"}));
}

TEST_F(SceneTest, DestroyDuringUpdateSkipsTheVictimAndFreesAtFrameEnd) {
    Node* killer = scene.CreateNode("Killer");
    Node* victim = scene.CreateNode("Victim");
    auto* hook = killer->AddComponent<Hook>();
    AddRecorder(victim, "v");
    // Gets v's Start out of the way, so that the next journal shows only what the destruction
    // changes.
    Frame();  // Start everything
    Journal().clear();
    // Killer was enabled before Victim, so this runs earlier in the same update pass, and v must
    // be skipped though its turn is still to come. The captures by reference hold because the hook
    // fires within this test's next Frame().
    hook->onUpdate = [&] {
        scene.Destroy(victim);
        // A component added during the pass is not updated in it.
        AddRecorder(scene.CreateNode("Late"), "late");
    };
    Frame();
    // The new component wakes at once, but its Start and updates wait for the next frame. The
    // victim has no Update or LateUpdate and gets its last two callbacks at the end of the frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late.Awake", "late.OnEnable", "v.OnDisable",
                                                   "v.OnDestroy"}));
    EXPECT_EQ(scene.Find("Victim"), nullptr);
    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneTest, DestroyingAParentTearsDownChildrenFirst) {
    Node* p = scene.CreateNode("P");
    Node* c = scene.CreateNode("C", p);
    AddRecorder(p, "p");
    AddRecorder(c, "c");
    Journal().clear();
    scene.Destroy(c);  // both requested: the child goes with its parent
    scene.Destroy(p);
    Frame();
    // Each callback appears once although c was requested twice, by itself and through p. The
    // whole subtree is disabled before anything in it is destroyed, child before parent in both
    // rounds.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable", "p.OnDisable", "c.OnDestroy",
                                                   "p.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(SceneTest, DestroyComponentOnly) {
    Node* n = scene.CreateNode("N");
    auto* r = AddRecorder(n, "r");
    Frame();
    Journal().clear();
    scene.Destroy(r);
    // Lookups leave out a component as soon as its destruction is requested, while its OnDisable
    // and OnDestroy still wait for the frame.
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr) << "a destroyed component is not found";
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(n->ComponentCount(), 0u);
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRepointsInternalReferences) {
    auto tmpl = Node::Create("Tmpl");
    Node* head = tmpl->AddChild("Head");
    Node* tail = tmpl->AddChild("Tail");
    tail->SetLocalPosition({0, 0, -2});
    auto* rec = head->AddComponent<Recorder>();
    rec->tag = "head";
    auto* link = tmpl->AddComponent<Linker>();
    link->target = head;
    link->recorder = rec;
    link->many = {head, tail};
    link->value = 7;
    // Lies outside the template's tree, so it has no counterpart in a copy and a reference to it
    // must stay as it is.
    Node* outside = scene.CreateNode("Outside");
    auto* linkOut = tail->AddComponent<Linker>();
    linkOut->target = outside;

    EXPECT_TRUE(Journal().empty()) << "templates outside a scene run no callbacks";

    Node* a = scene.Instantiate(*tmpl);
    // A second copy shows that references are repointed into the copy being made, and not into the
    // template or the first copy.
    Node* b = scene.Instantiate(*tmpl);
    for (Node* copy : {a, b}) {
        auto* l = copy->GetComponent<Linker>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->value, 7);
        // Find looks below the copy itself, so equality here means that the pointer leads to this
        // copy's own Head.
        EXPECT_EQ(l->target, copy->Find("Head"));
        EXPECT_EQ(l->recorder, copy->Find("Head")->GetComponent<Recorder>());
        EXPECT_EQ(l->recorder->tag, "head");
        ASSERT_EQ(l->many.size(), 2u);
        EXPECT_EQ(l->many[1], copy->Find("Tail"));
        EXPECT_EQ(copy->Find("Tail")->LocalPosition().z, -2.0f);
        EXPECT_EQ(copy->Find("Tail")->GetComponent<Linker>()->target, outside)
            << "outside refs stay";
    }
    EXPECT_NE(a->Find("Head"), b->Find("Head"));
    EXPECT_EQ(link->target, head) << "the template is untouched";
    // One pair for each copy, and the tag is already "head" in Awake, so fields are copied before
    // the callbacks run. Linker writes nothing to the journal.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"head.Awake", "head.OnEnable", "head.Awake",
                                                   "head.OnEnable"}));
}

TEST_F(SceneTest, InstantiateOfAnInactiveTemplateStaysAsleep) {
    auto tmpl = Node::Create("T");
    // The copy takes over this switch, so its component sleeps until the copy is activated.
    tmpl->SetActive(false);
    tmpl->AddComponent<Recorder>("t");
    Node* copy = scene.Instantiate(*tmpl);
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_TRUE(Journal().empty());
    copy->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(SceneTest, FindAndComponentLookups) {
    Node* root = scene.CreateNode("Root");
    Node* body = scene.CreateNode("Body", root);
    Node* head = scene.CreateNode("Head", body);
    auto* r = AddRecorder(head, "h");
    // A path given to the scene starts with the name of a root, while one given to a node starts
    // below that node. Both ".." and names work as steps, and a step that matches nothing gives
    // null.
    EXPECT_EQ(scene.Find("Root/Body/Head"), head);
    EXPECT_EQ(root->Find("Body/Head"), head);
    EXPECT_EQ(head->Find("../.."), root);
    EXPECT_EQ(root->Find("Body/Nope"), nullptr);
    EXPECT_EQ(root->FindDeep("Head"), head);
    EXPECT_EQ(head->Path(), "Root/Body/Head");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards includes the node it starts from: the recorder sits on head itself, and
    // from root there is nothing to find.
    EXPECT_EQ(head->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root->GetComponentInParent<Recorder>(), nullptr);
    body->SetActive(false);
    // The search downwards passes over inactive branches unless told to include them, and
    // switching off Body hides Head below it.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(head->Parent(), body);
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(SceneTest, WorldTransformFollowsParents) {
    Node* p = scene.CreateNode("P");
    Node* c = scene.CreateNode("C", p);
    p->SetLocalPosition({1, 0, 0});
    p->SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // The child's offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned to (2, 0, 0) and moved by
    // the parent's (1, 0, 0), which gives x = 3.
    glm::vec3 w = c->Position();
    EXPECT_NEAR(w.x, 3.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    EXPECT_NEAR(c->Forward().x, 1.0f, 1e-5f);
    // The point is the child's own origin in world space, so it comes back as zero in the child's
    // space.
    glm::vec3 back = c->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.z, 0.0f, 1e-5f);
    std::uint64_t v = c->TransformVersion();
    p->SetLocalPosition({5, 0, 0});
    EXPECT_NE(c->TransformVersion(), v) << "moving a parent changes the child's version";
    // The scaled and turned offset of 2 is unchanged, so the parent's new x of 5 gives 7.
    EXPECT_NEAR(c->Position().x, 7.0f, 1e-5f);

    // Reparenting keeping the world pose.
    Node* other = scene.CreateNode("O");
    other->SetLocalPosition({-3, 0, 0});
    glm::vec3 before = c->Position();
    // With true the world pose is kept and the local one recomputed: the child stays at x = 7
    // under a parent at -3, so its local x becomes 10.
    c->SetParent(other, true);
    EXPECT_NEAR(glm::distance(c->Position(), before), 0.0f, 1e-4f);
    EXPECT_EQ(c->Parent(), other);
}

TEST_F(SceneTest, WritingTheHeldTransformLeavesTheNodeUnmoved) {
    Node* n = scene.CreateNode("N");
    // Only watched nodes are expected on the moved list; the watch is taken back at the end of the
    // test.
    n->WatchTransform();
    n->SetLocalPosition({1.0f, 0.0f, 2.0f});
    n->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    n->SetLocalScale({1.0f, 3.0f, 1.0f});
    std::vector<Node*> moved;
    // Empties the list of the entry made by the setup writes above, so that the next take shows
    // only later writes. The vector is not cleared in between, so each take has to replace its
    // content.
    scene.TakeMovedNodes(moved);
    const std::uint64_t v = n->TransformVersion();
    // The same bits again: no version, no entry on the moved list.
    n->SetLocalPosition({1.0f, 0.0f, 2.0f});
    n->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    n->SetLocalScale({1.0f, 3.0f, 1.0f});
    EXPECT_EQ(n->TransformVersion(), v);
    scene.TakeMovedNodes(moved);
    EXPECT_TRUE(moved.empty());
    // -0 equals +0 but is other bits: a write.
    n->SetLocalPosition({1.0f, -0.0f, 2.0f});
    EXPECT_NE(n->TransformVersion(), v);
    scene.TakeMovedNodes(moved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], n);
    n->UnwatchTransform();
}

TEST_F(SceneTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Node* n = scene.CreateNode("Bad");
    auto* t = n->AddComponent<Thrower>();
    AddRecorder(scene.CreateNode("Good"), "g");
    std::vector<std::string> errors;
    // The callback holds a reference to the local errors list, so it must be unsubscribed before
    // the test returns. It keeps only error lines, as other levels may be logged too.
    auto token = Log::OnLine().Subscribe([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    Log::SetConsole(false);
    Frame();
    Frame();
    Log::SetConsole(true);
    Log::OnLine().Unsubscribe(token);
    // Throwing does not switch the component off: it is updated in both frames, and each throw
    // logs one error.
    EXPECT_EQ(t->updates, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Thrower.Update on Bad"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    int goodUpdates = 0;
    for (auto& s : Journal())
        goodUpdates += s == "g.Update";
    // Good was enabled after Bad, so its update comes later in the same pass and shows that the
    // pass went on beyond the throw.
    EXPECT_EQ(goodUpdates, 2);
}

TEST_F(SceneTest, SceneDestructionRunsOnDestroy) {
    {
        Scene local;
        local.CreateNode("X")->AddComponent<Recorder>("x");
    }
    // No frame has run, so there is no Start or Update, yet teardown still calls OnDisable before
    // OnDestroy.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

TEST_F(SceneTest, SiblingOrder) {
    Node* p = scene.CreateNode("P");
    Node* a = scene.CreateNode("A", p);
    Node* b = scene.CreateNode("B", p);
    EXPECT_EQ(b->SiblingIndex(), 1);
    // Moving b to the front shifts a from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
}

// A node keeps the world rotation it composed while it is clean; every change above it, in
// any order of reads and writes, must give the bits a fresh composition gives.
TEST_F(SceneTest, KeptWorldRotationFollowsEveryChangeAbove) {
    Node* g = scene.CreateNode("G");
    Node* p = scene.CreateNode("P", g);
    Node* c = scene.CreateNode("C", p);
    Node* other = scene.CreateNode("O");
    other->SetLocalEulerAngles({10.0f, 0.0f, 35.0f});
    c->SetLocalEulerAngles({0.0f, 20.0f, 5.0f});
    // Multiplies upwards from the node, as in G * (P * C). Float products depend on grouping, so
    // the same bits come out only if the node composes in this order too.
    auto composed = [](const Node* n) {
        glm::quat q = n->LocalRotation();
        for (const Node* a = n->Parent(); a; a = a->Parent())
            q = a->LocalRotation() * q;
        return q;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool cleanFirst;  // read the child's world matrix before the change
    };
    // The steps build on each other and must stay in order: turning the new parent matters only
    // while the child hangs under it, and the last step needs the child back under P.
    const Step steps[] = {
        {"the grandparent turned after a read",
         [&] {
             g->SetLocalEulerAngles({0, 40, 0});
         },
         true},
        {"the grandparent turned twice, the child read between",
         [&] {
             // Reading the rotation between the turns lets the child keep a value again, which the
             // second turn must then drop as well.
             g->SetLocalEulerAngles({3, 41, 0});
             (void)c->Rotation();
             g->SetLocalEulerAngles({4, 42, 1});
         },
         false},
        {"the parent turned in world space", [&] { p->SetRotation(glm::quat(0.8f, 0.6f, 0, 0)); },
         true},
        {"the child itself turned",
         [&] {
             c->SetLocalEulerAngles({7, 0, 9});
         },
         true},
        {"the child moved under another parent", [&] { c->SetParent(other, false); }, true},
        {"the new parent turned",
         [&] {
             other->SetLocalEulerAngles({0, 0, 80});
         },
         true},
        {"the child moved back, keeping its pose", [&] { c->SetParent(p, true); }, true},
        {"the old grandparent turned",
         [&] {
             g->SetLocalEulerAngles({0, -15, 2});
         },
         true},
    };
    for (const Step& step : steps) {
        if (step.cleanFirst)
            (void)c->LocalToWorld();
        (void)c->Rotation();
        step.change();
        // Read twice: the first read may keep the value, the second reads what was kept.
        for (int read = 0; read < 2; ++read) {
            const glm::quat got = c->Rotation();
            // Composed afresh from the current local rotations. After a reparent that keeps the
            // pose this uses the recomputed local rotation, so the comparison is not with the pose
            // before the move.
            const glm::quat want = composed(c);
            // Bits are compared without a tolerance, so even a last-digit difference or a changed
            // sign of zero fails.
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << step.what << ", read " << read;
            (void)c->LocalToWorld();
        }
    }
}

}  // namespace
