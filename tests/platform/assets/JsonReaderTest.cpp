/*
 * Exercises the JSON reader and writer for reflected records, mainly through TestConfig. A config
 * loaded through Assets gives known values, which are then written, parsed again and compared.
 * Tables of small JSON texts go straight to ReadRecord: first other spellings it accepts, then
 * data it must refuse with an exact message. The DataLocation passed in supplies the file name
 * those messages start with, so the cases need no file on disk. Node references are tested apart,
 * since a record may hold one only as null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AssetTestSupport.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"

using namespace assettest;
using nlohmann::json;

namespace {

// Compares rotations, not components: for unit quaternions the dot product is the cosine of half
// the angle between them. The 1e-5 tolerance lets through about half a degree, as acos(0.99999) is
// 0.0045 radians and the full angle 0.009. A result that has lost its unit length can fail too.
void ExpectQuatNear(const glm::quat& a, const glm::quat& b) {
    // q and -q are one rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "quaternions differ";
}

TEST(JsonReader, ReadsEveryFieldKindFromAConfigAsset) {
    Assets assets(DataDir());
    auto config = assets.Load<TestConfig>("Configs/TestConfig");
    EXPECT_TRUE(config->flag);
    EXPECT_EQ(config->count, 7);
    EXPECT_FLOAT_EQ(config->ratio, 0.1f);
    EXPECT_EQ(config->title, "关卡 {0}");
    EXPECT_EQ(config->size, glm::vec2(2.0f, 3.5f));
    EXPECT_EQ(config->offset, glm::vec3(0.0f, 4.5f, -6.0f));
    // The comparison is exact, so a channel must come out as its byte over 255 in float: 128 gives
    // about 0.502, not 0.5.
    EXPECT_EQ(config->colour, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
    ExpectQuatNear(config->tilt, EulerDegrees(glm::vec3(30.0f, 45.0f, 0.0f)));
    ASSERT_EQ(config->curve.Keys().size(), 2u);
    EXPECT_EQ(config->curve.Keys()[0], (Keyframe{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(std::isinf(config->curve.Keys()[1].outTangent));
    EXPECT_EQ(config->speed, Speed::Fast);
    // Keys absent from the JSON keep the field's default.
    EXPECT_FLOAT_EQ(config->stage.speed, 1.0f);
    EXPECT_EQ(config->stage.steps, 9);
    ASSERT_EQ(config->stages.size(), 2u);
    EXPECT_FLOAT_EQ(config->stages[0].speed, 2.0f);
    EXPECT_EQ(config->stages[0].steps, 3);
    EXPECT_EQ(config->stages[1].steps, 4);
    EXPECT_EQ(config->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(config->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(config->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(config->level.path, "Levels/Level1");
    ASSERT_EQ(config->levels.size(), 2u);
    EXPECT_EQ(config->levels[1].path, "Levels/Level2");
    // Cached: the same record comes back.
    EXPECT_EQ(assets.Load<TestConfig>("Configs/TestConfig"), config);
}

TEST(JsonReader, WrittenRecordReadsBackToTheSameValues) {
    Assets assets(DataDir());
    TestConfig original = *assets.Load<TestConfig>("Configs/TestConfig");
    // The writer must undo the widening of floats: 0.1f held as a double is 0.10000000149011612,
    // while the text expected below is 0.1.
    json written = JsonWriter::Write(original);
    // Floats are written in their short form, not with the float's binary tail.
    EXPECT_EQ(written["ratio"].dump(), "0.1");
    EXPECT_EQ(written["speed"], "Fast");
    // Entry 3 of a key is its outTangent, infinite in the second key. JSON has no number for
    // infinity, so it is written as a string, which the reader must turn back for the curves to
    // match below.
    EXPECT_EQ(written["curve"]["keys"][1][3], "inf");

    TestConfig copy;
    // Going through text matters: dump would turn a non-finite number left in the document into
    // null, which handing over the document itself would not show.
    JsonReader::ReadRecord(json::parse(written.dump()), copy,
                           DataLocation{"roundtrip.json", {}, {}});
    EXPECT_EQ(copy.flag, original.flag);
    EXPECT_EQ(copy.count, original.count);
    EXPECT_EQ(copy.ratio, original.ratio);
    EXPECT_EQ(copy.title, original.title);
    EXPECT_EQ(copy.size, original.size);
    EXPECT_EQ(copy.offset, original.offset);
    EXPECT_EQ(copy.colour, original.colour);
    ExpectQuatNear(copy.tilt, original.tilt);
    EXPECT_EQ(copy.curve, original.curve);
    EXPECT_EQ(copy.speed, original.speed);
    EXPECT_EQ(copy.stage.speed, original.stage.speed);
    EXPECT_EQ(copy.stage.steps, original.stage.steps);
    // The loop takes its range from the copy and indexes the original, so unequal sizes must end
    // the test first.
    ASSERT_EQ(copy.stages.size(), original.stages.size());
    for (std::size_t i = 0; i < copy.stages.size(); ++i) {
        EXPECT_EQ(copy.stages[i].speed, original.stages[i].speed);
        EXPECT_EQ(copy.stages[i].steps, original.stages[i].steps);
    }
    EXPECT_EQ(copy.numbers, original.numbers);
    EXPECT_EQ(copy.names, original.names);
    EXPECT_EQ(copy.switches, original.switches);
    EXPECT_EQ(copy.level, original.level);
    EXPECT_EQ(copy.levels, original.levels);
    // And the second generation writes the same text as the first.
    EXPECT_EQ(JsonWriter::Write(copy).dump(), written.dump());
}

struct AlternativeForm {
    const char* name;
    const char* json;
    // A plain function pointer, so the lambdas in the table cannot capture; what a check needs
    // comes in through the config.
    void (*check)(const TestConfig&);
};

TEST(JsonReader, AcceptsTheAlternativeForms) {
    // Some expected values follow from defaults: a colour of six digits gets alpha 1, so "#0000ff"
    // is (0, 0, 1, 1), and a curve with one key keeps that key's value at other times, here 2 at
    // time 5.
    const AlternativeForm cases[] = {
        {"enum by number", R"({"speed": 2})",
         [](const TestConfig& c) { EXPECT_EQ(c.speed, Speed::Ludicrous); }},
        {"int written as a whole float", R"({"count": 4.0})",
         [](const TestConfig& c) { EXPECT_EQ(c.count, 4); }},
        {"colour without alpha", R"({"colour": "#0000ff"})",
         [](const TestConfig& c) { EXPECT_EQ(c.colour, glm::vec4(0, 0, 1, 1)); }},
        {"colour as numbers", R"({"colour": [0.5, 0.25, 0, 1]})",
         [](const TestConfig& c) { EXPECT_EQ(c.colour, glm::vec4(0.5f, 0.25f, 0.0f, 1.0f)); }},
        {"quaternion as wxyz", R"({"tilt": {"w": 0, "x": 0, "y": 1, "z": 0}})",
         [](const TestConfig& c) { ExpectQuatNear(c.tilt, glm::quat(0, 0, 1, 0)); }},
        {"curve as a bare key array", R"({"curve": [[0, 2, 0, 0]]})",
         [](const TestConfig& c) { EXPECT_FLOAT_EQ(c.curve.Evaluate(5.0f), 2.0f); }},
        {"null clears an asset reference", R"({"level": null})",
         [](const TestConfig& c) { EXPECT_TRUE(c.level.empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestConfig config;
        // Set beforehand so that the null case proves something: a path that was empty from the
        // start would pass even if null were ignored.
        config.level.path = "Levels/Level1";
        JsonReader::ReadRecord(json::parse(c.json), config,
                               DataLocation{"Configs/Test.json", {}, {}});
        c.check(config);
    }
}

// The message leaves out the "Configs/Test.json: " prefix, which the test adds before it compares.
struct BadRecord {
    const char* json;
    const char* message;
};

// Messages are compared whole, so a field added to TestConfig also changes the list expected for
// "cuont". Paths count elements from 0: "stages[1].speed" is in the second stage. The range cases
// are valid JSON and fail on the target type: 3000000000 is above the int limit 2147483647, and
// 1e300 fits a double but not a float, which ends near 3.4e38. A wrong top-level value has no
// field to name.
TEST(JsonReader, ReportsBadDataWithFileAndFieldPath) {
    const BadRecord cases[] = {
        {R"({"count": "3"})", R"(field "count": expected a number, got a string)"},
        {R"({"count": 2.5})", R"(field "count": expected a whole number, got 2.5)"},
        {R"({"count": 3000000000})", R"(field "count": 3000000000 is out of range for an int)"},
        {R"({"flag": 1})", R"(field "flag": expected true or false, got a number)"},
        {R"({"title": ["x"]})", R"(field "title": expected a string, got an array)"},
        {R"({"cuont": 3})",
         R"(field "cuont": unknown field (known: "flag", "count", "ratio", "title", "size", "offset", "colour", )"
         R"("tilt", "curve", "speed", "stage", "stages", "numbers", "names", "switches", "level", "levels"))"},
        {R"({"stage": {"sped": 1}})",
         R"(field "stage.sped": unknown field (known: "speed", "steps"))"},
        {R"({"stage": 4})", R"(field "stage": expected an object, got a number)"},
        {R"({"stages": [{"speed": 1}, {"speed": "x"}]})",
         R"(field "stages[1].speed": expected a number, got a string)"},
        {R"({"stages": {"speed": 1}})", R"(field "stages": expected an array, got an object)"},
        {R"({"switches": [true, 1]})",
         R"(field "switches[1]": expected true or false, got a number)"},
        {R"({"offset": [1, 2]})",
         R"(field "offset": expected an array of 3 numbers, got an array of 2)"},
        {R"({"offset": [1, "2", 3]})",
         R"(field "offset": expected an array of 3 numbers, element 1 is a string)"},
        {R"({"ratio": 1e300})", R"(field "ratio": 1e+300 is out of range for a float)"},
        {R"({"colour": "#12345"})",
         R"(field "colour": expected a colour "#RRGGBB" or "#RRGGBBAA", got "#12345")"},
        {R"({"speed": "Medium"})",
         R"(field "speed": "Medium" is not one of Slow, Fast, Ludicrous)"},
        {R"({"speed": 7})", R"(field "speed": 7 is not a value of the enum (0 to 2))"},
        {R"({"tilt": [1, 2, 3, 4]})",
         R"(field "tilt": expected Euler degrees [x, y, z] or {"w", "x", "y", "z"}, got an array of 4)"},
        {R"({"tilt": {"w": 1, "x": 0, "y": 0}})", R"(field "tilt": quaternion lacks "z")"},
        {R"({"curve": {"keys": [[0, 1]]}})",
         R"(field "curve.keys[0]": expected [time, value, inTangent, outTangent], got an array of 2)"},
        {R"({"curve": {"points": []}})",
         R"(field "curve": a curve object has exactly one key, "keys")"},
        {R"({"level": "../Secret"})",
         R"(field "level": asset path "../Secret": contains ".."; paths must stay inside the asset root)"},
        {R"({"levels": ["Levels/A", 3]})",
         R"(field "levels[1]": expected a resource path (a string), got a number)"},
        {R"([1, 2])", R"(expected an object, got an array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TestConfig config;
        try {
            JsonReader::ReadRecord(json::parse(c.json), config,
                                   DataLocation{"Configs/Test.json", {}, {}});
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Configs/Test.json: ") + c.message);
        }
    }
}

struct WithReference {
    Node* node = nullptr;
    void Reflect(FieldVisitor& v) { v("node", node); }
};

// ReadRecord gets the JSON, the record and a location, but no node tree in which "Head" could be
// looked up.
TEST(JsonReader, RecordsRefuseNodeReferences) {
    WithReference record;
    EXPECT_THROW(JsonReader::ReadRecord(json::parse(R"({"node": "Head"})"), record,
                                        DataLocation{"x.json", {}, {}}),
                 DataError);
    // null is no reference at all, so a record may carry it.
    JsonReader::ReadRecord(json::parse(R"({"node": null})"), record,
                           DataLocation{"x.json", {}, {}});
    EXPECT_EQ(record.node, nullptr);
}

}  // namespace
