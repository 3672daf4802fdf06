/*
 * Follows asynchronous loads from request to release. LoadAsync returns a handle in progress,
 * WaitForWorker sees to it that the files are read, and Update builds the assets, moves the
 * statuses on and runs the callbacks. Assets are shared between handles and freed with the last
 * one. Tests call the two steps separately where they check what happens in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AssetTestSupport.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace assettest;

namespace {

// Every case runs both ways a store reads its files: on its loader thread, and on the thread
// that waits for them (a fixed-step run's way). Handles, statuses and the frames loads land in
// are the same.
struct ReadMode {
    const char* name;
    bool onWait;
};

class AsyncLoadTest : public ::testing::TestWithParam<ReadMode> {
protected:
    // The read mode is set before any load, so a whole case runs in one mode.
    AsyncLoadTest() {
        RegisterTestComponents(assets);
        assets.SetReadsOnWait(GetParam().onWait);
    }
    // Everything the worker was asked for is read, then the frame finishes it.
    void FinishLoads() {
        // The order matters: Update finishes only what has been read, so calling it first could
        // leave loads in progress.
        assets.WaitForWorker();
        assets.Update();
    }
    Assets assets{DataDir()};
};

// Status and callbacks must not change between the wait and Update, whichever thread did the
// reading. Code that uses a handle can therefore count on changes coming only at that point of the
// frame, on the thread that calls Update.
TEST_P(AsyncLoadTest, RecordCompletesInUpdateOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<AsyncStatus> seen;
    std::thread::id callbackThread;
    AssetHandle<TestConfig> handle = assets.LoadAsync<TestConfig>("Configs/TestConfig");
    handle.OnCompleted([&](const AssetHandle<TestConfig>& h) {
        seen.push_back(h.Status());
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_EQ(handle.Status(), AsyncStatus::InProgress);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);

    assets.WaitForWorker();
    // Read but not yet built: only Update moves the status on.
    EXPECT_EQ(handle.Status(), AsyncStatus::InProgress);
    EXPECT_TRUE(seen.empty());

    assets.Update();
    EXPECT_EQ(handle.Status(), AsyncStatus::Succeeded);
    EXPECT_TRUE(handle.IsDone());
    ASSERT_NE(handle.Result(), nullptr);
    EXPECT_EQ(handle.Result()->count, 7);
    EXPECT_EQ(seen, (std::vector<AsyncStatus>{AsyncStatus::Succeeded}));
    EXPECT_EQ(callbackThread, main);

    // A callback added after completion runs at once.
    int late = 0;
    handle.OnCompleted([&](const AssetHandle<TestConfig>&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_P(AsyncLoadTest, PrefabIsBuiltWithNestedInstances) {
    AssetHandle<Node> handle = assets.LoadAsync<Node>(AssetRef<Node>("Levels/Level1"));
    FinishLoads();
    ASSERT_EQ(handle.Status(), AsyncStatus::Succeeded) << handle.Error();
    const Node* level = handle.Result();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Find("Road/Food3")->GetComponent<Food>()->value, 3);
    // The loaded prefab's reference points into its own tree. The instance below is checked the
    // same way, so Instantiate has to redirect such pointers to the copied nodes.
    EXPECT_EQ(level->Find("Road/Food4")->GetComponent<Food>()->target,
              level->Find("Road/Food3/Sparkle"));

    Scene scene;
    Node* instance = scene.Instantiate(*level);
    EXPECT_EQ(instance->Find("Road/Food3")->GetComponent<Food>()->target,
              instance->Find("Road/Food3/Glow"));
}

// Covers a missing file, bad JSON, a field of the wrong type and an unknown component. None of
// them throws; each ends as a failed handle whose callback still runs, hence four callbacks.
TEST_P(AsyncLoadTest, FailedLoadsReportTheirFault) {
    ScratchRoot scratch;
    scratch.Write("Configs/Broken", R"({"count": )");
    scratch.Write("Configs/WrongType", R"({"count": "many"})");
    scratch.Write("Prefabs/Unknown", R"({"components": [{"type": "Nope"}]})");
    Assets local(scratch.Root());
    local.SetReadsOnWait(GetParam().onWait);
    // Each case fills one of the two handles and leaves the other default-made, which IsValid
    // tells apart.
    struct Case {
        AssetHandle<TestConfig> record;
        AssetHandle<Node> prefab;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({local.LoadAsync<TestConfig>("Configs/Missing"),
                     {},
                     "Configs/Missing.json: no such asset"});
    cases.push_back(
        {local.LoadAsync<TestConfig>("Configs/Broken"), {}, "Configs/Broken.json: invalid JSON"});
    cases.push_back({local.LoadAsync<TestConfig>("Configs/WrongType"),
                     {},
                     "Configs/WrongType.json: field \"count\": expected a number, got a string"});
    // The prefab gives its node no name, so the message uses the file's name.
    cases.push_back({{},
                     local.LoadAsync<Node>("Prefabs/Unknown"),
                     "Prefabs/Unknown.json: node \"Unknown\": unknown component type \"Nope\""});
    int callbacks = 0;
    for (auto& c : cases) {
        if (c.record.IsValid())
            c.record.OnCompleted([&](const AssetHandle<TestConfig>&) { ++callbacks; });
        if (c.prefab.IsValid())
            c.prefab.OnCompleted([&](const AssetHandle<Node>&) { ++callbacks; });
    }
    local.WaitForWorker();
    local.Update();
    EXPECT_EQ(callbacks, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AsyncStatus status = c.record.IsValid() ? c.record.Status() : c.prefab.Status();
        const std::string& error = c.record.IsValid() ? c.record.Error() : c.prefab.Error();
        EXPECT_EQ(status, AsyncStatus::Failed);
        // Only the beginning is compared, which leaves room for further detail, such as the
        // parser's own words about bad JSON.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
    EXPECT_EQ(local.PendingLoads(), 0u);
}

TEST_P(AsyncLoadTest, ReleaseFreesTheAssetOnceNobodyHoldsIt) {
    AssetHandle<Node> first = assets.LoadAsync<Node>("Levels/Level2");
    AssetHandle<Node> second = assets.LoadAsync<Node>("Levels/Level2");
    FinishLoads();
    ASSERT_EQ(first.Status(), AsyncStatus::Succeeded);
    // Two loads of one path share the asset.
    EXPECT_EQ(first.Result(), second.Result());
    // A weak pointer watches the asset without keeping it alive, so its expiry shows the moment
    // the last owner let go. The cache must not count as an owner: after the second Release the
    // path is no longer cached either.
    std::weak_ptr<const Node> watch = first.SharedResult();
    EXPECT_TRUE(assets.IsCached("Levels/Level2"));

    first.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(watch.expired());
    second.Release();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(assets.IsCached("Levels/Level2"));

    // Loading it again builds a new one.
    AssetHandle<Node> again = assets.LoadAsync<Node>("Levels/Level2");
    FinishLoads();
    EXPECT_EQ(again.Status(), AsyncStatus::Succeeded);
}

// Nobody holds the load by the time Update runs, so it is dropped without building the prefab and
// does not stay pending.
TEST_P(AsyncLoadTest, LoadReleasedBeforeItFinishedIsNotBuilt) {
    AssetHandle<Node> handle = assets.LoadAsync<Node>("Levels/Level2");
    handle.Release();
    FinishLoads();
    EXPECT_FALSE(assets.IsCached("Levels/Level2"));
    EXPECT_EQ(assets.PendingLoads(), 0u);
}

// Even with the asset already there, the handle stays in progress until Update, so callers see one
// order of events whether or not the cache had it. No wait is needed, as there is nothing to read,
// and the result is the very same object.
TEST_P(AsyncLoadTest, CachedAssetStillCompletesInUpdate) {
    const Node& sync = assets.LoadPrefab("Prefabs/Game/Snake");
    AssetHandle<Node> handle = assets.LoadAsync<Node>("Prefabs/Game/Snake");
    EXPECT_EQ(handle.Status(), AsyncStatus::InProgress);
    assets.Update();
    EXPECT_EQ(handle.Result(), &sync);
}

// The parameters are pointers, copied into the coroutine's frame, so the store and the log must
// outlive the routine. The handle also lives in that frame and keeps the load wanted while the
// routine is suspended.
Routine AwaitLoad(Assets* assets, std::vector<std::string>* log) {
    AssetHandle<TestConfig> handle = assets->LoadAsync<TestConfig>("Configs/TestConfig");
    log->push_back("started");
    co_await WaitFor{handle};
    log->push_back(handle.Status() == AsyncStatus::Succeeded
                       ? "loaded " + std::to_string(handle.Result()->count)
                       : "failed " + handle.Error());
}

TEST_P(AsyncLoadTest, RoutineWaitsForTheLoad) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    Scene scene;
    int owner = 0;
    RoutineRunner runner(scene.Routines(), &owner);
    std::vector<std::string> log;
    // Runs the routine straight away up to its co_await, so "started" is logged before any frame.
    runner.StartCoroutine(AwaitLoad(&assets, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"started"}));

    // The file is read, but the routine resumes only after Update has completed the load.
    assets.WaitForWorker();
    Time::Advance(0.0f);
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"started"}));

    assets.Update();
    Time::Advance(0.0f);
    scene.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"started", "loaded 7"}));
    EXPECT_EQ(runner.RunningCount(), 0u);
    Time::SetFixedStep(0.0f);
}

// The handle outlives its store and must stay usable. It ends as failed, so code waiting on it is
// not left hanging on a load that nobody will finish.
TEST_P(AsyncLoadTest, StoreDestroyedWithLoadsInFlightFailsThem) {
    AssetHandle<TestConfig> handle;
    {
        Assets local(DataDir());
        local.SetReadsOnWait(GetParam().onWait);
        handle = local.LoadAsync<TestConfig>("Configs/TestConfig");
    }
    EXPECT_EQ(handle.Status(), AsyncStatus::Failed);
    EXPECT_TRUE(handle.IsDone());
}

// Read on the waiting thread, a load is read nowhere else: frames that do not wait leave it
// in progress however long they take, a wait reads every file asked for so far, in order, and
// the store never starts a thread for it.
TEST(AsyncLoadOnWaitTest, FilesAreReadOnlyByTheWaitOnTheWaitingThread) {
    // Linux lists one entry per thread of the process in this folder, so counting them shows
    // whether the store started one.
    const auto threads = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& task :
             std::filesystem::directory_iterator("/proc/self/task"))
            ++n;
        return n;
    };
    // Counted before the store exists, so a thread started by its constructor would show up too.
    const std::size_t before = threads();
    Assets assets(DataDir());
    RegisterTestComponents(assets);
    assets.SetReadsOnWait(true);
    std::vector<std::string> order;
    AssetHandle<TestConfig> config = assets.LoadAsync<TestConfig>("Configs/TestConfig");
    AssetHandle<Node> level = assets.LoadAsync<Node>("Levels/Level1");
    AssetHandle<TestConfig> missing = assets.LoadAsync<TestConfig>("Configs/Missing");
    config.OnCompleted([&](const AssetHandle<TestConfig>&) { order.push_back("config"); });
    level.OnCompleted([&](const AssetHandle<Node>&) { order.push_back("level"); });
    missing.OnCompleted([&](const AssetHandle<TestConfig>&) { order.push_back("missing"); });
    // Fifty updates without a wait must leave all three loads pending, since Update does not read
    // files in this mode.
    for (int frame = 0; frame < 50; ++frame)
        assets.Update();
    EXPECT_EQ(config.Status(), AsyncStatus::InProgress);
    EXPECT_EQ(level.Status(), AsyncStatus::InProgress);
    EXPECT_EQ(assets.PendingLoads(), 3u);
    EXPECT_EQ(threads(), before);

    assets.WaitForWorker();
    assets.Update();
    // Callbacks come in the order of the requests, and the failed load keeps its place among them.
    EXPECT_EQ(order, (std::vector<std::string>{"config", "level", "missing"}));
    EXPECT_EQ(config.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(level.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_EQ(threads(), before);
}

// The last argument names each run after its mode. GoogleTest allows only letters, digits and
// underscores there, so a new mode's name has to keep to those.
INSTANTIATE_TEST_SUITE_P(ReadOn, AsyncLoadTest,
                         ::testing::Values(ReadMode{"LoaderThread", false},
                                           ReadMode{"WaitingThread", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
