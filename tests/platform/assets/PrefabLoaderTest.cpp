/*
 * Loads prefab files into node trees and checks the nodes, the components and above all where
 * references point. The store keeps one template per path; scene instances and nested "prefab"
 * nodes are copies of it, and pointer comparisons show that a copy refers into itself while the
 * template stays as loaded. A written tree is read back through a second store. The last tests
 * load prefabs that include themselves or hold a mistake and compare the error text. Component
 * types must be registered with an Assets before it loads prefabs that use them.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "platform/assets/PrefabWriter.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Scene.h"

using namespace assettest;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees templates another has loaded. The
// assets member is initialised before the constructor body, so it is ready for the registration.
class PrefabTest : public ::testing::Test {
protected:
    PrefabTest() { RegisterTestComponents(assets); }
    Assets assets{DataDir()};
};

TEST_F(PrefabTest, BuildsTheNodeTreeWithTransformsLayersAndComponents) {
    const Node& snake = assets.LoadPrefab("Prefabs/Game/Snake");
    EXPECT_EQ(snake.Name(), "Snake");
    EXPECT_EQ(snake.Layer(), static_cast<int>(LayerType::Snake));
    EXPECT_EQ(snake.LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    // A template belongs to the store and to no scene.
    EXPECT_EQ(snake.GetScene(), nullptr);
    Node* head = snake.Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(std::abs(glm::dot(head->LocalRotation(), EulerDegrees(glm::vec3(0, 90, 0)))), 1.0f,
                1e-6f);
    Node* jaw = snake.Find("Head/Jaw");
    ASSERT_NE(jaw, nullptr);
    EXPECT_FALSE(jaw->ActiveSelf());
    Node* apple = snake.Find("Head/Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->Layer(), 11);

    auto* mouth = snake.GetComponent<Mouth>();
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->colour, glm::vec4(0, 1, 0, 1));
    // The reference must lead to the Food on the node, not to the node. Mouth sits on the root and
    // points down into the tree, so those nodes must exist before its references are resolved.
    EXPECT_EQ(mouth->favourite, apple->GetComponent<Food>());
    // The list keeps its order and may include the root itself. The cast is needed because
    // LoadPrefab returns a const tree while the field holds plain Node pointers.
    EXPECT_EQ(mouth->teeth, (std::vector<Node*>{jaw, head, const_cast<Node*>(&snake)}));
    EXPECT_EQ(apple->GetComponent<Food>()->target, jaw);
    // Cached and owned by the store.
    EXPECT_EQ(&assets.LoadPrefab("Prefabs/Game/Snake"), &snake);
}

// A reference left pointing at the template would still show the right names and values, so the
// pointers themselves are compared with what Find returns inside the same copy.
TEST_F(PrefabTest, EachInstanceReferencesItsOwnCopy) {
    const Node& prefab = assets.LoadPrefab("Prefabs/Game/Snake");
    Scene scene;
    Node* first = scene.Instantiate(prefab);
    Node* second = scene.Instantiate(prefab);
    for (Node* copy : {first, second}) {
        auto* mouth = copy->GetComponent<Mouth>();
        ASSERT_NE(mouth, nullptr);
        EXPECT_EQ(mouth->favourite, copy->Find("Head/Apple")->GetComponent<Food>());
        EXPECT_EQ(mouth->teeth,
                  (std::vector<Node*>{copy->Find("Head/Jaw"), copy->Find("Head"), copy}));
        EXPECT_EQ(copy->Find("Head/Apple")->GetComponent<Food>()->target, copy->Find("Head/Jaw"));
    }
    EXPECT_NE(first->GetComponent<Mouth>()->favourite, second->GetComponent<Mouth>()->favourite);
    // The template keeps pointing into itself.
    EXPECT_EQ(prefab.GetComponent<Mouth>()->favourite,
              prefab.Find("Head/Apple")->GetComponent<Food>());
}

TEST_F(PrefabTest, NestedInstancesTakeTheirOverrides) {
    const Node& level = assets.LoadPrefab("Levels/Level1");
    Node* food3 = level.Find("Road/Food3");
    Node* food4 = level.Find("Road/Food4");
    // An instance without a name of its own goes by the name of its prefab's root, as the error
    // path "Level/Food" further down also shows.
    Node* unnamed = level.Find("Road/Food");
    ASSERT_NE(food3, nullptr);
    ASSERT_NE(food4, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(food3->LocalPosition(), glm::vec3(0, 0, 12));
    EXPECT_EQ(food3->Layer(), static_cast<int>(LayerType::Food));

    auto* f3 = food3->GetComponent<Food>();
    // Food4's target is Sparkle, a node inside Food3, so an override's reference has to be looked
    // up in the whole level and not within Food4's own subtree.
    auto* f4 = food4->GetComponent<Food>();
    EXPECT_EQ(f3->value, 3);
    EXPECT_EQ(f3->speed, Speed::Ludicrous);
    EXPECT_EQ(f4->value, 1);
    // The template's own reference follows the copy...
    EXPECT_EQ(f3->target, food3->Find("Glow"));
    // ...and an override's reference is relative to the file that writes it.
    EXPECT_EQ(f4->target, level.Find("Road/Food3/Sparkle"));
    EXPECT_FALSE(food3->Find("Glow")->ActiveSelf());
    EXPECT_EQ(food3->Find("Glow")->LocalScale(), glm::vec3(1, 2, 1));
    EXPECT_TRUE(food4->Find("Glow")->ActiveSelf());

    // Overrides changed the copies only.
    const Node& food = assets.LoadPrefab("Prefabs/Game/Food");
    EXPECT_EQ(food.GetComponent<Food>()->value, 1);
    EXPECT_TRUE(food.Find("Glow")->ActiveSelf());
    // The template still has Glow as its one child, so Sparkle, found under Food3 above, went to
    // the instance and not to the template.
    EXPECT_EQ(food.ChildCount(), 1u);
}

TEST_F(PrefabTest, WrittenTreeReadsBackTheSame) {
    const Node& snake = assets.LoadPrefab("Prefabs/Game/Snake");
    nlohmann::json written = PrefabWriter::Write(snake);
    ScratchRoot scratch;
    scratch.Write("Prefabs/Copy", written.dump(2));
    // A second store on another root cannot answer from the first one's cache, so the copy does
    // come from the written text. Registration is per store and has to be repeated.
    Assets other(scratch.Root());
    RegisterTestComponents(other);
    const Node& copy = other.LoadPrefab("Prefabs/Copy");
    EXPECT_EQ(PrefabWriter::Write(copy).dump(), written.dump());
    // References are text in the written form, so equal dumps do not show that the pointers land
    // in the new tree; this does.
    EXPECT_EQ(copy.GetComponent<Mouth>()->favourite, copy.Find("Head/Apple")->GetComponent<Food>());
}

// The error names the file that closes the loop, not the one asked for: loading A leads to B, and
// B's node ToA asks for A again, so the message starts with B.json and the node path with B's
// root. The chain then runs from the first prefab to the repeated one; a prefab that names itself
// gives the shortest, Self -> Self.
TEST_F(PrefabTest, DetectsAPrefabThatIncludesItself) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Prefabs/Loop/A",
         R"(Prefabs/Loop/B.json: node "B/Deeper/ToA": prefab "Prefabs/Loop/A" includes itself: )"
         R"(Prefabs/Loop/A -> Prefabs/Loop/B -> Prefabs/Loop/A)"},
        {"Prefabs/Loop/Self",
         R"(Prefabs/Loop/Self.json: node "Self/Node": prefab "Prefabs/Loop/Self" includes itself: )"
         R"(Prefabs/Loop/Self -> Prefabs/Loop/Self)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            assets.LoadPrefab(c.path);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

struct BadPrefab {
    const char* name;
    const char* json;
    const char* message;
};

// Node paths start at the root of the file being read, and a nested instance appears under its own
// name, "Level/F2", or else its prefab's, "Level/Food". A reference may add a type after a colon:
// ".:Mouth" finds a Mouth on the root, but favourite takes a Food. Parse errors come before there
// are nodes, so they name none: in {"name": "Level",} the comma is column 17 and the stray brace
// 18.
TEST(PrefabErrors, NameFileNodeComponentAndField) {
    const BadPrefab cases[] = {
        {"wrong field type",
         R"({"name": "Level", "children": [{"name": "Road", "children": [
              {"name": "Food3", "components": [{"type": "Food", "value": "two"}]}]}]})",
         R"(Levels/Bad.json: node "Level/Road/Food3": component Food: field "value": expected a number, got a string)"},
        {"unknown field", R"({"name": "Level", "components": [{"type": "Food", "valeu": 2}]})",
         R"(Levels/Bad.json: node "Level": component Food: field "valeu": unknown field (known: "value", "target", "speed"))"},
        {"unknown component type",
         R"({"name": "Level", "children": [{"name": "Gate", "components": [{"type": "Gaet"}]}]})",
         R"(Levels/Bad.json: node "Level/Gate": unknown component type "Gaet")"},
        {"component without a type", R"({"name": "Level", "components": [{"value": 2}]})",
         R"(Levels/Bad.json: node "Level": field "components[0]": a component needs "type", its type name)"},
        {"unknown node key",
         R"({"name": "Level", "children": [{"name": "Road", "postion": [0, 0, 0]}]})",
         R"(Levels/Bad.json: node "Level/Road": unknown key "postion")"},
        {"wrong transform type",
         R"({"name": "Level", "children": [{"name": "Road", "position": [0, 0]}]})",
         R"(Levels/Bad.json: node "Level/Road": field "position": expected an array of 3 numbers, got an array of 2)"},
        {"unknown layer", R"({"name": "Level", "layer": "Grund"})",
         R"(Levels/Bad.json: node "Level": field "layer": no layer named "Grund")"},
        {"reference to a missing node",
         R"({"name": "Level", "components": [{"type": "Food", "target": "Road/Nowhere"}], "children": [{"name": "Road"}]})",
         R"(Levels/Bad.json: node "Level": component Food: field "target": no node "Road/Nowhere" in the prefab)"},
        {"reference to a node without a fitting component",
         R"({"name": "Level", "components": [{"type": "Mouth", "favourite": "Road"}], "children": [{"name": "Road"}]})",
         R"(Levels/Bad.json: node "Level": component Mouth: field "favourite": node "Road" has no component of the field's type)"},
        {"reference naming a type that does not fit",
         R"({"name": "Level", "components": [{"type": "Mouth", "favourite": ".:Mouth"}]})",
         R"(Levels/Bad.json: node "Level": component Mouth: field "favourite": node "." has no component Mouth of the field's type)"},
        {"reference element in an array",
         R"({"name": "Level", "components": [{"type": "Mouth", "teeth": [".", "Gone"]}]})",
         R"(Levels/Bad.json: node "Level": component Mouth: field "teeth[1]": no node "Gone" in the prefab)"},
        {"missing nested prefab",
         R"({"name": "Level", "children": [{"name": "F", "prefab": "Prefabs/Nothing"}]})",
         R"(Levels/Bad.json: node "Level/F": prefab "Prefabs/Nothing": Prefabs/Nothing.json: no such asset)"},
        {"override of a missing node",
         R"({"name": "Level", "children": [{"prefab": "Prefabs/Food", "overrides": {"Glo": {"active": false}}}]})",
         R"(Levels/Bad.json: node "Level/Food": overrides: no node "Glo" in prefab "Prefabs/Food")"},
        {"override of a missing component",
         R"({"name": "Level", "children": [{"prefab": "Prefabs/Food", "overrides": {"Glow": {"Food": {"value": 2}}}}]})",
         R"(Levels/Bad.json: node "Level/Food/Glow": overrides: "Food" is neither a node property nor a component on this node)"},
        {"override with a wrong field type",
         R"({"name": "Level", "children": [{"prefab": "Prefabs/Food", "name": "F2", "overrides": {".": {"Food": {"value": true}}}}]})",
         R"(Levels/Bad.json: node "Level/F2": component Food: field "value": expected a number, got a boolean)"},
        {"overrides on a plain node", R"({"name": "Level", "overrides": {}})",
         R"(Levels/Bad.json: node "Level": "overrides" belongs to a prefab instance (a node with "prefab"))"},
        {"invalid JSON", R"({"name": "Level",})",
         R"(Levels/Bad.json: invalid JSON: parse error at line 1, column 18: syntax error while parsing object key - unexpected '}'; expected string literal)"},
        {"number past a double's range", R"({"name": "Level", "position": [1e400, 0, 0]})",
         R"(Levels/Bad.json: invalid JSON: number overflow parsing '1e400')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRoot scratch;
        // Used by the override cases. Food sits on the root and not on Glow, which is why
        // overriding Glow's Food must fail, and the root's name gives an unnamed instance its
        // path.
        scratch.Write(
            "Prefabs/Food",
            R"({"name": "Food", "components": [{"type": "Food"}], "children": [{"name": "Glow"}]})");
        scratch.Write("Levels/Bad", c.json);
        Assets assets(scratch.Root());
        RegisterTestComponents(assets);
        try {
            assets.LoadPrefab("Levels/Bad");
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            std::string message = e.what();
            // The missing-file message goes on with where it looked.
            EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message);
            // The check above compares the start of the text, so a longer message would pass it;
            // here the other cases must match to the end.
            if (std::string(c.name) != "missing nested prefab") {
                EXPECT_EQ(message, c.message);
            }
        }
    }
}

}  // namespace
