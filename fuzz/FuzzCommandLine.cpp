// The game's command line from any argument list (the input's NUL-separated words). Contract:
// Parse either refuses with std::invalid_argument (exit 2, the message naming the option) or
// returns options inside the ranges the run relies on; no other exception leaves it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    game::CommandLine c;
    try {
        c = game::CommandLine::Parse(args);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    fuzzing::Require(c.seconds == -1.0 || (std::isfinite(c.seconds) && c.seconds >= 0.0 &&
                                           c.seconds <= game::CommandLine::MAX_SECONDS),
                     "--seconds not a finite time in range");
    fuzzing::Require(c.frames >= -1, "--frames out of range");
    fuzzing::Require(c.level >= -1, "--level out of range");
    fuzzing::Require(c.width >= 16 && c.width <= 8192 && c.height >= 16 && c.height <= 8192,
                     "--size out of range");
    return 0;
}
