#include "level/authoring/LevelJson.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/assets/JsonText.h"
#include "platform/core/Errors.h"

namespace game {

namespace {

std::string Inline(const LevelDocument& value) {
    if (value.is_object()) {
        if (value.empty())
            return "{}";
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += first ? "" : ", ";
            first = false;
            out += LevelDocument(it.key()).dump() + ": " + Inline(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i ? ", " : "") + Inline(value[i]);
        return out + "]";
    }
    // Whole numbers read the same as integers for every field, and read better.
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (v == std::floor(v) && std::abs(v) < 1e15)
            return std::to_string(static_cast<long long>(v));
    }
    return value.dump();
}

// Packs the members (or elements) onto as few lines as fit, each continuation line starting
// one column right of the opening bracket, as a hand-written level lays out a placed piece.
// Empty when some member does not fit on a line of its own.
std::string Filled(const LevelDocument& value, std::size_t column) {
    std::vector<std::string> items;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            items.push_back(LevelDocument(it.key()).dump() + ": " + Inline(it.value()));
    } else {
        // A list of nodes or components reads best one per line.
        for (const auto& element : value) {
            if (element.is_structured())
                return {};
            items.push_back(Inline(element));
        }
    }
    // Room after an item for what follows it: a comma or the closing bracket, and the comma
    // that may follow that.
    constexpr std::size_t tail = 2;
    const std::size_t start = column + 1;
    for (const auto& item : items) {
        if (start + item.size() + tail > LevelJson::LINE_WIDTH)
            return {};
    }
    std::string out(1, value.is_object() ? '{' : '[');
    std::size_t at = start;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            if (at + 2 + items[i].size() + tail > LevelJson::LINE_WIDTH) {
                out += ",\n" + std::string(start, ' ');
                at = start;
            } else {
                out += ", ";
                at += 2;
            }
        }
        out += items[i];
        at += items[i].size();
    }
    return out + (value.is_object() ? '}' : ']');
}

void Pretty(const LevelDocument& value, std::size_t indent, std::size_t used, std::string& out) {
    std::string line = Inline(value);
    if (used + line.size() <= LevelJson::LINE_WIDTH || !value.is_structured() || value.empty()) {
        out += line;
        return;
    }
    std::string filled = Filled(value, used);
    if (!filled.empty()) {
        out += filled;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (value.is_object()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            std::string key = LevelDocument(it.key()).dump() + ": ";
            out += pad + key;
            Pretty(it.value(), indent + 2, indent + 2 + key.size(), out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "}";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += pad;
        Pretty(value[i], indent + 2, indent + 2, out);
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
}

}  // namespace

std::string LevelJson::Format(const LevelDocument& document) {
    std::string out;
    Pretty(document, 0, 0, out);
    return out + "\n";
}

LevelDocument LevelJson::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw platform::DataError(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The same bounds as the game's loader: a file the game refuses is refused here too.
    if (std::string fault = platform::JsonText::ShapeFault(text.str(), false); !fault.empty())
        throw platform::DataError(file + ": " + fault);
    try {
        return LevelDocument::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw platform::DataError(file + ": " + e.what());
    }
}

void LevelJson::Write(const std::string& file, const LevelDocument& document) {
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << Format(document);
        if (!out)
            throw platform::DataError(temp + ": cannot be written");
    }
    std::filesystem::rename(temp, file);
}

}  // namespace game
