// One hat at a time on the head's mount point, copied from its template.
#include <gtest/gtest.h>

#include "SnakeViewFixture.h"
#include "platform/core/Errors.h"
#include "snake/body/SnakeView.h"

namespace snakeview_tests {
namespace {

using game::SnakeView;

// Gives each test an initialised view and two hat templates that belong to no scene, and watches
// the head's mount point directly.
class HatMountTest : public SnakeViewTest {
protected:
    void SetUp() override {
        SnakeViewTest::SetUp();
        view = std::make_unique<SnakeView>(*snake, config, nullptr);
        view->Initialize();
        for (const char* name : {"TopHat", "Crown"}) {
            auto hat = platform::Node::Create(name);
            // The child lets the tests see that a mounted hat is a copy of the whole tree and not
            // just of its top node.
            hat->AddChild(std::string(name) + "Brim");
            templates.push_back(std::move(hat));
        }
        mount = headComponent->HeadMountPoint;
    }

    // Children of the mount that are not on their way out.
    int LiveHats() const {
        // A destroyed hat stays among the children until the next frame, so ChildCount alone would
        // count the old and the new one.
        int n = 0;
        for (std::size_t i = 0; i < mount->ChildCount(); ++i)
            n += mount->Child(i)->IsDestroyed() ? 0 : 1;
        return n;
    }

    game::SnakeConfig config = MakeConfig();
    std::unique_ptr<SnakeView> view;
    std::vector<std::unique_ptr<platform::Node>> templates;
    platform::Node* mount = nullptr;
};

TEST_F(HatMountTest, MountingTwiceLeavesExactlyTheSecondHat) {
    struct Case {
        const char* what;
        int first, second;
    };
    // The second case mounts template 1 twice, so the view must make a new copy even for an
    // unchanged hat. It also starts with the hat of the first case still on.
    for (const Case& c : {Case{"two hats", 0, 1}, Case{"the same hat again", 1, 1}}) {
        SCOPED_TRACE(c.what);
        platform::Node& first = view->MountHat(*templates[c.first]);
        platform::Node& second = view->MountHat(*templates[c.second]);
        // The first hat is looked at before the next frame runs; after that its node is gone and
        // the reference must not be used.
        EXPECT_TRUE(first.IsDestroyed()) << "the first hat goes";
        EXPECT_EQ(LiveHats(), 1);
        EXPECT_EQ(view->Hat(), &second);
        Frames(1);
        ASSERT_EQ(mount->ChildCount(), 1u) << "nothing of the first hat is left";
        platform::Node* worn = mount->Child(0);
        EXPECT_EQ(worn, &second);
        EXPECT_EQ(worn->Name(), templates[c.second]->Name());
        ASSERT_EQ(worn->ChildCount(), 1u);
        EXPECT_EQ(worn->Child(0)->Name(), templates[c.second]->Child(0)->Name());
        EXPECT_EQ(worn->Position(), mount->Position()) << "sits on the mount point";
    }
    for (const auto& t : templates) {
        // Having no parent and no scene shows that the template was copied, not moved onto the
        // head.
        EXPECT_EQ(t->Parent(), nullptr) << "templates stay where they were";
        EXPECT_EQ(t->GetScene(), nullptr);
    }
}

TEST_F(HatMountTest, RemoveHatTakesEveryHatOff) {
    view->MountHat(*templates[0]);
    view->RemoveHat();
    // Hat is null at once, while the node itself leaves the mount only with the next frame.
    EXPECT_EQ(view->Hat(), nullptr);
    EXPECT_EQ(LiveHats(), 0);
    Frames(1);
    EXPECT_EQ(mount->ChildCount(), 0u);
    view->RemoveHat();  // nothing on: nothing happens
    EXPECT_EQ(mount->ChildCount(), 0u);
}

TEST_F(HatMountTest, AHeadWithoutAMountPointSaysSo) {
    // Cleared after the view was initialised, so the missing mount is met by MountHat itself.
    headComponent->HeadMountPoint = nullptr;
    try {
        view->MountHat(*templates[0]);
        // Reached only if nothing was thrown. An error of another type isn't caught here and fails
        // the test as well.
        FAIL() << "expected NullReferenceError";
    } catch (const platform::NullReferenceError& e) {
        // The message must name the head's path in the hierarchy, so that the broken object can be
        // found.
        EXPECT_NE(std::string(e.what()).find("Level/Snake/Head"), std::string::npos) << e.what();
    }
    // The failed call must not leave a half-mounted hat behind as the current one.
    EXPECT_EQ(view->Hat(), nullptr);
}

}  // namespace
}  // namespace snakeview_tests
