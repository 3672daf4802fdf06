/*
 * Checks how pickups are laid along a path, first by BlobsPathGenerator on live nodes, then by
 * FoodRows on a level's JSON document, and last how LevelJson writes such a document as text.
 * Generate takes a template, places copies at even distances as children of the row and keeps them
 * in its buffer and count. FoodRows does the same for a file: AddRow describes the row, and
 * Regenerate replaces its food and reports each row's path and count.
 */
#include <gtest/gtest.h>

#include "level/BlobsPathGenerator.h"
#include "level/LevelTestWorld.h"
#include "level/authoring/FoodRows.h"

using namespace game;
using level_tests::LevelTestWorld;

namespace {

std::unique_ptr<platform::Node> Blob() {
    auto blob = platform::Node::Create("Blob");
    blob->SetLocalEulerAngles({0, 45, 0});  // laid unrotated whatever the template says
    return blob;
}

struct RowCase {
    std::vector<glm::vec3> points;
    float spacing;
    // Its size is also the expected count, so an empty list means that the path is too short for a
    // single pickup.
    std::vector<float> zs;  // where the pickups land along the straight path
};

class GenerateTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(GenerateTest, PickupsAreSpacedFromThePathsStart) {
    const RowCase& c = GetParam();
    auto row = platform::Node::Create("Row");
    auto* gen = row->AddComponent<BlobsPathGenerator>();
    gen->_path.SetPoints(c.points, false);
    gen->_distanceBetweenNodes = c.spacing;
    auto blob = Blob();
    gen->Generate(*blob);
    // The sizes are asserted, not just expected, because the loop below indexes the buffer by the
    // expected list.
    ASSERT_EQ(gen->_blobsCount, static_cast<int>(c.zs.size()));
    ASSERT_EQ(gen->_blobsBuffer.size(), c.zs.size());
    ASSERT_EQ(row->ChildCount(), c.zs.size());
    for (std::size_t i = 0; i < c.zs.size(); ++i) {
        const platform::Node* b = gen->_blobsBuffer[i];
        EXPECT_EQ(b->Parent(), row.get());
        EXPECT_NEAR(b->LocalPosition().z, c.zs[i], 1e-3f) << i;
        // glm::quat takes w first, so this is the identity rotation. If the template's 45 degree
        // turn were kept, the dot product would be about 0.924.
        EXPECT_NEAR(glm::dot(b->LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    }
}

// The count is the path's length over the spacing, rounded down: 10 / 3 gives 3 pickups at 0, 3
// and 6, and z 9 stays empty although the path reaches it. A length of 1 at spacing 3 gives none,
// not even one at the start.
INSTANTIATE_TEST_SUITE_P(
    Paths, GenerateTest,
    ::testing::Values(RowCase{{{0, 0, 0}, {0, 0, 10}}, 3.0f, {0, 3, 6}},
                      RowCase{{{0, 0, 0}, {0, 0, 10}}, 2.5f, {0, 2.5f, 5, 7.5f}},
                      RowCase{{{0, 0, 4}, {0, 0, 5}}, 3.0f, {}},
                      RowCase{{{0, 0, 0}, {0, 0, 5}, {0, 0, 12}}, 4.0f, {0, 4, 8}}));

TEST(BlobsPathGenerator, ACurvedRowKeepsItsSpacingAlongThePath) {
    auto row = platform::Node::Create("Row");
    auto* gen = row->AddComponent<BlobsPathGenerator>();
    gen->_path.SetPoints({{-2, 0, 0}, {2, 0, 8}, {-2, 0, 16}}, false);
    gen->_distanceBetweenNodes = 2.0f;
    auto blob = Blob();
    gen->Generate(*blob);
    gen->_path.Rebuild();
    // The two straight chords between the points are about 8.94 each, 17.9 together, and a curve
    // through the points cannot be shorter. At spacing 2 that is at least 8 pickups.
    ASSERT_GE(gen->_blobsBuffer.size(), 8u);
    for (std::size_t i = 0; i < gen->_blobsBuffer.size(); ++i) {
        // Distance is measured along the curve, since neighbours on a bend are closer than 2 in a
        // straight line.
        float along = gen->_path.GetClosestDistanceAlongPath(gen->_blobsBuffer[i]->LocalPosition());
        EXPECT_NEAR(along, 2.0f * static_cast<float>(i), 1e-2f) << i;
    }
}

TEST(BlobsPathGenerator, RunningAgainReplacesTheRowInAScene) {
    LevelTestWorld world;
    platform::Node* row = world.scene.CreateNode("Row");
    platform::Node* keep = world.scene.CreateNode("Sign", row);
    auto* gen = row->AddComponent<BlobsPathGenerator>();
    gen->_path.SetPoints({{0, 0, 0}, {0, 0, 10}}, false);
    gen->_distanceBetweenNodes = 3.0f;
    auto blob = Blob();
    gen->Generate(*blob);
    // Three pickups and the sign. The second run lays 10 / 5 = 2, so 3 children remain, counted
    // without running a frame in between.
    ASSERT_EQ(row->ChildCount(), 4u);
    gen->_distanceBetweenNodes = 5.0f;
    gen->Generate(*blob);
    EXPECT_EQ(gen->_blobsCount, 2);
    EXPECT_EQ(row->ChildCount(), 3u) << "the old pickups went at once; other children stay";
    EXPECT_EQ(row->Child(0), keep);
}

// --- the level tools' side: rows in a level document ---

TEST(FoodRows, AddingARowLaysItsFoodAsChildrenOfTheRowNode) {
    LevelTestWorld world;
    LevelDocument level = LevelDocument::parse(R"({"name": "L", "children": [
        {"prefab": "Prefabs/Road"},
        {"name": "Row", "children": [{"name": "Marker"}, {"prefab": "Prefabs/Food"}]}]})");
    // The row is 10 long, so spacing 5 gives two pieces, at z 10 and 15; the end at 20 stays
    // empty.
    FoodRows::AddRow(level, "Row", {{0, 0, 10}, {0, 0, 20}}, 5.0f, "Prefabs/Food");
    auto rows = FoodRows::Regenerate(level, "Levels/L.json", world.assets);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, "L/Row");
    EXPECT_EQ(rows[0].count, 2);
    // Taken after Regenerate, which rewrites the row's children, and not used again once it runs a
    // second time.
    const auto& row = level["children"][1];
    EXPECT_EQ(row["components"][0]["_blobsCount"], 2);
    ASSERT_EQ(row["children"].size(), 3u) << "the old food is replaced, the marker stays";
    EXPECT_EQ(row["children"][0]["name"], "Marker");
    EXPECT_EQ(row["children"][1]["prefab"], "Prefabs/Food");
    EXPECT_EQ(row["children"][1]["position"], LevelDocument::parse("[0, 0, 10]"));
    EXPECT_EQ(row["children"][2]["position"], LevelDocument::parse("[0, 0, 15]"));

    const std::string once = LevelJson::Format(level);
    FoodRows::Regenerate(level, "Levels/L.json", world.assets);
    EXPECT_EQ(LevelJson::Format(level), once) << "regenerating an unchanged row changes nothing";
}

TEST(FoodRows, ARowWithoutATemplateIsReportedWithItsNode) {
    LevelTestWorld world;
    LevelDocument level = LevelDocument::parse(R"({"name": "L", "children": [
        {"name": "Row", "components": [{"type": "BlobsPathGenerator",
                                        "_path": {"points": [[0, 0, 0], [0, 0, 9]]}}]}]})");
    try {
        FoodRows::Regenerate(level, "Levels/L.json", world.assets);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below sees only a real DataError.
        FAIL() << "a row with no food template cannot be laid";
    } catch (const platform::DataError& e) {
        // The message must name the file and the node's path, and below also the field, so that an
        // author can find the row; the wording between them is left free.
        EXPECT_NE(std::string(e.what()).find("Levels/L.json: node \"L/Row\""), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("_blobTemplate"), std::string::npos) << e.what();
    }
}

struct FormatCase {
    const char* what;
    const char* json;
    // Compared exactly, including the newline at the end.
    const char* text;
};

class LevelJsonFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LevelJsonFormatTest, ALevelReadsAsAListOfPlacedPieces) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(LevelJson::Format(LevelDocument::parse(c.json)), c.text) << c.what;
}

// Keys come out in the order they were read: prefab stays before name, where sorting would swap
// them. In the wrapped piece the second line starts one column inside its brace, under the first
// key.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelJsonFormatTest,
    ::testing::Values(
        FormatCase{"what fits stays on one line, whole numbers as integers",
                   R"({"name": "L", "children": [{"prefab": "R", "position": [0, 0, 20.0]}]})",
                   "{\"name\": \"L\", \"children\": [{\"prefab\": \"R\", \"position\": [0, 0, "
                   "20]}]}\n"},
        FormatCase{"a long piece wraps under its opening brace; nodes go one a line",
                   R"({"children": [{"prefab": "Prefabs/Level/RoadBlock", "name": "Road6",
                       "position": [1.5, 0, 100], "scale": [0.5, 1, 0.3]}, {"name": "A"}]})",
                   "{\n"
                   "  \"children\": [\n"
                   "    {\"prefab\": \"Prefabs/Level/RoadBlock\", \"name\": \"Road6\", "
                   "\"position\": [1.5, 0, 100],\n"
                   "     \"scale\": [0.5, 1, 0.3]},\n"
                   "    {\"name\": \"A\"}\n"
                   "  ]\n"
                   "}\n"}));

}  // namespace
