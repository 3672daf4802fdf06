// The commit listener, through which a platform whose files live in memory until flushed (the
// browser's IndexedDB) persists each save: it must hear of every save that replaced the store,
// only once the new file is whole, and never of a save that failed or had no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/store/KeyValueStore.h"
#include "testing/FaultyStoreFiles.h"

namespace {

using platform::DataError;
using platform::KeyValueStore;
using store_test::TempDir;
using testing_support::Fault;
using testing_support::FaultyFiles;

// What the listener saw: the path it was given and the store file's content at that moment.
std::vector<std::pair<std::string, std::string>> g_commits;

void Record(const std::string& path) {
    g_commits.emplace_back(path, store_test::ReadText(path));
}

class CommitListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_commits.clear();
        KeyValueStore::SetCommitListener(&Record);
    }
    void TearDown() override { KeyValueStore::SetCommitListener(nullptr); }

    TempDir dir;
    std::string path = dir.File("player.json");
};

TEST_F(CommitListenerTest, HearsEverySaveOnceTheNewStoreIsInPlace) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetInt("Coins", 50);
    store.Save();
    store.SetInt("Coins", 120);
    store.SetInt("CurrenLevelIndex", 1);
    store.Save();

    ASSERT_EQ(g_commits.size(), 2u);
    for (const auto& commit : g_commits)
        EXPECT_EQ(commit.first, path);
    EXPECT_NE(g_commits[0].second.find("\"Coins\": 50"), std::string::npos);
    EXPECT_EQ(g_commits[1].second, store.ToJson());
    // Nothing but the store itself is left for the flush to carry: no temporary file.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"player.json"});
}

TEST_F(CommitListenerTest, IsNotCalledForAFailedSaveOrAStoreWithoutFile) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetInt("Coins", 50);
    const Fault faults[] = {Fault::ReadOnlyOpen, Fault::DiskFullWrite, Fault::SyncIo,
                            Fault::RenameDenied};
    for (Fault fault : faults) {
        FaultyFiles files(fault);
        EXPECT_THROW(store.Save(), DataError);
    }
    KeyValueStore memoryOnly;
    memoryOnly.SetInt("Coins", 5);
    memoryOnly.Save();
    EXPECT_TRUE(g_commits.empty());
}

}  // namespace
