/*
 * Tests how SceneManager swaps the active scene: directly, from inside a running frame,
 * asynchronously, and when a load fails. Probe components placed in the test scenes write their
 * lifecycle calls to one shared journal, while the fixture collects the names of activated scenes,
 * so a test can check the order of events as well as the result. The probes reach the manager
 * through a global pointer that lives as long as the fixture. Tests that need frames step them by
 * hand with a fixed time step.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"

using namespace assettest;

namespace {

// The journal is a function-local static and outlives a single test, so the fixture's constructor
// has to empty it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Probes are created by the scene load and not by the test, so this is how they find the manager.
// It is set only while a fixture exists.
SceneManager* g_manager = nullptr;

// Records its lifecycle; can ask for a scene load from its Update.
class SceneProbe : public ComponentT<SceneProbe> {
public:
    static constexpr const char* kTypeName = "SceneProbe";
    std::string tag;
    Node* peer = nullptr;
    // A build index to load on the next Update; any negative value means no request.
    int loadOnUpdate = -1;

    void Reflect(FieldVisitor& v) override {
        v("tag", tag);
        v("peer", peer);
        v("loadOnUpdate", loadOnUpdate);
    }
    // The suffix is added only when a peer is set, hence "game.Awake peer in scene" but a bare
    // "level.Awake" in the expectations. The extra GetScene() check keeps two null scenes from
    // counting as a match.
    void Awake() override {
        std::string entry = tag + ".Awake";
        // Every node of the scene is in place when the first Awake runs.
        if (peer)
            entry +=
                peer->GetScene() == GetScene() && GetScene() ? " peer in scene" : " peer elsewhere";
        Journal().push_back(entry);
    }
    void Update() override {
        if (loadOnUpdate < 0)
            return;
        // The load must be deferred to the end of the frame: the lines below still use this
        // component, which dies with the old scene.
        g_manager->LoadScene(loadOnUpdate);
        loadOnUpdate = -1;
        Journal().push_back(tag + ".Update still in " + g_manager->ActiveScene()->Name());
    }
    void OnDestroy() override { Journal().push_back(tag + ".OnDestroy"); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // SceneProbe has to be registered before a test loads a scene that contains one. Time is
    // global, so it is reset here and the fixed step is taken back in the destructor.
    SceneManagerTest() {
        RegisterTestComponents(assets);
        assets.Components().Register<SceneProbe>();
        Journal().clear();
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        g_manager = &manager;
        manager.OnSceneActivated.Subscribe([this](Scene& s) { activated.push_back(s.Name()); });
    }
    ~SceneManagerTest() override {
        g_manager = nullptr;
        Time::SetFixedStep(0.0f);
    }
    // Time advances first so that the frame sees the new delta. The fixed step supplies 1/60 s in
    // place of the zero passed in.
    void Frame() {
        Time::Advance(0.0f);
        manager.Frame();
    }
    // Needs an active scene. Returns null when the path finds no node or the node carries no
    // probe.
    SceneProbe* Probe(const char* path) const {
        Node* node = manager.ActiveScene()->Find(path);
        return node ? node->GetComponent<SceneProbe>() : nullptr;
    }

    // Must stay above manager, which is constructed from it and is therefore destroyed before it.
    Assets assets{DataDir()};
    SceneManager manager{assets};
    std::vector<std::string> activated;
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneWithThePrefabsTopLevelNodes) {
    EXPECT_EQ(manager.ActiveScene(), nullptr);
    EXPECT_EQ(manager.SceneCount(), 3);
    manager.LoadScene(0);
    ASSERT_NE(manager.ActiveScene(), nullptr);
    EXPECT_EQ(manager.ActiveScene()->Name(), "Loader");
    EXPECT_EQ(manager.ActiveScene()->BuildIndex(), 0);

    manager.LoadScene(1);
    Scene* game = manager.ActiveScene();
    EXPECT_EQ(game->BuildIndex(), 1);
    ASSERT_EQ(game->RootCount(), 3u);
    EXPECT_EQ(game->RootAt(0)->Name(), "Bootstrap");
    // References between top-level nodes point into the new scene.
    EXPECT_EQ(Probe("Bootstrap")->peer, game->Find("World/Level"));
    EXPECT_FALSE(game->Find("Hidden")->ActiveSelf());
    // The old scene is destroyed before the first Awake of the new one.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loader.Awake", "loader.OnDestroy",
                                                   "game.Awake peer in scene", "level.Awake"}));
    EXPECT_EQ(activated, (std::vector<std::string>{"Loader", "Game"}));
}

TEST_F(SceneManagerTest, ReloadCreatesAFreshScene) {
    EXPECT_THROW(manager.ReloadCurrentScene(), InvalidOperationError);
    manager.LoadScene(1);
    // Changes the live object only, so getting "game" back proves that the reload built new
    // objects from the stored data.
    Probe("Bootstrap")->tag = "changed";
    manager.ReloadCurrentScene();
    EXPECT_EQ(manager.ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(Probe("Bootstrap")->tag, "game");
    EXPECT_EQ(activated.size(), 2u);
}

TEST_F(SceneManagerTest, LoadFromInsideAFrameSwitchesWhenTheFrameHasEnded) {
    manager.LoadScene(0);
    Probe("LoaderRoot")->loadOnUpdate = 1;
    Journal().clear();
    Frame();
    EXPECT_EQ(manager.ActiveScene()->Name(), "Game");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"loader.Update still in Loader", "loader.OnDestroy",
                                        "game.Awake peer in scene", "level.Awake"}));
}

TEST_F(SceneManagerTest, AsyncLoadWaitsForActivationToBeAllowed) {
    manager.LoadScene(0);
    std::shared_ptr<SceneLoadOperation> op = manager.LoadSceneAsync(1);
    // Set before the first frame runs, so the operation has no chance to activate the scene
    // earlier.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->progress(), 0.0f);

    // Once the worker has finished, only the flag can hold the load back, which the three frames
    // below then confirm.
    assets.WaitForWorker();
    for (int i = 0; i < 3; ++i)
        Frame();
    // Loaded and held back.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(manager.ActiveScene()->Name(), "Loader");
    EXPECT_EQ(activated, (std::vector<std::string>{"Loader"}));

    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(manager.ActiveScene()->Name(), "Game");
    EXPECT_EQ(manager.ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(activated, (std::vector<std::string>{"Loader", "Game"}));
}

// The operation is taken by value so that the coroutine shares its ownership. The log is a plain
// pointer and must outlive the routine.
Routine LoadThenAllow(std::shared_ptr<SceneLoadOperation> op, std::vector<std::string>* log) {
    // A plain loop rather than WaitUntil: g++ 12 destroys a condition holding a shared_ptr twice.
    while (op->progress() < 0.9f)
        co_await NextFrame{};
    log->push_back("loaded");
    op->allowSceneActivation = true;
    co_await WaitFor{*op};
    log->push_back("never: the scene that ran this routine is gone");
}

TEST_F(SceneManagerTest, RoutineInTheOldSceneCanReleaseTheActivation) {
    manager.LoadScene(0);
    std::vector<std::string> log;
    std::shared_ptr<SceneLoadOperation> op = manager.LoadSceneAsync(1);
    op->allowSceneActivation = false;
    Probe("LoaderRoot")->Routines().StartCoroutine(LoadThenAllow(op, &log));
    // The limit of ten frames turns a load that never completes into a failed expectation instead
    // of an endless loop.
    for (int i = 0; i < 10 && !op->IsDone(); ++i) {
        assets.WaitForWorker();
        Frame();
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(manager.ActiveScene()->Name(), "Game");
    EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
}

TEST_F(SceneManagerTest, FailedAsyncLoadKeepsTheScene) {
    manager.LoadScene(0);
    std::shared_ptr<SceneLoadOperation> op = manager.LoadSceneAsync(2);
    assets.WaitForWorker();
    Frame();
    // A failed load also counts as done, so callers have to check Failed() as well.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_NE(op->Error().find("Scenes/Missing.json"), std::string::npos) << op->Error();
    EXPECT_EQ(manager.ActiveScene()->Name(), "Loader");
    // Valid indices are 0 to 2. An index outside them throws from the call itself, unlike the
    // failed load above, which is reported through the operation.
    EXPECT_THROW(manager.LoadScene(3), std::out_of_range);
}

}  // namespace
