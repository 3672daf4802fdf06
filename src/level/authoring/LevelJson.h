#pragma once
// Level files as the level tools read and write them: JSON that keeps its keys in the order
// they were written, printed so that a level reads as a list of placed pieces (every value
// that fits on one line of 100 columns stays on one line).
#include <nlohmann/json.hpp>
#include <string>

namespace game {

using LevelDocument = nlohmann::ordered_json;

struct LevelJson {
    static constexpr std::size_t LINE_WIDTH = 100;

    static std::string Format(const LevelDocument& document);
    // Throws DataError naming the file when it cannot be read or parsed.
    static LevelDocument Read(const std::string& file);
    // Written through a temporary file renamed over the old one.
    static void Write(const std::string& file, const LevelDocument& document);
};

}  // namespace game
