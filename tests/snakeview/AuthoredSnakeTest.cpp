// The authored snake assets keep the contract the code relies on: the head prefab has its
// skin slot drawn on every head renderer, a hat mount, three effect anchors, a jaw that opens
// on "IsShouldOpenMouth" and bites shut, a death animation on "StartFail"; the hats mount;
// the sample scene lays a real body along its route.
#include <gtest/gtest.h>

#include <set>

#include "SnakeViewFixture.h"
#include "framework/configs/GameConfig.h"
#include "platform/assets/Assets.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "snake/body/SnakeHeadAnimationEvents.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"
#include "snake/body/SnakeViewPreview.h"

namespace snakeview_tests {
namespace {

using game::SnakeView;

// Loads the real assets through the same registration, material library and current scene that
// spawning a prefab relies on, and steps time by hand.
class AuthoredSnakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        // Frames passes zero to Advance, so the length of each frame comes from this fixed step
        // and the animation checks don't depend on the machine's speed.
        platform::Time::SetFixedStep(kStep);
        // Component types are registered before anything is loaded, since prefabs are built from
        // them.
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        platform::MaterialLibrary::SetCurrent(&materials);
        platform::Scene::SetCurrent(&scene);
        // The record is copied into the fixture, so the tests don't depend on how long the loaded
        // asset lives.
        config = assets.Load<game::GameConfig>("Configs/GameConfig")->SnakeConfig();
    }
    void TearDown() override {
        // The step and both current pointers are global. The pointers refer to members of this
        // fixture and would dangle in the next test if they stayed set.
        platform::Time::SetFixedStep(0.0f);
        platform::MaterialLibrary::SetCurrent(nullptr);
        platform::Scene::SetCurrent(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves first, so the scene's updates see the new step.
            platform::Time::Advance(0.0f);
            scene.Frame();
        }
    }
    platform::Node* Spawn(const char* path) { return scene.Instantiate(assets.LoadPrefab(path)); }
    // Local rotations and positions of every node under `root`, to see whether anything moved.
    static std::vector<glm::vec3> Pose(const platform::Node& root) {
        // Walks the tree with an explicit stack and stores two entries a node. The order depends
        // only on the hierarchy, so two poses of an unchanged tree can be compared element by
        // element.
        std::vector<glm::vec3> pose;
        std::vector<const platform::Node*> stack{&root};
        while (!stack.empty()) {
            const platform::Node* n = stack.back();
            stack.pop_back();
            pose.push_back(n->LocalEulerAngles());
            pose.push_back(n->LocalPosition());
            for (std::size_t i = 0; i < n->ChildCount(); ++i)
                stack.push_back(n->Child(i));
        }
        return pose;
    }

    // The order of these members matters: materials is built from assets, and the scene is
    // destroyed before both.
    platform::Assets assets{COILRUN_ASSET_DIR};
    platform::MaterialLibrary materials{assets};
    platform::Scene scene;
    game::SnakeConfig config;
};

TEST_F(AuthoredSnakeTest, TheHeadPrefabHasEverythingTheViewReaches) {
    platform::Node* snake = Spawn("Prefabs/Snake/SnakeView");
    SnakeView view(*snake, config, nullptr);
    view.Initialize();
    game::SnakeHead& head = view.Head();
    ASSERT_NE(head.HeadMountPoint, nullptr);
    EXPECT_TRUE(head.HeadMountPoint->IsChildOf(&view.HeadTransform()));
    // The set merges equal pointers, so a size of three proves the anchors distinct. A single null
    // would still count as one of the three, hence the separate check for it.
    std::set<platform::Node*> anchors{head.ForwardEffectRoot(), head.UpwardEffectRoot(),
                                      head.UpwardRightEffectRoot()};
    EXPECT_EQ(anchors.size(), 3u) << "three distinct effect anchors";
    EXPECT_EQ(anchors.count(nullptr), 0u);
    EXPECT_GT(head.UpwardEffectRoot()->Position().y, view.HeadTransform().Position().y);
    EXPECT_NE(head.GetAnimator(), nullptr);
    EXPECT_NE(head.AnimationEvents(), nullptr);

    ASSERT_FALSE(head.HeadRenderers.empty());
    auto skin = NamedMaterial("skin");
    view.SetHeadTexture(skin);
    for (platform::MeshRenderer* r : head.HeadRenderers) {
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(r->GetNode().Path());
        const platform::Mesh* mesh = r->Filter()->GetMesh();
        ASSERT_NE(mesh, nullptr);
        // Slot 0 holds the details and the skin has a slot of its own, so a head mesh needs at
        // least two submeshes. A material in a slot without indices would draw nothing.
        ASSERT_GE(mesh->submeshes.size(), 2u) << "the skin slot has geometry to draw";
        EXPECT_FALSE(mesh->Indices(game::SnakeHead::SKIN_MATERIAL_SLOT).empty());
        EXPECT_EQ(r->SharedMaterial(game::SnakeHead::SKIN_MATERIAL_SLOT), skin.get());
        EXPECT_NE(r->SharedMaterial(0), skin.get()) << "the details keep their material";
    }
}

TEST_F(AuthoredSnakeTest, TheJawOpensBitesShutAndTheHeadDies) {
    platform::Node* snake = Spawn("Prefabs/Snake/SnakeView");
    SnakeView view(*snake, config, nullptr);
    view.Initialize();
    platform::Animator& animator = *view.Head().GetAnimator();
    int bites = 0;
    view.Head().AnimationEvents()->OnBiteCompleted.Subscribe([&] { ++bites; });
    // Lets the animator settle into its first state, so that the pose taken below is the resting
    // one.
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    const auto rest = Pose(view.HeadTransform());

    view.OpenMouth();
    Frames(20);
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    // The state name alone would pass with an empty clip; comparing poses shows that the clip
    // really moves something.
    EXPECT_NE(Pose(view.HeadTransform()), rest) << "an open mouth looks different";

    view.CloseMouth();
    Frames(30);
    // Thirty frames cover the bite and the return to Idle, so a clip that looped or reported twice
    // would show up as a count above one.
    EXPECT_EQ(bites, 1) << "the bite clip reports its end once";
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    for (bool mouthOpen : {false, true}) {
        SCOPED_TRACE(mouthOpen ? "from an open mouth" : "from idle");
        // Each case gets a fresh snake, because the death is checked from a known starting state
        // and the one before has already ended in Fail.
        platform::Node* other = Spawn("Prefabs/Snake/SnakeView");
        SnakeView dying(*other, config, nullptr);
        dying.Initialize();
        if (mouthOpen)
            dying.OpenMouth();
        // Ten frames give the jaw time to start opening, so the second case fails from a mouth in
        // use and not from Idle.
        Frames(10);
        dying.StartFail();
        Frames(60);
        // Sixty frames after the call the animator must still be in Fail, so the state neither
        // gets missed nor falls back to another.
        EXPECT_EQ(dying.Head().GetAnimator()->CurrentStateName(), "Fail");
    }
}

TEST_F(AuthoredSnakeTest, EveryHatMountsAndReplacesTheLast) {
    platform::Node* snake = Spawn("Prefabs/Snake/SnakeView");
    SnakeView view(*snake, config, nullptr);
    view.Initialize();
    for (const char* path : {"Prefabs/Snake/Hats/TopHat", "Prefabs/Snake/Hats/Crown"}) {
        SCOPED_TRACE(path);
        platform::Node& hat = view.MountHat(assets.LoadPrefab(path));
        // The replaced hat leaves the hierarchy during a frame, so the child count is read only
        // after one has run.
        Frames(1);
        EXPECT_EQ(view.Hat(), &hat);
        EXPECT_EQ(view.Head().HeadMountPoint->ChildCount(), 1u);
        EXPECT_FALSE(hat.GetComponentsInChildren<platform::MeshRenderer>().empty());
    }
}

TEST_F(AuthoredSnakeTest, TheSampleLaysARealBodyAlongItsRouteOnTheRoad) {
    platform::Node* sample = Spawn("Prefabs/Samples/SnakeOnRoad");
    // Nothing here builds the body by hand; the preview component makes its model and view while
    // these frames run.
    Frames(3);
    auto* preview = sample->Find("Snake")->GetComponent<game::SnakeViewPreview>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->View(), nullptr);
    const std::size_t nodes = preview->Model()->Nodes().size();
    const int level = preview->Level;
    // The expected count uses the preview's own config and level. With 10 first nodes, 10 a level
    // and level 3, for instance, it would be 10 + 10 * 3 = 40.
    EXPECT_EQ(static_cast<int>(nodes),
              preview->Config.InitNodesCount() + preview->Config.LengthForOneLevel() * level);
    const platform::Mesh& body = *preview->View()->BodyMesh();
    // One vertex more than the config's number, because each ring repeats its first point at the
    // texture seam.
    EXPECT_EQ(body.positions.size(), nodes * (preview->Config.VerticesInNode() + 1));
    ASSERT_NE(preview->View()->Hat(), nullptr);
    EXPECT_EQ(preview->View()->Hat()->Name(), "TopHat");
    const platform::Bounds onScreen =
        sample->Find("Snake")->GetComponent<platform::MeshRenderer>()->WorldBounds();
    EXPECT_GT(onScreen.min.x, -3.0f) << "on the road";
    EXPECT_LT(onScreen.max.x, 3.0f);
    EXPECT_NEAR(onScreen.min.y, 0.0f, 0.05f) << "resting on it";
    // A body that bends covers less of z than its length along the curve, so a fifth is allowed
    // for: a length of 10 has to span more than 8.
    EXPECT_GT(onScreen.Size().z, 0.8f * preview->Model()->Length());
}

}  // namespace
}  // namespace snakeview_tests
