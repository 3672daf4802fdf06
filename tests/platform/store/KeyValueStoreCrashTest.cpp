// A process killed at any moment of a save leaves the previous or the new store, whole.
// A child process saves a large store generation after generation and is killed, either at
// an exact step of a save (it stops itself there through the save hook) or at random moments;
// the parent then reopens the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {

using platform::KeyValueStore;
using store_test::Exists;
using store_test::LogCapture;
using store_test::ReadText;
using store_test::TempDir;
using store_test::TempFiles;
using SaveStep = KeyValueStore::SaveStep;

constexpr int kEntries = 1500;  // of each type: a store of about 150 KB

std::string Text(int generation, int i) {
    return fmt::format("generation {} entry {} 关卡 {:-<60}", generation, i, '|');
}

// Every value depends on the generation, so a store mixing two saves is detected.
void FillGeneration(KeyValueStore& store, int generation) {
    store.SetInt("generation", generation);
    for (int i = 0; i < kEntries; ++i) {
        store.SetInt(fmt::format("int{}", i), generation * 10000 + i);
        store.SetFloat(fmt::format("float{}", i), static_cast<float>(generation) + 0.25f * i);
        store.SetString(fmt::format("text{}", i), Text(generation, i));
    }
}

// The generation the store holds in full; a test failure and -1 when it is not one whole
// generation.
int WholeGeneration(const KeyValueStore& store) {
    const int generation = store.GetInt("generation", -1);
    EXPECT_GE(generation, 0) << "no generation key";
    EXPECT_EQ(store.Count(), 3u * kEntries + 1);
    int mismatches = 0;
    for (int i = 0; i < kEntries; ++i) {
        mismatches += store.GetInt(fmt::format("int{}", i)) != generation * 10000 + i;
        mismatches +=
            store.GetFloat(fmt::format("float{}", i)) != static_cast<float>(generation) + 0.25f * i;
        mismatches += store.GetString(fmt::format("text{}", i)) != Text(generation, i);
    }
    EXPECT_EQ(mismatches, 0) << "values of another generation in generation " << generation;
    return mismatches == 0 && store.Count() == 3u * kEntries + 1 ? generation : -1;
}

// Set in the child only.
int g_stopGeneration = -1;
SaveStep g_stopStep = SaveStep::PartWritten;
int g_currentGeneration = 0;

int g_notifyFd = -1;  // receives one byte each time a save is half written

void ChildSaveHook(SaveStep step) {
    if (g_currentGeneration == g_stopGeneration && step == g_stopStep) {
        ::raise(SIGSTOP);
    }
    if (g_notifyFd >= 0 && step == SaveStep::PartWritten) {
        const char byte = 1;
        (void)!::write(g_notifyFd, &byte, 1);
    }
}

// Runs in the forked child: saves generations after the one on disk until it is killed (or,
// in the unlikely case it never is, after many generations). Never returns into the test.
[[noreturn]] void RunSaver(const std::string& path) {
    try {
        KeyValueStore::SetSaveHookForTests(&ChildSaveHook);
        KeyValueStore store = KeyValueStore::Open(path);
        const int first = store.GetInt("generation") + 1;
        for (int generation = first; generation < first + 100000; ++generation) {
            g_currentGeneration = generation;
            FillGeneration(store, generation);
            store.Save();
        }
        ::_exit(0);
    } catch (...) {
        ::_exit(3);
    }
}

pid_t StartSaver(const std::string& path, int stopGeneration, SaveStep stopStep,
                 int notifyFd = -1) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_stopGeneration = stopGeneration;
        g_stopStep = stopStep;
        g_notifyFd = notifyFd;
        RunSaver(path);
    }
    return pid;
}

// Kills the child and reaps it; returns whether SIGKILL is what ended it.
bool KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KeyValueStoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore store = KeyValueStore::Open(path);
        FillGeneration(store, 0);
        store.Save();
    }

    TempDir dir;
    std::string path = dir.File("store.json");
};

struct StepCase {
    const char* name;
    SaveStep step;
    bool newStoreVisible;  // the rename has happened
};

TEST_F(KeyValueStoreCrashTest, KillAtEachStepOfASaveLeavesOneWholeStore) {
    const std::vector<StepCase> cases = {
        {"half written", SaveStep::PartWritten, false},
        {"written, not synced", SaveStep::Written, false},
        {"synced, not renamed", SaveStep::Synced, false},
        {"renamed, directory not synced", SaveStep::Renamed, true},
    };
    int generationOnDisk = 0;
    for (const StepCase& c : cases) {
        // Stopping in the second save of the child also covers a store the child wrote itself.
        for (int saveIndex : {1, 2}) {
            SCOPED_TRACE(fmt::format("{}, save {} of the child", c.name, saveIndex));
            const int stopGeneration = generationOnDisk + saveIndex;
            const pid_t pid = StartSaver(path, stopGeneration, c.step);
            ASSERT_GT(pid, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended with status " << status;
            ASSERT_TRUE(KillAndReap(pid));

            // The premise: the kill really interrupted the save where it was meant to.
            EXPECT_EQ(TempFiles(path).size(), c.newStoreVisible ? 0u : 1u);
            if (c.step == SaveStep::PartWritten && !TempFiles(path).empty()) {
                const std::string partial = ReadText(TempFiles(path)[0]);
                EXPECT_FALSE(nlohmann::json::accept(partial));
                EXPECT_GT(partial.size(), 0u);
            }

            LogCapture log;
            const KeyValueStore store = KeyValueStore::Open(path);
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
            EXPECT_TRUE(TempFiles(path).empty());
            const int expected = c.newStoreVisible ? stopGeneration : stopGeneration - 1;
            EXPECT_EQ(WholeGeneration(store), expected);
            generationOnDisk = store.GetInt("generation");
        }
    }
}

// The kill comes a random moment after the child reports that a save is half written, so
// it lands anywhere in the rest of that save (inside write, fsync, rename or the directory
// sync) or just after it.
TEST_F(KeyValueStoreCrashTest, KillAtRandomMomentsLeavesOneWholeStore) {
    // A fixed seed: the kill moments still vary with scheduling, the delays do not.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> savesBeforeKill(1, 3);
    // Every other kill comes within tens of microseconds, so that some land inside the write
    // of the second half; the others anywhere in the rest of the save.
    std::uniform_int_distribution<int> shortDelayMicros(0, 60);
    std::uniform_int_distribution<int> longDelayMicros(0, 2000);
    int generationOnDisk = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int notify[2];
        ASSERT_EQ(::pipe(notify), 0);
        const pid_t pid = StartSaver(path, -1, SaveStep::PartWritten, notify[1]);
        ASSERT_GT(pid, 0);
        ::close(notify[1]);
        bool childSaving = true;
        for (int n = savesBeforeKill(random); n > 0 && childSaving; --n) {
            char byte = 0;
            childSaving = ::read(notify[0], &byte, 1) == 1;
        }
        ::close(notify[0]);
        const int delay = round % 2 == 0 ? shortDelayMicros(random) : longDelayMicros(random);
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_TRUE(KillAndReap(pid) && childSaving) << "the child ended before it was killed";

        LogCapture log;
        const KeyValueStore store = KeyValueStore::Open(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        const int generation = WholeGeneration(store);
        // Saves only ever move forward: a kill never brings back an older store.
        EXPECT_GE(generation, generationOnDisk);
        if (generation >= 0)
            generationOnDisk = generation;
        EXPECT_EQ(dir.List(), std::vector<std::string>{"store.json"});
    }
}

}  // namespace
