/*
 * Checks that asset paths cannot reach files outside the root, whether by their text or through
 * symlinks, and that links staying inside still work. The files outside really exist, so a refusal
 * can't be mistaken for a missing file. Blocking loads throw the refusal, while async loads carry
 * it in the handle.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "platform/core/Errors.h"

using namespace assettest;

namespace {

class AssetPathTest : public ::testing::Test {
protected:
    // Outside is the parent folder of the root, so "../Secret" would name a real file there. The
    // second copy, in Elsewhere, is reached through a linked directory.
    AssetPathTest() {
        scratch.Write("Configs/Inside", R"({"where": "inside"})");
        ScratchRoot::WriteFile(scratch.Outside() / "Secret.json", R"({"where": "outside"})");
        ScratchRoot::WriteFile(scratch.Outside() / "Elsewhere" / "Secret.json",
                               R"({"where": "outside"})");
    }
    ScratchRoot scratch;
};

// The message must start with the asset path prefix and contain the reason. An exception of
// another type is not caught here and fails the test.
void ExpectRefused(Assets& assets, const std::string& path, const std::string& why) {
    SCOPED_TRACE(path);
    try {
        assets.LoadJson(path);
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.rfind("asset path \"", 0), 0u) << message;
        EXPECT_NE(message.find(why), std::string::npos) << message;
    }
}

TEST_F(AssetPathTest, RefusesPathsThatLeaveTheRoot) {
    Assets assets(scratch.Root());
    struct Case {
        std::string path;
        std::string why;
    };
    // The rule is about the text, not the place it leads to: "Configs/.." would end at the root
    // itself and is refused all the same.
    const Case cases[] = {
        {"../Secret", "contains \"..\""},
        {"Configs/../../Secret", "contains \"..\""},
        {"Configs/..", "contains \"..\""},
        {"/etc/passwd", "is absolute"},
        {(scratch.Outside() / "Secret").string(), "is absolute"},
        {"Configs\\Inside", "backslash"},
        {std::string("Configs/Inside\0../../Secret", 26), "NUL"},
        {"", "empty path"},
    };
    for (const auto& c : cases)
        ExpectRefused(assets, c.path, c.why);
}

// These paths look harmless as text, so the links have to be resolved to see where they lead, both
// for a linked file and for a file below a linked directory.
TEST_F(AssetPathTest, RefusesSymlinksThatPointOutOfTheRoot) {
    std::filesystem::create_symlink(scratch.Outside() / "Secret.json",
                                    scratch.Root() / "Configs" / "Link.json");
    std::filesystem::create_symlink(scratch.Outside() / "Elsewhere", scratch.Root() / "Linked");
    Assets assets(scratch.Root());
    ExpectRefused(assets, "Configs/Link", "outside the asset root");
    ExpectRefused(assets, "Linked/Secret", "outside the asset root");
}

TEST_F(AssetPathTest, FollowsSymlinksThatStayInside) {
    std::filesystem::create_symlink(scratch.Root() / "Configs" / "Inside.json",
                                    scratch.Root() / "Alias.json");
    Assets assets(scratch.Root());
    EXPECT_EQ((*assets.LoadJson("Alias"))["where"], "inside");
    EXPECT_EQ((*assets.LoadJson("./Configs/Inside"))["where"], "inside");
}

// LoadAsync does not throw for a bad path; the fault shows in the handle once Update has run.
TEST_F(AssetPathTest, AsyncLoadReportsARefusedPathAsFailed) {
    Assets assets(scratch.Root());
    auto handle = assets.LoadAsync<nlohmann::json>("../Secret");
    assets.WaitForWorker();
    assets.Update();
    EXPECT_EQ(handle.Status(), AsyncStatus::Failed);
    EXPECT_NE(handle.Error().find("asset path \"../Secret\""), std::string::npos) << handle.Error();
}

}  // namespace
