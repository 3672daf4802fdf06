/*
 * Turns the argument list into a CommandLine in one pass from left to right, starting from the
 * defaults in the struct. Plain flags set a field; options with a value fetch it through Value,
 * which also moves the loop index, and numbers are then checked against the limits in the header.
 * A bad option throws, so the caller gets a complete result or none. No option is acted on here:
 * help and version come back as fields too.
 */
#include "app/CommandLine.h"

#include <stdexcept>

#include "app/NumberOption.h"

namespace game {
namespace {

// Advances the caller's index, so the loop's own increment then steps past the value. For
// {"--level", "3"} it is entered with i = 0, returns "3" and leaves i = 1, and the loop goes on at
// 2. The next argument is taken whatever it looks like, even if it begins with dashes.
const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound before Value moves the index, so the messages below still name the option and not
        // its value. An option given twice is accepted, and the later one wins.
        const std::string& a = args[i];
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--data-dir") {
            c.dataDir = Value(args, i);
        } else if (a == "--seconds") {
            c.seconds = FiniteNumber(a, Value(args, i), 0.0, MAX_SECONDS);
        } else if (a == "--frames") {
            c.frames = WholeNumber(a, Value(args, i), 0, MAX_FRAMES);
        } else if (a == "--input") {
            c.inputFile = Value(args, i);
        } else if (a == "--record") {
            c.recordFile = Value(args, i);
        } else if (a == "--dev") {
            c.dev = true;
        } else if (a == "--events") {
            c.events = true;
        } else if (a == "--screenshot") {
            c.screenshot = Value(args, i);
        } else if (a == "--level") {
            // The upper limit of 1000000 is what lets the result narrow to int without loss.
            c.level = static_cast<int>(WholeNumber(a, Value(args, i), 0, MAX_LEVEL));
        } else if (a == "--play-level") {
            c.playLevel = Value(args, i);
        } else if (a == "--size") {
            const std::string& v = Value(args, i);
            std::size_t x = v.find('x');
            // The split is at the first lowercase x: "540x960" gives "540" and "960", while
            // "540X960" is refused here. Both sides must then lie between 16 and 8192.
            if (x == std::string::npos)
                throw std::invalid_argument("--size: expected WIDTHxHEIGHT, got " + v);
            c.width = static_cast<int>(WholeNumber(a, v.substr(0, x), MIN_SIDE, MAX_SIDE));
            c.height = static_cast<int>(WholeNumber(a, v.substr(x + 1), MIN_SIDE, MAX_SIDE));
        } else if (a == "--ads") {
            const std::string& v = Value(args, i);
            // An empty mode is refused as well, because an empty field means that the option was
            // absent and the config decides.
            if (v != "ok" && v != "unavailable" && v != "fail")
                throw std::invalid_argument("--ads: expected ok, unavailable or fail, got " + v);
            c.ads = v;
        } else if (a == "--ad-seconds") {
            c.adSeconds = FiniteNumber(a, Value(args, i), 0.0, MAX_AD_SECONDS);
        } else if (a == "--assets") {
            c.assetsDir = Value(args, i);
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still throws.
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else {
            throw std::invalid_argument("unknown option: " + a);
        }
    }
    return c;
}

// Written by hand, so a new branch in Parse or a changed default size has to be repeated here.
std::string CommandLine::Usage() {
    return "usage: coilrun [options]\n"
           "  --headless           run without a window, at a fixed step of 1/60 s\n"
           "  --data-dir DIR       save data, logs and analytics here\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n"
           "  --input FILE         scripted touches: 'T down X Y', 'T move X Y', 'T up', 'T tap "
           "NAME'\n"
           "  --record FILE        write every input of the session with its frame; --input FILE\n"
           "                       replays the recording frame for frame\n"
           "  --dev                show the developer panel\n"
           "  --events             print game events as JSON lines on stdout\n"
           "  --screenshot FILE    render offscreen and save the last frame as PNG\n"
           "  --level N            start at level index N (the saved index is untouched)\n"
           "  --play-level PATH    play this level asset on every load\n"
           "  --size WxH           window or offscreen frame size in pixels (default 540x960)\n"
           "  --ads MODE           the local video: ok, unavailable or fail (default: config)\n"
           "  --ad-seconds S       how long the local video plays, in game seconds\n"
           "  --assets DIR         the asset root (default: found next to the program)\n"
           "  --help, --version\n";
}

}  // namespace game
