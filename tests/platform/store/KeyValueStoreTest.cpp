/*
 * Checks KeyValueStore against real files in temporary directories: values are set in memory,
 * written by Save() and read back through a second Open(). Put() and Read() choose the setter or
 * getter from the type a variant holds, so one table of entries serves ints, floats and strings.
 * Failure tests either plant a damaged or leftover file before Open(), or break the directory
 * between Open() and Save(), and then look at the files left behind as well as at the getters.
 * FileSizeLimit changes the limits of the whole process, so it must be gone before a later save is
 * expected to succeed.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "platform/core/Errors.h"
#include "testing/AllocationCounter.h"

namespace {

using platform::DataError;
using platform::KeyValueStore;
using store_test::Exists;
using store_test::LogCapture;
using store_test::ReadText;
using store_test::TempDir;
using store_test::TempFiles;
using store_test::WriteText;

using Value = std::variant<int, float, std::string>;

// The alternative held by value decides which typed setter and getter the entry is tested with.
struct Entry {
    std::string key;
    Value value;
};

// get_if gives null for the alternatives not held, so one of the three setters runs for an entry.
void Put(KeyValueStore& store, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value))
        store.SetInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.value))
        store.SetFloat(e.key, *f);
    if (const auto* s = std::get_if<std::string>(&e.value))
        store.SetString(e.key, *s);
}

// What each typed getter returns for the key, with defaults no stored value uses.
Value Read(const KeyValueStore& store, const std::string& key, const Value& like) {
    // Only the type of like matters here; its value is never compared, so a lost or retyped key
    // comes back as the default and fails the caller's comparison.
    if (std::holds_alternative<int>(like))
        return store.GetInt(key, -987654);
    if (std::holds_alternative<float>(like))
        return store.GetFloat(key, -987.5f);
    return store.GetString(key, "<default>");
}

// Values at the edges of each type and of JSON text: int and float limits, strings that look like
// numbers or JSON, characters that need escaping, an empty key and an empty string. Keys must stay
// unique, because the round trip compares the store's Count() with the size of this table.
const std::vector<Entry>& RoundTripEntries() {
    static const std::vector<Entry> entries = {
        {"zero", 0},
        {"negative", -42},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"CurrenLevelIndex", 17},
        {"empty string", std::string()},
        {"chinese", std::string("关卡")},
        {"digits as text", std::string("12")},
        {"negative digits as text", std::string("-7")},
        {"escapes", std::string("quote \" backslash \\ newline \n tab \t nul-free")},
        {"json as text", std::string(R"({"owned":[1,2,3],"hat":"crown"})")},
        {"long", std::string(5000, 'x')},
        {"关卡_3", std::string("key in chinese")},
        {"", std::string("empty key")},
        {"half", 0.5f},
        {"tenth", 0.1f},
        {"tiny negative", -1.0e-30f},
        {"float max", FLT_MAX},
        {"whole float", 3.0f},
    };
    return entries;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class KeyValueStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay declared after dir: members are initialised in declaration order and this one
    // calls dir.File().
    std::string path = dir.File("store.json");
};

TEST_F(KeyValueStoreTest, ValuesSurviveSaveAndReopenWithTheirTypes) {
    {
        KeyValueStore store = KeyValueStore::Open(path);
        for (const Entry& e : RoundTripEntries())
            Put(store, e);
        store.Save();
    }
    // Capturing starts after the save, so the final check covers what reopening and reading log.
    LogCapture log;
    const KeyValueStore reopened = KeyValueStore::Open(path);
    EXPECT_EQ(reopened.Count(), RoundTripEntries().size());
    for (const Entry& e : RoundTripEntries()) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(reopened.HasKey(e.key));
        // Comparing variants checks the held type along with the value: "12" read back as the int
        // 12 would fail.
        EXPECT_EQ(Read(reopened, e.key, e.value), e.value);
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The store's own writer gives the JSON library's dump(2) text byte for byte (the layout of
// every store written so far), whatever a buffer held before; and once the buffers have grown,
// a save allocates nothing, so the game can save in a frame of play (a coin reaching the
// counter) without touching the heap.
TEST_F(KeyValueStoreTest, SavedTextIsTheJsonLibrarysLayoutAndASecondSaveAllocatesNothing) {
    std::string controls;
    // Collects 0x01 to 0x1f, the control characters JSON requires to be escaped, apart from NUL.
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    std::vector<Entry> entries = RoundTripEntries();
    entries.push_back({"controls", controls + "\x7f"});
    // Keys go through escaping too, so this one holds a quote, a backslash and a control
    // character.
    entries.push_back({std::string("key \" with \\ \x01 escapes"), 5});
    entries.push_back({"emoji", std::string("\xf0\x9f\x90\x8d snake")});
    KeyValueStore store = KeyValueStore::Open(path);
    // Text already in the buffer shows that WriteJson() replaces the contents and does not append
    // to them.
    std::string buffer = "left over from before";
    store.WriteJson(buffer);
    EXPECT_EQ(buffer, "{}\n");
    nlohmann::json expected = nlohmann::json::object();
    for (const Entry& e : entries) {
        Put(store, e);
        // Assigning the held type keeps ints, floats and strings distinct in the library's value.
        // A float is widened to double there, so 0.1f is expected as 0.10000000149011612 and not
        // as 0.1.
        std::visit([&](const auto& v) { expected[e.key] = v; }, e.value);
        store.WriteJson(buffer);
        // The library's default object is sorted by key, so comparing after each insertion also
        // pins the order of keys, whatever order they were set in.
        ASSERT_EQ(buffer, expected.dump(2) + "\n") << "after adding " << e.key;
    }
    store.Save();
    EXPECT_EQ(ReadText(path), expected.dump(2) + "\n");

    // The game stores ints and strings only (a float goes through the library and allocates).
    for (const Entry& e : entries) {
        if (std::holds_alternative<float>(e.value))
            store.DeleteKey(e.key);
    }
    // Lets the buffers reach the size they need before anything is counted.
    store.Save();
    store.SetInt("zero", 1);  // an existing key: no new node in the map
    // Stays -1 unless the block below stores a count, so it cannot pass for zero allocations by
    // accident.
    long allocations = -1;
    {
        // The counter lives around the save alone; the assertions and the reopening below may
        // allocate freely.
        AllocationCounter counter;
        store.Save();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(KeyValueStore::Open(path).GetInt("zero"), 1);
}

// A value read with a getter of another type gives that getter's default, before and after
// a save: the string "12" is not the int 12, and the float 3.0 is not the int 3.
TEST_F(KeyValueStoreTest, GetterOfAnotherTypeGivesItsDefault) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetString("text", "12");
    store.SetInt("int", 12);
    store.SetFloat("float", 3.0f);
    store.Save();
    const KeyValueStore reopened = KeyValueStore::Open(path);
    // Same expectations for the live store and the one read from disk. The cast gives both
    // pointers one type, without which the element type of the braced list could not be deduced.
    for (const KeyValueStore* s : {static_cast<const KeyValueStore*>(&store), &reopened}) {
        EXPECT_EQ(s->GetInt("text", -1), -1);
        EXPECT_EQ(s->GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(s->GetString("int", "none"), "none");
        EXPECT_EQ(s->GetFloat("int", -1.0f), -1.0f);
        // A whole float is written as 3.0, and that fraction is what tells it from the int 3 after
        // reopening.
        EXPECT_EQ(s->GetInt("float", -1), -1);
        EXPECT_EQ(s->GetString("float", "none"), "none");
        EXPECT_EQ(s->GetString("text"), "12");
        EXPECT_EQ(s->GetInt("int"), 12);
        EXPECT_EQ(s->GetFloat("float"), 3.0f);
    }
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefaults) {
    const KeyValueStore store = KeyValueStore::Open(path);
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 250), 250);
    EXPECT_EQ(store.GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "player"), "player");
}

TEST_F(KeyValueStoreTest, SettingAKeyReplacesItsValueAndType) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetString("k", "text");
    store.SetInt("k", 5);
    store.Save();
    const KeyValueStore reopened = KeyValueStore::Open(path);
    // One entry, not two: a key has a single slot shared by all types, so the earlier string is
    // gone from the file as well.
    EXPECT_EQ(reopened.Count(), 1u);
    EXPECT_EQ(reopened.GetInt("k"), 5);
    EXPECT_EQ(reopened.GetString("k", "gone"), "gone");
}

TEST_F(KeyValueStoreTest, DeletionsArePersistedBySave) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetInt("c", 3);
    store.Save();

    EXPECT_TRUE(store.DeleteKey("b"));
    // The return value tells whether there was something to delete, hence false the second time.
    EXPECT_FALSE(store.DeleteKey("b"));
    EXPECT_FALSE(store.HasKey("b"));
    store.Save();
    KeyValueStore reopened = KeyValueStore::Open(path);
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("c"), 3);

    reopened.DeleteAll();
    EXPECT_EQ(reopened.Count(), 0u);
    reopened.Save();
    EXPECT_EQ(KeyValueStore::Open(path).Count(), 0u);
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileOnlyOnSave) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetInt("saved", 1);
    store.Save();
    store.SetInt("unsaved", 2);
    store.SetInt("saved", 10);
    // Open() reads the file, so this second store sees the 1 that was saved while the first
    // already holds 10 in memory.
    const KeyValueStore other = KeyValueStore::Open(path);
    EXPECT_FALSE(other.HasKey("unsaved"));
    EXPECT_EQ(other.GetInt("saved"), 1);
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    LogCapture log;
    const KeyValueStore store = KeyValueStore::Open(path);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());
    // Opening alone adds nothing to the directory listing; the store file appears with a save.
    EXPECT_TRUE(dir.List().empty());
}

TEST_F(KeyValueStoreTest, ValuesJsonCannotHoldAreRejectedAndLeaveTheStoreAsItWas) {
    KeyValueStore store = KeyValueStore::Open(path);
    store.SetInt("k", 1);
    // 0xC3 announces a two-byte character, but 0x28 is not a continuation byte.
    const std::string badUtf8 = "\xC3\x28";
    // Encodes U+D800, half of a UTF-16 pair, which UTF-8 does not allow.
    const std::string surrogate = "\xED\xA0\x80";
    // Two bytes spelling "/" (0x2F), which UTF-8 must write as one byte.
    const std::string overlong = "\xC0\xAF";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"string not UTF-8", [&] { store.SetString("k", badUtf8); }},
        {"string with a surrogate", [&] { store.SetString("k", surrogate); }},
        {"string with an overlong form", [&] { store.SetString("k", overlong); }},
        {"string cut inside a character", [&] { store.SetString("k", "\xE5\x85"); }},
        {"key not UTF-8", [&] { store.SetInt(badUtf8, 2); }},
        {"NaN", [&] { store.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); }},
        {"infinity", [&] { store.SetFloat("k", std::numeric_limits<float>::infinity()); }},
    };
    // The cases share one store, so each relies on the previous rejection having changed nothing.
    // A rejected key that was still inserted would raise the count to 2.
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(set(), std::invalid_argument);
        EXPECT_EQ(store.Count(), 1u);
        EXPECT_EQ(store.GetInt("k"), 1);
    }
    // The counterpart of the rejections: a valid character outside the 16-bit range is accepted.
    // The space after \x8D ends the hex escape, which would otherwise take in the digit 4.
    store.SetString("k", "\xF0\x9F\x90\x8D 4-byte character");
    store.Save();
    EXPECT_EQ(KeyValueStore::Open(path).GetString("k"), "\xF0\x9F\x90\x8D 4-byte character");
}

// The text of a valid store cut short, as a crash of a non-atomic writer would leave it.
std::string TruncatedStore() {
    KeyValueStore store;
    for (int i = 0; i < 20; ++i)
        store.SetInt(fmt::format("key{}", i), i);
    const std::string full = store.ToJson();
    // Half the text ends before the closing brace, so it cannot parse as a whole object.
    return full.substr(0, full.size() / 2);
}

struct CorruptCase {
    const char* name;
    std::string content;
    const char* fault;  // part of the logged reason
};

TEST_F(KeyValueStoreTest, UnreadableStoreIsKeptAsideAndTheGameStartsOnDefaults) {
    // Covers text that does not parse, a wrong top level, value types the store has no getter for,
    // numbers out of range and excessive nesting. In the last case the object is level 1 and its
    // first bracket sits at column 7, so the 64th bracket, at column 70, opens level 65 and is the
    // first beyond the limit of 64.
    const std::vector<CorruptCase> cases = {
        {"not JSON", "coins=12", "not valid JSON"},
        {"truncated", TruncatedStore(), "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"trailing garbage", "{\"a\": 1} x", "not valid JSON"},
        {"top level array", "[1, 2]", "top level is array"},
        {"top level string", "\"12\"", "top level is string"},
        {"boolean value", R"({"ok": 1, "IsVibroEnabled": true})", "key \"IsVibroEnabled\""},
        {"null value", R"({"coins": null})", "key \"coins\": null"},
        {"object value", R"({"shop": {"hat": 1}})", "key \"shop\": object"},
        {"array value", R"({"owned": [1, 2]})", "key \"owned\": array"},
        {"int too large", R"({"coins": 3000000000})", "does not fit an int"},
        {"int too small", R"({"coins": -3000000000})", "does not fit an int"},
        {"float too large", R"({"speed": 1e300})", "does not fit a float"},
        {"nested too deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 arrays and objects at line 1, column 70"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory per case, since the file kept aside stays there and the listing is counted.
        TempDir scratch;
        const std::string file = scratch.File("store.json");
        WriteText(file, c.content);

        LogCapture log;
        KeyValueStore store = KeyValueStore::Open(file);
        // Nothing is loaded in part: the boolean case also holds a valid "ok": 1, and the count is
        // still 0.
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(store.GetInt("coins", 7), 7);

        const std::vector<std::string> names = scratch.List();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(names[0].rfind("store.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(ReadText(scratch.File(names[0])), c.content);

        // A single line has to name the store, the reason and the file it was kept as, so that a
        // player's data can be found again.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(file), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.fault), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(names[0]), std::string::npos) << log.Lines()[0];

        // The fresh store saves normally next to the kept one.
        store.SetInt("coins", 3);
        store.Save();
        EXPECT_EQ(KeyValueStore::Open(file).GetInt("coins"), 3);
        EXPECT_EQ(scratch.List().size(), 2u);
    }
}

TEST_F(KeyValueStoreTest, EveryUnreadableStoreIsKeptEvenWithinOneSecond) {
    LogCapture log;
    WriteText(path, "first bad");
    (void)KeyValueStore::Open(path);
    // If both files were kept under one name, the second would replace the first and only one
    // content would be found below.
    WriteText(path, "second bad");
    (void)KeyValueStore::Open(path);

    std::vector<std::string> contents;
    for (const std::string& name : dir.List())
        contents.push_back(ReadText(dir.File(name)));
    // Sorted by content, so the check does not depend on the names given to the kept files or on
    // their listing order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad", "second bad"}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A process id that is not running: a child that has exited and been reaped.
pid_t GonePid() {
    const pid_t pid = ::fork();
    // _exit leaves at once, without running exit handlers or flushing output buffers copied from
    // the parent.
    if (pid == 0)
        ::_exit(0);
    // Until it is reaped, an exited child is a zombie and its process id still exists.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    // Temporary names carry the writer's process id after ".tmp-", which is how a leftover can be
    // told from a save in progress.
    const std::string gone = fmt::format("{}.tmp-{}-3", path, GonePid());
    // The parent of the test process plays the other game: it is alive and its id differs from
    // ours.
    const std::string running = fmt::format("{}.tmp-{}-7", path, ::getppid());
    struct Case {
        const char* name;
        bool storeExists;
        std::string tmp;
        std::string tmpContent;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"half-written temp next to a store", true, gone, "{\n  \"coins\": 99", true},
        {"complete temp next to a store", true, gone, "{\"coins\": 99}", true},
        {"temp without a store", false, gone, "{\"coins\": 99}", true},
        {"temp of the single name older saves used", true, path + ".tmp", "{\"coins\": 99}", true},
        // Another game on the same directory may be in the middle of that save.
        {"temp of a process still running", true, running, "{\"coins\": 99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so the store of the previous case must go first; remove()
        // accepts a missing file.
        std::filesystem::remove(path);
        if (c.storeExists)
            WriteText(path, "{\"coins\": 5}");
        WriteText(c.tmp, c.tmpContent);

        LogCapture log;
        const KeyValueStore store = KeyValueStore::Open(path);
        // The value is 5 from the store or the default -1, never the 99 of a temporary file, even
        // one that is complete: without the rename it does not count as saved.
        EXPECT_EQ(store.GetInt("coins", -1), c.storeExists ? 5 : -1);
        EXPECT_EQ(Exists(c.tmp), !c.removed);
        EXPECT_TRUE(log.Lines().empty());
        std::filesystem::remove(c.tmp);
    }
}

TEST_F(KeyValueStoreTest, StoreThatCannotBeReadAtAllIsAnError) {
    // A directory in the store's place exists but cannot be read as a file, which is neither a
    // missing store nor a corrupt one. Starting on defaults would hide that, so Open() must throw.
    std::filesystem::create_directory(path);
    try {
        (void)KeyValueStore::Open(path);
        FAIL() << "expected DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // The directory is not moved aside the way a corrupt file is.
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Lowers the largest file this process may write, as a full disk would stop it; the signal
// the kernel sends on the overflow is ignored so that write() reports EFBIG instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        // Ignored before the limit drops, because the default action of SIGXFSZ ends the process.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = _saved;
        // Only the soft limit is lowered; with the hard limit unchanged, the destructor can raise
        // it again without privileges.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order: the limit goes back up first, so the old signal handling never
    // meets the low limit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved{};
    // The handling std::signal() replaced, put back on destruction.
    void (*_oldHandler)(int) = nullptr;
};

// One way to make Save() fail. breakIt runs after Open() and after the old store, if wanted, has
// been saved; a null result means the damage lies in the directory itself and needs no object to
// keep it up.
struct SaveFailureCase {
    const char* name;
    const char* storeName;  // relative to the scratch directory
    // Makes the next save fail; returns the limit object when the failure lasts while it lives.
    std::function<std::unique_ptr<FileSizeLimit>(const TempDir&)> breakIt;
    bool oldStoreExists;
};

TEST_F(KeyValueStoreTest, FailedSaveThrowsAndLeavesTheOldStore) {
    const std::vector<SaveFailureCase> cases = {
        {"parent is a regular file", "blocker/store.json",
         [](const TempDir& d) {
             WriteText(d.File("blocker"), "a file");
             return nullptr;
         },
         false},
        {"store path is a directory", "store.json",
         [](const TempDir& d) {
             // Done after Open(), which would itself throw on a directory at this path.
             std::filesystem::create_directory(d.File("store.json"));
             return nullptr;
         },
         false},
        {"disk full", "store.json",
         [](const TempDir&) { return std::make_unique<FileSizeLimit>(256); }, true},
        {"directory not writable", "ro/store.json",
         [](const TempDir& d) {
             // Read and search rights remain, so the old store can still be opened, but no new
             // file can be created beside it.
             std::filesystem::permissions(d.File("ro"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
             return nullptr;
         },
         true},
    };
    for (const SaveFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "directory not writable" && ::geteuid() == 0) {
            continue;  // permissions do not bind root
        }
        TempDir scratch;
        // Made for all cases, because the permissions call after the save names it each time and
        // would throw if it were missing.
        std::filesystem::create_directory(scratch.File("ro"));
        const std::string file = scratch.File(c.storeName);
        KeyValueStore store = KeyValueStore::Open(file);
        if (c.oldStoreExists) {
            store.SetInt("coins", 1);
            store.Save();
        }
        // Makes the new text far larger than the 256 bytes of the disk-full case: 100 lines of at
        // least 23 bytes come to over 2300, while the old store with its one key fits easily.
        for (int i = 0; i < 100; ++i)
            store.SetString(fmt::format("key{}", i), "new value");
        store.SetInt("coins", 2);

        bool threw = false;
        {
            // Held in this inner block so that a size limit ends right after the failed save,
            // before the checks and the second save.
            auto limit = c.breakIt(scratch);
            try {
                store.Save();
            } catch (const DataError& e) {
                threw = true;
                EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            }
        }
        // Gives write access back, which the repeated save below needs in the read-only case.
        std::filesystem::permissions(scratch.File("ro"), std::filesystem::perms::owner_all);
        EXPECT_TRUE(threw);
        EXPECT_TRUE(TempFiles(file).empty());
        EXPECT_EQ(store.GetInt("coins"), 2);
        if (c.oldStoreExists) {
            const KeyValueStore old = KeyValueStore::Open(file);
            // None of the 100 new keys may have reached the old file.
            EXPECT_EQ(old.Count(), 1u);
            EXPECT_EQ(old.GetInt("coins"), 1);
            // Once the cause is gone the values kept in memory still get saved.
            store.Save();
            EXPECT_EQ(KeyValueStore::Open(file).GetInt("coins"), 2);
        }
    }
}

}  // namespace
