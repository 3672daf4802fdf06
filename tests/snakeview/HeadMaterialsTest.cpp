// Skins go into the skin slot of every head renderer and into the body renderer; enemies
// switch between their can-eat and cannot-eat looks; the plate takes the skin's counter colour.
#include <gtest/gtest.h>

#include "SnakeViewFixture.h"
#include "framework/configs/MiscConfigs.h"
#include "snake/body/ISnakeLevelPlane.h"
#include "snake/body/SnakeAppearance.h"
#include "snake/body/SnakeView.h"

namespace snakeview_tests {
namespace {

using game::SnakeView;
using platform::Material;

// Provides the body material and config only. Each test makes its own view, without calling
// Initialize, so materials must be switchable on a view that has just been constructed.
class HeadMaterialsTest : public SnakeViewTest {
protected:
    void SetUp() override {
        SnakeViewTest::SetUp();
        // Kept in a member so that a test can tell whether the body's slot was left alone.
        bodyMaterial = NamedMaterial("body");
        bodyRenderer->SetSharedMaterial(0, bodyMaterial);
    }
    std::shared_ptr<Material> bodyMaterial;
    game::SnakeConfig config = MakeConfig();
};

TEST_F(HeadMaterialsTest, HeadTextureReplacesOnlyTheSkinSlotOfEveryHeadRenderer) {
    SnakeView view(*snake, config, nullptr);
    auto gold = NamedMaterial("gold");
    view.SetHeadTexture(gold);
    for (platform::MeshRenderer* r : {skull, jaw}) {
        // Two slots before and after: slot 0 is the face and slot 1 the skin, and setting the skin
        // must not add a slot.
        ASSERT_EQ(r->MaterialCount(), 2u);
        EXPECT_EQ(r->SharedMaterial(0)->name, "face");
        EXPECT_EQ(r->SharedMaterial(1), gold.get());
    }
    EXPECT_EQ(bodyRenderer->SharedMaterial(0), bodyMaterial.get()) << "the body keeps its skin";
}

TEST_F(HeadMaterialsTest, SetMaterialTakesTheBodyMaterialFirst) {
    SnakeView view(*snake, config, nullptr);
    auto stripes = NamedMaterial("stripes");
    auto plain = NamedMaterial("plain");
    view.SetMaterial(stripes, plain);
    // Body and head get different materials, so swapped arguments would fail both this check and
    // the next.
    EXPECT_EQ(bodyRenderer->SharedMaterial(0), stripes.get());
    EXPECT_EQ(skull->SharedMaterial(1), plain.get());
    EXPECT_EQ(jaw->SharedMaterial(1), plain.get());
    EXPECT_EQ(skull->SharedMaterial(0)->name, "face");
}

// The enemy settings record as the appearance reads it.
struct EnemyLooks {
    // Four distinct materials, so a mix-up of head with tail or of the two looks can't pass
    // unnoticed. The record has no base class: SnakeAppearance takes it for its four accessors.
    std::shared_ptr<Material> canTail = NamedMaterial("can tail");
    std::shared_ptr<Material> cannotTail = NamedMaterial("cannot tail");
    std::shared_ptr<Material> canHead = NamedMaterial("can head");
    std::shared_ptr<Material> cannotHead = NamedMaterial("cannot head");
    std::shared_ptr<Material> CanEatTailMaterial() const { return canTail; }
    std::shared_ptr<Material> CannotEatTailMaterial() const { return cannotTail; }
    std::shared_ptr<Material> CanEatHeadMaterial() const { return canHead; }
    std::shared_ptr<Material> CannotEatHeadMaterial() const { return cannotHead; }
};

TEST_F(HeadMaterialsTest, AnEnemySwitchesBetweenItsEdibleAndTooBigLooks) {
    SnakeView view(*snake, config, nullptr);
    EnemyLooks looks;
    game::SnakeAppearance appearance(*snake, looks, view);
    struct Case {
        bool isTooBig;
        const Material* tail;
        const Material* head;
    };
    // The first look comes back at the end, so switching is checked both ways and a change that
    // works only once would fail.
    const Case cases[] = {
        {true, looks.cannotTail.get(), looks.cannotHead.get()},
        {false, looks.canTail.get(), looks.canHead.get()},
        {true, looks.cannotTail.get(), looks.cannotHead.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isTooBig ? "too big" : "edible");
        appearance.Refresh(c.isTooBig);
        EXPECT_EQ(bodyRenderer->SharedMaterial(0), c.tail);
        EXPECT_EQ(skull->SharedMaterial(1), c.head);
        EXPECT_EQ(jaw->SharedMaterial(1), c.head);
        // Neither look may reach the face slot.
        EXPECT_EQ(skull->SharedMaterial(0)->name, "face");
    }
}

class ColourPlate : public platform::ComponentT<ColourPlate>, public game::ISnakeLevelPlane {
public:
    static constexpr const char* kTypeName = "ColourPlate";
    void RefreshSnakeLevel(bool, int) override {}
    void RefreshSnakePlaneOffset(float) override {}
    void RefreshSnakePlaneScale(float) override {}
    platform::Node& PlaneNode() override { return GetNode(); }
    void SetBackgroundColor(const glm::vec4& color) override { background = color; }
    glm::vec4 background{0.0f};
};

TEST_F(HeadMaterialsTest, ThePlateTakesTheCounterColourOfTheSkin) {
    platform::Node* holder = scene.CreateNode("Ui", snake);
    // The plate sits two levels below the snake, under a holder, so a search of direct children
    // alone would miss it.
    auto* plate = scene.CreateNode("Plate", holder)->AddComponent<ColourPlate>();
    game::CounterNProgressBarConfig table;
    // Two entries with different colours, so picking the wrong one shows up in the result.
    table.CounterNProgressBarDatas.resize(2);
    table.CounterNProgressBarDatas[0].Key = "Default";
    table.CounterNProgressBarDatas[0].CounterColor = {1, 1, 1, 1};
    table.CounterNProgressBarDatas[1].Key = "Gold";
    table.CounterNProgressBarDatas[1].CounterColor = {1, 0.8f, 0.1f, 1};

    // The table is handed over by address and is declared before the view, so it outlives it.
    SnakeView view(*snake, config, &table);
    ASSERT_EQ(view.LevelPlane(), plate) << "found among the root's children";
    struct Case {
        const char* skin;
        glm::vec4 expected;
    };
    // The order carries the meaning: the unknown skin comes after Gold and must keep Gold's
    // colour, where a fallback to the Default entry would give white. Default last shows that a
    // failed lookup doesn't stop later ones.
    const Case cases[] = {
        {"Gold", {1, 0.8f, 0.1f, 1}},
        {"NoSuchSkin", {1, 0.8f, 0.1f, 1}},  // an unknown skin leaves the colour alone
        {"Default", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        view.RefreshCounterColor(c.skin);
        EXPECT_EQ(plate->background, c.expected);
    }

    SnakeView withoutTable(*snake, config, nullptr);
    // Cleared to a colour that no entry has, so a write of any kind would be seen.
    plate->background = glm::vec4(0.0f);
    // Gold has an entry in the table above, but this view was given none, so the call must do
    // nothing and not fail on the null.
    withoutTable.RefreshCounterColor("Gold");
    EXPECT_EQ(plate->background, glm::vec4(0.0f));
}

}  // namespace
}  // namespace snakeview_tests
