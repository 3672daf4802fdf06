#pragma once
// The coin-number format shared by the counters: grouped digits below a thousand, then
// thousands with a K ("1.50K", "12.3K", "250K"); the separator always prints as a dot, the
// grouping one too (a negative number stays grouped: "-1.500").
#include <string>

namespace game {

struct StringEx {
    static std::string Kilo(int n);
};

}  // namespace game
