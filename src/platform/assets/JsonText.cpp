/*
 * Turns the text of a data file into a JSON value in two steps. A single pass over the raw
 * characters bounds the size and the bracket nesting, and only text that passes reaches the
 * library's parser. The scan judges no syntax: broken strings, stray brackets and the like go
 * through to the parser, whose exceptions are rewritten as DataError.
 */
#include "platform/assets/JsonText.h"

#include <fmt/format.h>

#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"

namespace platform {

std::string JsonText::ShapeFault(std::string_view text, bool allowComments) {
    if (text.size() > DataLimits::kMaxFileBytes) {
        return fmt::format("{} bytes, more than the {} a data file may have", text.size(),
                           DataLimits::kMaxFileBytes);
    }
    // Line and column exist only for the message; the column counts bytes from `lineStart`,
    // starting at 1.
    int depth = 0;
    int line = 1;
    std::size_t lineStart = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // To the closing quote; an unterminated string is the parser's to report.
            for (++i; i < n && text[i] != '"'; ++i) {
                // Steps over the escaped character, so the quote in \" does not end the string.
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '\n') {
                    // The outer loop's ++i then lands on the newline itself; without the step back
                    // it would be passed over uncounted.
                    --i;  // counted as a line by the outer loop
                    break;
                }
            }
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            // Stops just before the newline, leaving it for the outer loop to count.
            while (i + 1 < n && text[i + 1] != '\n')
                ++i;
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
            // From the closing '*' to its '/', which the outer loop then steps past.
            ++i;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th bracket open at once fails.
            if (++depth > DataLimits::kMaxJsonDepth) {
                return fmt::format("nested deeper than {} arrays and objects at line {}, column {}",
                                   DataLimits::kMaxJsonDepth, line, i - lineStart + 1);
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not take the depth below zero, or later nesting could
            // exceed the limit unnoticed.
            if (depth > 0)
                --depth;
        }
    }
    return {};
}

nlohmann::json JsonText::Parse(std::string_view text, const std::string& file, bool allowComments) {
    if (std::string fault = ShapeFault(text, allowComments); !fault.empty())
        throw DataError(fmt::format("{}: {}", file, fault));
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, allowComments);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number past the range of a double (1e400) is out_of_range.
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where.
        const std::size_t bracket = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        throw DataError(fmt::format("{}: invalid JSON: {}", file, what));
    }
}

}  // namespace platform
