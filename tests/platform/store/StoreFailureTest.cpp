// Saves that the file system refuses, made to fail through the store's file seam the way a full
// disk or a read-only directory fails them (these run where no such file system can be
// mounted, and as root, whom permissions do not stop), and two processes on one store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreFiles.h"
#include "testing/FaultyStoreFiles.h"

namespace {

using platform::DataError;
using platform::KeyValueStore;
using platform::StoreFiles;
using store_test::LogCapture;
using store_test::TempDir;
using store_test::TempFiles;
using testing_support::Fault;
using testing_support::FaultyFiles;

struct FaultCase {
    const char* name;
    Fault fault;
    const char* reason;  // in the error
};

TEST(StoreFailure, ARefusedSaveKeepsTheOldFileAndTheNewValuesUntilASaveSucceeds) {
    const FaultCase cases[] = {
        {"read-only directory", Fault::ReadOnlyOpen, "Read-only file system"},
        {"disk full while writing", Fault::DiskFullWrite, "No space left on device"},
        {"sync fails", Fault::SyncIo, "Input/output error"},
        {"rename refused", Fault::RenameDenied, "Permission denied"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("player.json");
        KeyValueStore store = KeyValueStore::Open(file);
        store.SetInt("Coins", 100);
        store.Save();
        const std::string before = store_test::ReadText(file);
        EXPECT_FALSE(store.HasUnsavedChanges());

        store.SetInt("Coins", 250);
        store.SetInt("CurrenLevelIndex", 4);
        {
            FaultyFiles files(c.fault);
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    store.Save();
                    ADD_FAILURE() << "the save went through";
                } catch (const DataError& e) {
                    const std::string message = e.what();
                    EXPECT_NE(message.find(file + ": cannot save"), std::string::npos) << message;
                    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
                }
            }
        }
        EXPECT_EQ(store_test::ReadText(file), before) << "the old store is untouched";
        EXPECT_TRUE(TempFiles(file).empty()) << "no temporary file is left behind";
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(store.GetInt("Coins"), 250) << "the values stay in memory";

        // The disk has room again: the same values reach it.
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());
        const KeyValueStore reread = KeyValueStore::Open(file);
        EXPECT_EQ(reread.GetInt("Coins"), 250);
        EXPECT_EQ(reread.GetInt("CurrenLevelIndex"), 4);
    }
}

TEST(StoreFailure, TwoProcessesOnOneStoreAreWarnedAndNeverShareATemporaryFile) {
    TempDir dir;
    const std::string file = dir.File("player.json");
    KeyValueStore first = KeyValueStore::Open(file);
    EXPECT_FALSE(first.IsSharedWithAnotherProcess());

    // A second process opens the same store, saves with a save of its own under way in the
    // directory (a temporary file that only this process could clean up) and reports back.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        char verdict = 'x';
        {
            LogCapture log;
            KeyValueStore second = KeyValueStore::Open(file);
            const bool warned = log.Lines().size() == 1 &&
                                log.Lines()[0].find("another running game") != std::string::npos &&
                                log.Lines()[0].find(file) != std::string::npos;
            second.SetInt("from", 2);
            bool saved = true;
            try {
                second.Save();
            } catch (...) {
                saved = false;
            }
            verdict = second.IsSharedWithAnotherProcess() && warned && saved ? 'y' : 'n';
        }
        (void)!::write(pipeFds[1], &verdict, 1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char verdict = 0;
    ASSERT_EQ(::read(pipeFds[0], &verdict, 1), 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(verdict, 'y') << "the second process is warned, knows it, and still saves";

    // Each save has a temporary name of its own: two in flight cannot write into one file.
    std::vector<std::string> names;
    struct Recorder final : StoreFiles {
        std::vector<std::string>* names;
        int Open(const char* path, int flags, mode_t mode) override {
            if (flags & O_CREAT)
                names->emplace_back(path);
            return StoreFiles::Open(path, flags, mode);
        }
    } recorder;
    recorder.names = &names;
    StoreFiles::SetForTests(&recorder);
    first.SetInt("from", 1);
    first.Save();
    first.Save();
    StoreFiles::SetForTests(nullptr);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    for (const std::string& n : names) {
        EXPECT_EQ(n.rfind(file + ".tmp-" + std::to_string(::getpid()) + "-", 0), 0u) << n;
    }
}

}  // namespace
