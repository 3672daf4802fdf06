#pragma once
// Numbers given on a command line. The whole text must be the number (no spaces around it,
// nothing after it), and only finite values inside the option's range pass: "nan", "inf",
// "1e400" and a value the option cannot mean are refused before anything runs on them.
// Errors are std::invalid_argument naming the option; the programs exit with code 2 on them.
#include <fmt/format.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace game {

// A decimal number in lo … hi.
inline double FiniteNumber(const std::string& option, const std::string& text, double lo,
                           double hi) {
    const bool plain = !text.empty() && !std::isspace(static_cast<unsigned char>(text.front()));
    char* end = nullptr;
    const double v = plain ? std::strtod(text.c_str(), &end) : 0.0;
    if (!plain || end != text.c_str() + text.size())
        throw std::invalid_argument(fmt::format("{}: not a number: \"{}\"", option, text));
    if (!std::isfinite(v) || v < lo || v > hi) {
        throw std::invalid_argument(
            fmt::format("{}: {} is out of range: it must be a finite number from {} to {}", option,
                        text, lo, hi));
    }
    return v;
}

// A whole number in lo … hi.
inline long long WholeNumber(const std::string& option, const std::string& text, long long lo,
                             long long hi) {
    const bool plain = !text.empty() && !std::isspace(static_cast<unsigned char>(text.front()));
    char* end = nullptr;
    errno = 0;
    const long long v = plain ? std::strtoll(text.c_str(), &end, 10) : 0;
    if (!plain || end != text.c_str() + text.size())
        throw std::invalid_argument(fmt::format("{}: not a whole number: \"{}\"", option, text));
    if (errno == ERANGE || v < lo || v > hi) {
        throw std::invalid_argument(
            fmt::format("{}: {} is out of range: it must be from {} to {}", option, text, lo, hi));
    }
    return v;
}

}  // namespace game
