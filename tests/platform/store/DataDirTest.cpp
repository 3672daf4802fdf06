/*
 * Checks how the data directory is chosen, created and used for files. ResolvePath() is tested as
 * a plain function of the option and two environment values, so its table needs no real
 * environment. Open() reads the process's variables and touches the disk, so those tests point it
 * into a scratch directory through an option or an EnvOverride, which restores the old value when
 * it goes out of scope.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace {

using platform::DataDir;
using platform::DataError;
using store_test::ReadText;
using store_test::TempDir;
using store_test::WriteText;

namespace fs = std::filesystem;

struct ResolveCase {
    const char* name;
    const char* option;
    // Here and in home, null stands for an unset variable, as getenv reports it, and "" for one
    // that is set but empty.
    const char* xdg;
    const char* home;
    std::string expected;
};

// The option is used as the directory itself, while the two fallbacks get a subdirectory appended:
// "/xdg" becomes "/xdg/coilrun". A relative XDG value counts as unset, but a relative option is
// resolved against the working directory.
TEST(DataDirResolveTest, ChoosesOptionThenXdgThenHome) {
    const std::string cwd = fs::current_path().string();
    const std::vector<ResolveCase> cases = {
        {"option wins over both", "/saves/here", "/xdg", "/home/p", "/saves/here"},
        {"option trailing slash", "/saves/here/", nullptr, "/home/p", "/saves/here"},
        {"relative option is made absolute", "saves", nullptr, "/home/p", cwd + "/saves"},
        {"xdg wins over home", "", "/xdg", "/home/p", "/xdg/coilrun"},
        {"xdg trailing slash", "", "/xdg/", "/home/p", "/xdg/coilrun"},
        {"xdg unset", "", nullptr, "/home/p", "/home/p/.local/share/coilrun"},
        {"xdg empty", "", "", "/home/p", "/home/p/.local/share/coilrun"},
        {"xdg relative is ignored", "", "data", "/home/p", "/home/p/.local/share/coilrun"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataDir::ResolvePath(c.option, c.xdg, c.home), c.expected);
    }
}

TEST(DataDirResolveTest, NothingNamingADirectoryIsAnError) {
    // The cast gives both list elements the same type; a bare nullptr beside "" would leave the
    // list's type undeducible.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_THROW(DataDir::ResolvePath("", "relative", home), DataError);
        EXPECT_THROW(DataDir::ResolvePath("", nullptr, home), DataError);
    }
}

// Sets or unsets an environment variable for the test's lifetime and puts the old value back.
class EnvOverride {
public:
    // Keeps the name as a bare pointer, so it must outlive the object, as a string literal does.
    // The value need not, because setenv copies it.
    EnvOverride(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty optional means the variable did not exist, so it is removed again instead of being
    // left set to "".
    ~EnvOverride() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

class DataDirTest : public ::testing::Test {
protected:
    TempDir scratch;
};

TEST_F(DataDirTest, OpenCreatesTheDirectoryFromTheEnvironment) {
    struct Case {
        const char* name;
        bool setXdg;
        std::string expected;  // relative to the scratch directory
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", true, "xdg/deep/coilrun"},
        {"XDG_DATA_HOME unset", false, "home/.local/share/coilrun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xdg = scratch.File("xdg/deep");
        EnvOverride xdgVar("XDG_DATA_HOME", c.setXdg ? xdg.c_str() : nullptr);
        // HOME is redirected in both cases, so even the fallback lands in the scratch directory
        // and not in the user's real home.
        EnvOverride homeVar("HOME", scratch.File("home").c_str());

        const DataDir dir = DataDir::Open();
        EXPECT_EQ(dir.Path(), scratch.File(c.expected));
        EXPECT_TRUE(fs::is_directory(dir.Path()));
        EXPECT_EQ(dir.File("store.json"), scratch.File(c.expected) + "/store.json");
        // Opening again finds the directory already there.
        EXPECT_EQ(DataDir::Open().Path(), dir.Path());
    }
}

TEST_F(DataDirTest, OptionOverridesTheEnvironment) {
    EnvOverride xdgVar("XDG_DATA_HOME", scratch.File("xdg").c_str());
    const DataDir dir = DataDir::Open(scratch.File("chosen/by/option"));
    EXPECT_EQ(dir.Path(), scratch.File("chosen/by/option"));
    EXPECT_TRUE(fs::is_directory(dir.Path()));
    // Only the chosen directory may be created; the one the environment names must not appear as a
    // side effect.
    EXPECT_FALSE(fs::exists(scratch.File("xdg")));
}

TEST_F(DataDirTest, DirectoryThatCannotBeMadeIsAnErrorNamingIt) {
    WriteText(scratch.File("file"), "not a directory");
    // Two ways to fail: the path itself is a regular file, or one of its parents is.
    for (const std::string& path : {scratch.File("file"), scratch.File("file/below")}) {
        SCOPED_TRACE(path);
        try {
            (void)DataDir::Open(path);
            FAIL() << "expected DataError";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // The failed attempts must leave the file in the way untouched.
    EXPECT_EQ(ReadText(scratch.File("file")), "not a directory");
}

TEST_F(DataDirTest, EngineLogGoesToTheLogFileThere) {
    const DataDir dir = DataDir::Open(scratch.File("data"));
    ASSERT_TRUE(dir.OpenLogFile());
    platform::Log::Warning("log line for the data directory test");
    // The log is shared by the whole process. Closing it before reading makes sure the line has
    // reached the file, and stops later tests from logging there.
    platform::Log::CloseFile();
    const std::string text = ReadText(scratch.File("data/coilrun.log"));
    EXPECT_NE(text.find("log line for the data directory test"), std::string::npos) << text;
}

}  // namespace
