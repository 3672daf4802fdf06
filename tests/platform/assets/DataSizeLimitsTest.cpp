// Arrays, curves and pools are sized from counts in the data: each count is bounded on load,
// with one error naming the file and the field, before anything is allocated from it.
#include <gtest/gtest.h>

#include <string>

#include "AssetTestSupport.h"
#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/particles/ParticleSystem.h"

using namespace assettest;

namespace {

// The data is built in memory rather than read from a file, and message is the whole error text
// expected, file name included.
struct SizeCase {
    const char* name;
    nlohmann::json data;
    const char* message;
};

// Reads data into a default-built T and gives back the error's text, or "no error" when the read
// goes through. Success is a string as well, so one EXPECT_EQ serves both refused and accepted
// data. Exceptions of other types pass through and fail the test.
template <class T>
std::string ReadError(const nlohmann::json& data) {
    T target;
    try {
        JsonReader::ReadRecord(data, target, DataLocation{"Configs/Big.json", {}, {}});
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DataSizeLimits, CountsFromTheDataAreBoundedOnLoad) {
    const std::size_t over = DataLimits::kMaxArrayElements + 1;
    // A well-formed key of four numbers, so that nothing but the number of keys can be refused.
    const nlohmann::json key = {0, 0, 0, 0};
    const SizeCase records[] = {
        {"array",
         {{"numbers", nlohmann::json(std::vector<int>(over, 1))}},
         "Configs/Big.json: field \"numbers\": an array of 65537 entries, more than the 65536 "
         "allowed"},
        {"array of records",
         {{"stages", nlohmann::json(std::vector<nlohmann::json>(over, nlohmann::json::object()))}},
         "Configs/Big.json: field \"stages\": an array of 65537 entries, more than the 65536 "
         "allowed"},
        {"curve",
         {{"curve", {{"keys", std::vector<nlohmann::json>(over, key)}}}},
         "Configs/Big.json: field \"curve\": a curve of 65537 keys, more than the 65536 allowed"},
    };
    for (const SizeCase& c : records) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadError<TestConfig>(c.data), c.message);
    }
    // 65537 - 1 = 65536 entries sit exactly on the bound, which is inclusive.
    EXPECT_EQ(ReadError<TestConfig>({{"numbers", std::vector<int>(over - 1, 1)}}), "no error");

    EXPECT_EQ(ReadError<ParticleSystem>({{"MaxParticles", 1000000000}}),
              "Configs/Big.json: field \"MaxParticles\": must be from 0 to 10000, got 1000000000");
    EXPECT_EQ(ReadError<ParticleSystem>({{"MaxParticles", 10000}}), "no error");
}

TEST(DataSizeLimits, AFileLargerThanTheBoundIsRefusedUnread) {
    ScratchRoot scratch;
    // Brackets around blanks are a valid empty array, so the size alone can cause the refusal:
    // 16777216 blanks and 2 brackets make 16777218 bytes.
    scratch.Write("Configs/Huge", "[" + std::string(DataLimits::kMaxFileBytes, ' ') + "]");
    Assets assets(scratch.Root());
    try {
        assets.LoadJson("Configs/Huge");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Configs/Huge.json: 16777218 bytes, more than the 16777216 a data file may have");
    }
}

}  // namespace
