/*
 * Loads UI prefabs from JSON through the component registry and loader, and checks both a working
 * panel and the error for a bad field. The first test follows the whole path: parse, build, add to
 * the scene, run a frame, then read the layout and click the button. Component types have to be
 * registered before Build, since the JSON refers to them by type name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UITestScene.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Errors.h"
#include "platform/ui/IUIActionReceiver.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UIText.h"

namespace platform::test {
namespace {

// Stands in for a game menu: it accepts any action and records the latest one. kTypeName must
// match the "type" used in the JSON below.
class Menu : public ComponentT<Menu>, public IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "Menu";
    bool OnUIAction(std::string_view action) override {
        // Copied into a string, because a view need not stay valid after the call.
        last = std::string(action);
        return true;
    }
    std::string last;
};

using UIPrefab = UITestScene;

TEST_F(UIPrefab, AuthoredPanelLaysOutDrawsAndClicks) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    registry.Register<Menu>();
    // This prefab brings its own Canvas, separate from the fixture's. With MatchWidthOrHeight 0
    // the width alone sets the scale, 540 / 1080 = 0.5.
    const auto document = nlohmann::json::parse(R"({
      "name": "HUD",
      "components": [{"type": "Canvas", "SortOrder": 5, "MatchWidthOrHeight": 0}, {"type": "RectTransform"},
                     {"type": "Menu"}],
      "children": [{
        "name": "Play",
        "components": [
          {"type": "RectTransform", "AnchorMin": [0.5, 0], "AnchorMax": [0.5, 0], "Pivot": [0.5, 0],
           "AnchoredPosition": [0, 100], "SizeDelta": [400, 150]},
          {"type": "UIImage", "Color": [1, 0.5, 0, 1]},
          {"type": "UIButton", "OnClickActions": [{"Target": ".", "Method": "G_StartLevel"}]}
        ],
        "children": [{
          "name": "Label",
          "components": [
            {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
            {"type": "UIText", "Text": "关卡 3", "FontSize": 50, "Alignment": "MiddleCenter", "Outline": true}
          ]
        }]
      }]
    })");
    PrefabLoader loader(registry, nullptr);
    Node* hud = scene.Add(loader.Build(document, "Prefabs/UI/HUD.json"));
    Frame();

    auto* play = hud->Find("Play")->GetComponent<RectTransform>();
    UIRect r = play->ScreenRect();
    // The button is 400 units wide and centred, so its left edge is 100 pixels... left of 270; its
    // bottom edge sits 100 units, or 50 pixels, above the screen's.
    EXPECT_NEAR(r.min.x, 270.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(r.Max().y, 960.0f - 50.0f, 1e-3f);
    auto* label = hud->Find("Play/Label")->GetComponent<UIText>();
    EXPECT_EQ(label->Text(), "关卡 3");
    EXPECT_TRUE(label->Outline);
    EXPECT_FALSE(UI().DrawList().Empty());

    auto tap = UI().TapPoint("Play");
    ASSERT_TRUE(tap.has_value());
    // A click needs a press and a release. The label is stretched over the whole button, so the
    // press must reach the button despite the text on top.
    UI().HandlePointer({PointerPhase::Down, *tap, 0});
    UI().HandlePointer({PointerPhase::Up, *tap, 0});
    // The Menu sits on the prefab's root, not on the button, so the action with Target "." has to
    // find its way there.
    EXPECT_EQ(hud->GetComponent<Menu>()->last, "G_StartLevel");
}

TEST_F(UIPrefab, BadFieldNamesTheFileNodeAndField) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    const auto document = nlohmann::json::parse(R"({
      "name": "HUD",
      "children": [{"name": "Bar", "components": [{"type": "UIImage", "FillMethod": "Diagonal"}]}]
    })");
    PrefabLoader loader(registry, nullptr);
    // A try block rather than EXPECT_THROW, because the message is examined too. It must name
    // file, node and field for an author to find the mistake.
    try {
        loader.Build(document, "Prefabs/UI/HUD.json");
        FAIL() << "no error";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("HUD.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Bar"), std::string::npos) << what;
        EXPECT_NE(what.find("FillMethod"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace platform::test
