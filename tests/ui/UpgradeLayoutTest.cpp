// The upgrade offers laid out on phone and landscape screens: inside each offer its title,
// level badge and button lie within the offer and apart, and the price text fits its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpgradeMenu.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace game;

namespace {

struct UpgradeScreen {
    int width;
    int height;
};

// Each edge gets half a unit of slack, so rounding in the layout does not fail the test. With an
// outer rectangle from 0 to 100, an inner one from -0.5 to 100.5 still counts as inside, while one
// starting at -0.6 does not.
bool Inside(const platform::UIRect& inner, const platform::UIRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.Max().x <= outer.Max().x + 0.5f && inner.Max().y <= outer.Max().y + 0.5f;
}

// Separation along one axis is enough: two rectangles in the same column are apart when one ends
// above the other. Touching edges pass, and so does an overlap of up to half a unit.
bool Apart(const platform::UIRect& a, const platform::UIRect& b) {
    return a.Max().x <= b.min.x + 0.5f || b.Max().x <= a.min.x + 0.5f ||
           a.Max().y <= b.min.y + 0.5f || b.Max().y <= a.min.y + 0.5f;
}

class UpgradeLayout : public ::testing::TestWithParam<UpgradeScreen> {};

TEST_P(UpgradeLayout, EachOfferKeepsItsPartsInsideAndApart) {
    // Coins for the length offer only: it shows its coin button, income its video button.
    ui_tests::UpgradeMenu game("ui-upgrade-layout", ui_tests::Wallet{110, 0, 0},
                               "Levels/Test/HoleAhead", GetParam().width, GetParam().height);
    ASSERT_NE(game.menu, nullptr);
    // The rectangles below are read without running another frame, so the layout is brought up to
    // date first.
    game.app->ActiveScene()->Module<platform::UISystem>().UpdateLayout();
    struct Offer {
        const UIUpgradeView* view;
        std::string prefix;
    };
    for (const Offer& o : {Offer{game.Length(), "Length"}, Offer{game.InCome(), "InCome"}}) {
        SCOPED_TRACE(o.prefix);
        ASSERT_NE(o.view, nullptr);
        const platform::Node& root = o.view->GetNode();
        ASSERT_TRUE(root.ActiveInHierarchy());
        // A missing part is reported by its path and measured as a default rectangle, so the
        // remaining parts are still checked instead of the test stopping on a null node.
        auto rect = [&](const std::string& path) {
            const platform::Node* n = root.Find(path);
            EXPECT_NE(n, nullptr) << path;
            return n ? n->GetComponent<platform::RectTransform>()->ScreenRect()
                     : platform::UIRect{};
        };
        const platform::UIRect offer = root.GetComponent<platform::RectTransform>()->ScreenRect();
        // The coin and the video button share one place; the one shown is measured.
        const platform::Node* coins = root.Find(o.prefix + "CoinButton");
        ASSERT_NE(coins, nullptr);
        // The prefix completes the node name, giving LengthCoinButton for one offer and
        // InComeVideoButton for the other.
        const std::string button =
            o.prefix + (coins->ActiveInHierarchy() ? "CoinButton" : "VideoButton");
        const std::vector<std::string> parts = {"Title", "LevelBadge", button};
        for (const std::string& p : parts) {
            EXPECT_TRUE(root.Find(p)->ActiveInHierarchy()) << p << " is shown";
            EXPECT_TRUE(Inside(rect(p), offer)) << p << " leaves its offer";
        }
        // The marker is kept out of the list of parts, so it may overlap the title, badge or
        // button and only has to stay within the offer.
        EXPECT_TRUE(Inside(rect("Notification"), offer)) << "the marker leaves its offer";
        // Starting j after i compares each pair once and no part with itself: three parts give the
        // pairs 0-1, 0-2 and 1-2.
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(Apart(rect(parts[i]), rect(parts[j])))
                    << parts[i] << " covers " << parts[j];
        // The price and coin are children of the coin button. An offer showing its video button
        // has neither on view, so these checks are skipped for it.
        if (coins->ActiveInHierarchy()) {
            EXPECT_TRUE(Inside(rect(button + "/Price"), rect(button)));
            EXPECT_TRUE(Apart(rect(button + "/Coin"), rect(button + "/Price")))
                << "the coin stands beside the price";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UpgradeLayout,
                         ::testing::Values(UpgradeScreen{540, 960}, UpgradeScreen{1280, 720}),
                         [](const ::testing::TestParamInfo<UpgradeScreen>& info) {
                             // The size becomes the test's suffix, such as 540x960. GoogleTest
                             // accepts only letters, digits and underscores there, hence the plain
                             // x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
