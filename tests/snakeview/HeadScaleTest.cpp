// The head's scale follows the level: clamped to the configured range, set at once when
// forced, otherwise animated and queued so that changes play one after another.
#include <gtest/gtest.h>

#include <vector>

#include "SnakeViewFixture.h"
#include "platform/core/Curve.h"
#include "platform/core/Tween.h"
#include "snake/body/SnakeView.h"

namespace snakeview_tests {
namespace {

using game::SnakeView;

struct Checkpoint {
    int frame;
    float scale;
};

class HeadScaleTest : public SnakeViewTest {
protected:
    void SetUp() override {
        SnakeViewTest::SetUp();
        view = std::make_unique<SnakeView>(*snake, config, nullptr);
        view->Initialize();
        view->SetHeadScale(0.0f, true);  // 1: the first level's scale
    }
    float Scale() const { return head->LocalScale().x; }
    // Plays on from frame `from`, checking the scale at each checkpoint on the way.
    void ExpectTimeline(int from, const std::vector<Checkpoint>& points) {
        for (const Checkpoint& p : points) {
            Frames(p.frame - from);
            from = p.frame;
            EXPECT_NEAR(Scale(), p.scale, 1e-3f) << "at frame " << p.frame;
        }
    }

    game::SnakeConfig config = MakeConfig();
    std::unique_ptr<SnakeView> view;
};

TEST_F(HeadScaleTest, ScaleIsTheFirstLevelsPlusTheChangeClampedToTheRange) {
    struct Case {
        float newScale;
        bool force;
        float expected;
    };
    const Case cases[] = {
        {0.5f, true, 1.5f},   {0.5f, false, 1.5f}, {-5.0f, true, 0.0f},
        {-5.0f, false, 0.0f}, {3.0f, true, 2.0f},  {3.0f, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "newScale " << c.newScale << " force " << c.force);
        view->SetHeadScale(c.newScale, c.force);
        Frames(40);
        EXPECT_NEAR(Scale(), c.expected, 1e-5f);
        EXPECT_EQ(head->LocalScale(), glm::vec3(Scale())) << "scaled alike on all axes";
    }
}

TEST_F(HeadScaleTest, TwoChangesInARowPlayOneAfterTheOtherEachForTheFullDuration) {
    view->SetHeadScale(0.4f, false);  // to 1.4 over 0.5 s (30 frames)
    view->SetHeadScale(0.8f, false);  // then to 1.8 over the next 30
    ExpectTimeline(0, {{15, 1.2f}, {30, 1.4f}, {45, 1.6f}, {60, 1.8f}, {90, 1.8f}});
    EXPECT_FALSE(view->IsHeadScaleAnimating());
}

TEST_F(HeadScaleTest, AChangeAskedForMidwayWaitsForTheRestOfTheRunningOne) {
    view->SetHeadScale(0.4f, false);
    Frames(10);
    view->SetHeadScale(0.8f, false);
    ExpectTimeline(10, {{20, 1.0f + 0.4f * 20 / 30}, {30, 1.4f}, {45, 1.6f}, {60, 1.8f}});
}

TEST_F(HeadScaleTest, AChangeAfterTheQueueHasFinishedStartsAtOnce) {
    view->SetHeadScale(0.4f, false);
    Frames(40);
    ASSERT_FALSE(view->IsHeadScaleAnimating());
    view->SetHeadScale(0.8f, false);
    ExpectTimeline(40, {{55, 1.6f}, {70, 1.8f}});
}

TEST_F(HeadScaleTest, AForcedChangeSetsTheScaleAtOnceAndTheRunningTweenCarriesOn) {
    view->SetHeadScale(0.4f, false);
    Frames(15);
    view->SetHeadScale(-0.5f, true);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    Frames(1);
    // The tween keeps its own start (1) and end (1.4): at 16 of 30 frames it is back on them.
    EXPECT_NEAR(Scale(), 1.0f + 0.4f * 16 / 30, 1e-3f);
    Frames(20);
    EXPECT_NEAR(Scale(), 1.4f, 1e-5f);
}

TEST_F(HeadScaleTest, TheAnimationFollowsTheConfiguredCurve) {
    // Slow start: halfway through the time it has covered a quarter of the way.
    config = MakeConfig({{"_headScaleCurve", {{"keys", {{0, 0, 0, 0}, {1, 1, 2, 2}}}}}});
    view = std::make_unique<SnakeView>(*snake, config, nullptr);
    view->Initialize();
    view->SetHeadScale(0.0f, true);
    view->SetHeadScale(0.4f, false);
    Frames(15);
    EXPECT_NEAR(Scale(), 1.0f + 0.4f * config.HeadScaleCurve().Evaluate(0.5f), 1e-3f);
    EXPECT_NEAR(config.HeadScaleCurve().Evaluate(0.5f), 0.25f, 1e-3f) << "the curve under test";
}

TEST_F(HeadScaleTest, DisposeStopsTheRunningAndTheQueuedAnimations) {
    view->SetHeadScale(0.4f, false);
    view->SetHeadScale(0.8f, false);
    Frames(15);
    const float atDispose = Scale();
    view->Dispose();
    Frames(60);
    EXPECT_FLOAT_EQ(Scale(), atDispose);
    EXPECT_FALSE(view->IsHeadScaleAnimating());
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace snakeview_tests
