#include "ui/StringEx.h"

#include <fmt/format.h>

namespace game {

std::string StringEx::Kilo(int n) {
    std::string text;
    if (n >= 100000) {
        text = Kilo(n / 1000) + "K";
    } else if (n >= 10000) {
        // "0.#K": one decimal, dropped when it is 0.
        text = fmt::format("{:.1f}", n / 1000.0);
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.resize(text.size() - 2);
        text += "K";
    } else if (n >= 1000) {
        text = fmt::format("{:.2f}K", n / 1000.0);
    } else {
        text = fmt::format("{}", n);
    }
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return text;
}

}  // namespace game
