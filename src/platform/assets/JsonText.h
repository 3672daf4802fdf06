#pragma once
// Parses the JSON text of a data file within DataLimits: the size and the nesting depth are
// checked on the text itself, before any value is built, because the library's values are
// destroyed, copied and printed by recursion and a deep one would overflow the stack there.
//
// Every fault is one DataError that starts with `file`:
//   Levels/Deep.json: nested deeper than 64 arrays and objects at line 1, column 65
//   Levels/Bad.json: invalid JSON: syntax error while parsing value - ...
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

class JsonText {
public:
    // `allowComments`: authored files may carry // and /* */ comments; save files may not.
    static nlohmann::json Parse(std::string_view text, const std::string& file, bool allowComments);

    // What makes `text` too large or too deep ("nested deeper than 64 arrays and objects at
    // line 3, column 9"), or empty when it is within bounds. Strings and (when allowed)
    // comments are skipped, so brackets inside them do not count.
    static std::string ShapeFault(std::string_view text, bool allowComments);
};

}  // namespace platform
