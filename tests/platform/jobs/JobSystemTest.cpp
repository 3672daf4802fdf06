#include "platform/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Errors.h"
#include "testing/AllocationCounter.h"

namespace platform {
namespace {

// Sums its own input into its own output, the way a caller-owned job with its own buffers
// is meant to work.
class SumJob : public IJob {
public:
    std::vector<int> input;
    long long output = 0;
    std::thread::id ranOn;

    void Execute() override {
        output = std::accumulate(input.begin(), input.end(), 0LL);
        ranOn = std::this_thread::get_id();
    }
};

// Holds a worker until the test opens it, so that later jobs are known to be queued.
class Gate {
public:
    void Hold() {
        _entered.store(true);
        while (!_open.load())
            std::this_thread::yield();
    }
    void WaitUntilEntered() const {
        while (!_entered.load())
            std::this_thread::yield();
    }
    void Open() { _open.store(true); }

private:
    std::atomic<bool> _entered{false};
    std::atomic<bool> _open{false};
};

void SpinUntilCompleted(const JobHandle& handle) {
    while (!handle.IsCompleted())
        std::this_thread::yield();
}

// ---------------------------------------------------------------------------------------

class JobSystemWorkersTest : public ::testing::TestWithParam<int> {};

TEST_P(JobSystemWorkersTest, ManyCallerOwnedJobsAllProduceTheirResult) {
    JobSystem pool(GetParam());
    ASSERT_EQ(pool.WorkerCount(), GetParam());
    constexpr int kJobs = 300;
    std::vector<SumJob> jobs(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        jobs[i].input.resize(static_cast<std::size_t>(i) + 1);
        std::iota(jobs[i].input.begin(), jobs[i].input.end(), 1);
    }
    std::vector<JobHandle> handles;
    for (SumJob& job : jobs)
        handles.push_back(pool.Schedule(job));
    for (JobHandle& h : handles)
        h.Complete();
    for (int i = 0; i < kJobs; ++i) {
        long long n = i + 1;
        EXPECT_EQ(jobs[i].output, n * (n + 1) / 2) << "job " << i;
    }
}

TEST_P(JobSystemWorkersTest, ManyCallablesAllRunExactlyOnce) {
    JobSystem pool(GetParam());
    constexpr int kJobs = 500;
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<JobHandle> handles;
    for (int i = 0; i < kJobs; ++i) {
        handles.push_back(pool.Schedule([&runs, i] { runs[i].fetch_add(1); }));
    }
    // Completed in reverse, so some waits find their job still queued and run it here.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        it->Complete();
    for (int i = 0; i < kJobs; ++i)
        EXPECT_EQ(runs[i].load(), 1) << "job " << i;
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSystemWorkersTest, ::testing::Values(1, 2, 4));

// ---------------------------------------------------------------------------------------

class JobSystemTest : public ::testing::Test {
protected:
    JobSystem pool{1};
};

TEST_F(JobSystemTest, WaitingOnAFinishedJobReturnsItsResult) {
    SumJob job;
    job.input = {4, 5, 6};
    JobHandle handle = pool.Schedule(job);
    SpinUntilCompleted(handle);
    EXPECT_TRUE(handle.IsValid());
    handle.Complete();
    EXPECT_EQ(job.output, 15);
    EXPECT_NE(job.ranOn, std::this_thread::get_id());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(handle.IsCompleted());
    // A second wait has nothing left to wait for.
    handle.Complete();
    JobSystem::Wait(handle);
}

TEST_F(JobSystemTest, AnEmptyHandleIsCompleted) {
    JobHandle handle;
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(handle.IsCompleted());
    handle.Complete();
}

TEST_F(JobSystemTest, WaitingOnAQueuedJobRunsItOnTheWaitingThread) {
    Gate gate;
    JobHandle blocker = pool.Schedule([&gate] { gate.Hold(); });
    gate.WaitUntilEntered();
    SumJob job;
    job.input = {1, 2};
    JobHandle handle = pool.Schedule(job);
    EXPECT_FALSE(handle.IsCompleted());
    handle.Complete();
    EXPECT_EQ(job.output, 3);
    EXPECT_EQ(job.ranOn, std::this_thread::get_id());
    gate.Open();
    blocker.Complete();
}

// A deferred job is never handed to a worker: idle workers leave it alone, and it runs on the
// thread that completes its handle (or drops it), with the same error and allocation rules.
TEST_F(JobSystemTest, ADeferredJobRunsOnlyOnTheThreadThatCompletesIt) {
    SumJob job;
    job.input = {7, 8};
    JobHandle handle = pool.ScheduleDeferred(job);
    // A queued job would be taken by the idle worker long before this: a second ordinary job
    // scheduled after the deferred one runs to the end while the deferred one is still waiting.
    SumJob other;
    other.input = {1};
    JobHandle after = pool.Schedule(other);
    SpinUntilCompleted(after);
    EXPECT_FALSE(handle.IsCompleted());
    EXPECT_EQ(job.output, 0);
    handle.Complete();
    EXPECT_EQ(job.output, 15);
    EXPECT_EQ(job.ranOn, std::this_thread::get_id());
    after.Complete();

    {
        SumJob dropped;
        dropped.input = {2, 3};
        { JobHandle h = pool.ScheduleDeferred(dropped); }
        EXPECT_EQ(dropped.output, 5) << "dropping the handle ran the job";
    }

    struct Throwing : IJob {
        void Execute() override { throw std::runtime_error("deferred boom"); }
    } throwing;
    JobHandle failing = pool.ScheduleDeferred(throwing);
    EXPECT_THROW(failing.Complete(), std::runtime_error);

    AllocationCounter allocations;
    for (int i = 0; i < 50; ++i) {
        JobHandle h = pool.ScheduleDeferred(job);
        h.Complete();
    }
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(JobSystemTest, AJobMayWaitForAJobItScheduled) {
    // With one worker the inner job can only run because the waiting job runs it itself.
    int inner = 0;
    JobHandle outer = pool.Schedule([this, &inner] {
        JobHandle h = pool.Schedule([&inner] { inner = 42; });
        h.Complete();
    });
    outer.Complete();
    EXPECT_EQ(inner, 42);
}

// An exception is rethrown by the wait whether the job ran on a worker or on the waiter.
struct ThrowCase {
    const char* name;
    bool runOnWorker;
};

class JobExceptionTest : public ::testing::TestWithParam<ThrowCase> {
protected:
    JobSystem pool{1};
};

TEST_P(JobExceptionTest, ExceptionIsRethrownOnWaitAndThePoolCarriesOn) {
    Gate gate;
    JobHandle blocker;
    if (!GetParam().runOnWorker) {
        blocker = pool.Schedule([&gate] { gate.Hold(); });
        gate.WaitUntilEntered();
    }
    JobHandle handle = pool.Schedule([] { throw std::runtime_error("mesh build failed"); });
    if (GetParam().runOnWorker)
        SpinUntilCompleted(handle);
    try {
        handle.Complete();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "mesh build failed");
    }
    EXPECT_TRUE(handle.IsCompleted());
    handle.Complete();  // rethrown once only
    gate.Open();
    blocker.Complete();

    int after = 0;
    JobHandle next = pool.Schedule([&after] { after = 1; });
    next.Complete();
    EXPECT_EQ(after, 1);
}

INSTANTIATE_TEST_SUITE_P(Where, JobExceptionTest,
                         ::testing::Values(ThrowCase{"OnWorker", true},
                                           ThrowCase{"OnWaiter", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobSystemTest, ExceptionFromAnIJobPropagates) {
    struct Failing : IJob {
        void Execute() override { throw InvalidOperationError("bad job"); }
    } job;
    JobHandle handle = pool.Schedule(job);
    EXPECT_THROW(handle.Complete(), InvalidOperationError);
}

TEST_F(JobSystemTest, DroppingAHandleWaitsForItsJob) {
    std::vector<int> buffer(1000, 0);
    {
        JobHandle handle = pool.Schedule([&buffer] {
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<int>(i);
        });
    }
    // Not completed explicitly: leaving the scope must have waited.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], static_cast<int>(i));
}

TEST_F(JobSystemTest, AssigningOverALiveHandleWaitsForTheOldJob) {
    std::atomic<int> first{0};
    JobHandle handle = pool.Schedule([&first] { first.store(1); });
    handle = pool.Schedule([] {});
    EXPECT_EQ(first.load(), 1);
    handle.Complete();
}

TEST_F(JobSystemTest, LargeCallablesAreStoredToo) {
    std::array<int, 64> values{};
    std::iota(values.begin(), values.end(), 0);
    static_assert(sizeof(values) > JobSlot::INLINE_SIZE);
    int sum = 0;
    JobHandle handle =
        pool.Schedule([values, &sum] { sum = std::accumulate(values.begin(), values.end(), 0); });
    handle.Complete();
    EXPECT_EQ(sum, 63 * 64 / 2);
}

TEST_F(JobSystemTest, CapturedStateIsReleasedOnceTheJobRan) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    JobHandle handle = pool.Schedule([token = std::move(token)] { (void)*token; });
    handle.Complete();
    EXPECT_TRUE(watch.expired());
}

TEST_F(JobSystemTest, SteadyStateSchedulingAllocatesNothing) {
    SumJob job;
    job.input = {1, 2, 3};
    int counter = 0;
    // Warm-up: the slot pool grows to what is in flight at once.
    for (int i = 0; i < 4; ++i) {
        JobHandle a = pool.Schedule(job);
        JobHandle b = pool.Schedule([&counter] { ++counter; });
        a.Complete();
        b.Complete();
    }
    AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        JobHandle a = pool.Schedule(job);
        JobHandle b = pool.Schedule([&counter] { ++counter; });
        a.Complete();
        b.Complete();
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(counter, 104);
    EXPECT_EQ(job.output, 6);
}

// ---------------------------------------------------------------------------------------

TEST(JobSystemShutdownTest, DestroyingThePoolRunsPendingJobsFirst) {
    constexpr int kJobs = 200;
    std::atomic<int> ran{0};
    Gate gate;
    std::vector<JobHandle> handles;
    {
        auto pool = std::make_unique<JobSystem>(1);
        handles.push_back(pool->Schedule([&gate] { gate.Hold(); }));
        gate.WaitUntilEntered();
        for (int i = 0; i < kJobs; ++i) {
            handles.push_back(pool->Schedule([&ran] { ran.fetch_add(1); }));
        }
        gate.Open();
        pool.reset();
    }
    EXPECT_EQ(ran.load(), kJobs);
    // Handles outlive their pool and still complete.
    for (JobHandle& h : handles) {
        EXPECT_TRUE(h.IsCompleted());
        h.Complete();
    }
}

TEST(JobSystemShutdownTest, SchedulingAfterShutdownFails) {
    JobSystem pool(2);
    pool.Shutdown();
    pool.Shutdown();  // idempotent
    EXPECT_THROW(pool.Schedule([] {}), InvalidOperationError);
    SumJob job;
    EXPECT_THROW(pool.Schedule(job), InvalidOperationError);
    EXPECT_THROW(pool.ScheduleDeferred(job), InvalidOperationError);
}

TEST(JobSystemShutdownTest, AJobCannotShutDownItsOwnPool) {
    JobSystem pool(1);
    bool refused = false;
    JobHandle handle = pool.Schedule([&pool, &refused] {
        try {
            pool.Shutdown();
        } catch (const InvalidOperationError&) {
            refused = true;
        }
    });
    // Left to the worker: run on this thread the shutdown would be allowed.
    SpinUntilCompleted(handle);
    handle.Complete();
    EXPECT_TRUE(refused);
    int after = 0;
    JobHandle next = pool.Schedule([&after] { after = 1; });
    next.Complete();
    EXPECT_EQ(after, 1);
}

// ---------------------------------------------------------------------------------------

// Workers are started as the callers keep jobs in flight, never ahead of them: a process that
// queues nothing owns no worker thread, a steady pattern starts none after its first round.
TEST(JobSystemStartTest, WorkersStartOnlyForTheJobsKeptInFlight) {
    JobSystem pool(3);
    EXPECT_EQ(pool.StartedWorkers(), 0);
    SumJob job;
    job.input = {1, 2};
    for (int i = 0; i < 20; ++i) {
        JobHandle h = pool.ScheduleDeferred(job);
        h.Complete();
    }
    EXPECT_EQ(pool.StartedWorkers(), 0) << "deferred jobs started a worker";

    for (int i = 0; i < 50; ++i) {
        JobHandle h = pool.Schedule(job);
        h.Complete();
    }
    EXPECT_EQ(pool.StartedWorkers(), 1) << "one job in flight at a time";

    struct Case {
        int inFlight;
        int started;
    };
    for (const Case c : {Case{2, 2}, Case{1, 2}, Case{10, 3}}) {
        std::vector<JobHandle> handles;
        std::atomic<int> ran{0};
        for (int i = 0; i < c.inFlight; ++i)
            handles.push_back(pool.Schedule([&ran] { ran.fetch_add(1); }));
        for (JobHandle& h : handles)
            h.Complete();
        EXPECT_EQ(ran.load(), c.inFlight);
        EXPECT_EQ(pool.StartedWorkers(), c.started) << c.inFlight << " in flight";
    }
    EXPECT_EQ(pool.WorkerCount(), 3);
}

// Threads that schedule at once race for the workers' start; none is started twice or past
// the count, and every job runs once.
TEST(JobSystemStartTest, SchedulersOnManyThreadsShareTheWorkers) {
    JobSystem pool(4);
    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    std::atomic<int> ran{0};
    std::vector<std::thread> schedulers;
    for (int t = 0; t < kThreads; ++t) {
        schedulers.emplace_back([&pool, &ran] {
            for (int i = 0; i < kRounds; ++i) {
                JobHandle a = pool.Schedule([&ran] { ran.fetch_add(1); });
                JobHandle b = pool.Schedule([&ran] { ran.fetch_add(1); });
                a.Complete();
                b.Complete();
            }
        });
    }
    for (std::thread& s : schedulers)
        s.join();
    EXPECT_EQ(ran.load(), kThreads * kRounds * 2);
    EXPECT_GE(pool.StartedWorkers(), 1);
    EXPECT_LE(pool.StartedWorkers(), 4);
}

// A job scheduled while another thread shuts the pool down either runs or is refused; a
// worker is never started into a pool that is shutting down.
TEST(JobSystemStartTest, SchedulingRacesShutdownSafely) {
    auto pool = std::make_unique<JobSystem>(4);
    std::atomic<int> scheduled{0};
    std::atomic<int> ran{0};
    std::atomic<bool> refused{false};
    std::thread scheduler([&] {
        std::vector<JobHandle> handles;
        try {
            while (true) {
                handles.push_back(pool->Schedule([&ran] { ran.fetch_add(1); }));
                scheduled.fetch_add(1);
                if (handles.size() == 8)
                    handles.clear();
            }
        } catch (const InvalidOperationError&) {
            refused.store(true);
        }
    });
    while (scheduled.load() < 100)
        std::this_thread::yield();
    pool->Shutdown();
    scheduler.join();
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(ran.load(), scheduled.load());
    EXPECT_EQ(pool->StartedWorkers(), 0);
}

TEST(JobSystemConfigTest, WorkerCounts) {
    EXPECT_GE(JobSystem::DefaultWorkerCount(), 1);
    EXPECT_THROW(JobSystem(0), std::invalid_argument);
    EXPECT_EQ(JobSystem::Default().WorkerCount(), JobSystem::DefaultWorkerCount());
    int value = 0;
    JobHandle handle = JobSystem::Default().Schedule([&value] { value = 5; });
    handle.Complete();
    EXPECT_EQ(value, 5);
}

}  // namespace
}  // namespace platform
