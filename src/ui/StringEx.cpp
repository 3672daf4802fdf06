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
        // "#,0": every group of three digits separated (only negative numbers have more
        // than three here).
        char buffer[32];
        std::size_t at = sizeof buffer;
        long long rest = n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n);
        int digits = 0;
        do {
            if (digits > 0 && digits % 3 == 0)
                buffer[--at] = ',';
            buffer[--at] = static_cast<char>('0' + rest % 10);
            rest /= 10;
            ++digits;
        } while (rest > 0);
        if (n < 0)
            buffer[--at] = '-';
        text.assign(buffer + at, sizeof buffer - at);
    }
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return text;
}

}  // namespace game
