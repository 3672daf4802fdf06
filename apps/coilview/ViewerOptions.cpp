/*
 * Turns coilview's arguments into a ViewerOptions, starting from the defaults in the header and
 * throwing std::invalid_argument at the first one it can't use. Parse walks the list once, left to
 * right, and an option that takes a value pulls in the argument after it. Numbers go through the
 * game's own number parsers with limits given here. Whether a prefab was named is checked last,
 * once the whole list has been seen.
 */
#include "ViewerOptions.h"

#include <sstream>

#include "app/NumberOption.h"

namespace coilview {
namespace {

// Camera coordinates: far past any level, far from where a float loses the track's scale.
constexpr double kMaxCoordinate = 1e6;

// The limits apply to the double, before it narrows. Near 1e6 a float still steps by 1/16.
float Number(const std::string& text, const std::string& what) {
    return static_cast<float>(game::FiniteNumber(what, text, -kMaxCoordinate, kMaxCoordinate));
}

// Splits at commas and wants exactly three parts. No empty part is produced after a last comma, so
// "1,2," counts as two and throws, while "1,,3" counts as three and leaves the empty one to
// Number.
glm::vec3 Vector(const std::string& text, const std::string& what) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    if (parts.size() != 3)
        throw std::invalid_argument(what + ": expected x,y,z, got \"" + text + "\"");
    return {Number(parts[0], what), Number(parts[1], what), Number(parts[2], what)};
}

}  // namespace

ViewerOptions ViewerOptions::Parse(const std::vector<std::string>& args) {
    ViewerOptions o;
#ifdef COILRUN_ASSET_DIR
    // Set before the loop so that --assets can replace it.
    o.assetRoot = COILRUN_ASSET_DIR;
#endif
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index, so the value isn't read again as an argument. `a` still
        // names the option: for "--frames 10" it stays "--frames" while this returns "10". A value
        // may begin with a dash.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--assets") {
            o.assetRoot = value();
        } else if (a == "--frames") {
            o.frames = static_cast<int>(game::WholeNumber(a, value(), 1, 1000000));
        } else if (a == "--size") {
            const std::string& s = value();
            // Splits at the first x: "540x960" gives "540" and "960".
            auto x = s.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size: expected WxH, got \"" + s + "\"");
            o.width = static_cast<int>(game::WholeNumber(a, s.substr(0, x), 1, 8192));
            o.height = static_cast<int>(game::WholeNumber(a, s.substr(x + 1), 1, 8192));
        } else if (a == "--camera") {
            const std::string& s = value();
            auto colon = s.find(':');
            if (colon == std::string::npos) {
                throw std::invalid_argument("--camera: expected x,y,z:tx,ty,tz, got \"" + s + "\"");
            }
            o.camera = CameraPlacement{Vector(s.substr(0, colon), "--camera"),
                                       Vector(s.substr(colon + 1), "--camera")};
        } else if (!a.empty() && a[0] == '-') {
            // Tested after the known options and before the prefab, so a misspelt option isn't
            // taken for a resource path.
            throw std::invalid_argument("unknown option " + a);
        } else if (o.prefab.empty()) {
            o.prefab = a;
        } else {
            throw std::invalid_argument("only one prefab can be shown, got \"" + o.prefab +
                                        "\" and \"" + a + "\"");
        }
    }
    // Help needs no prefab, but the other arguments are still checked: "--help --bogus" throws.
    if (!o.help && o.prefab.empty())
        throw std::invalid_argument("no prefab given");
    return o;
}

// The defaults quoted here are plain text; keep them in step with the initialisers in
// ViewerOptions.
std::string ViewerOptions::Usage() {
    return "usage: coilview PREFAB [--screenshot FILE.png] [--size WxH] [--camera x,y,z:tx,ty,tz]\n"
           "                [--frames N] [--assets DIR]\n"
           "  PREFAB        resource path of a prefab, e.g. Prefabs/Samples/Showcase\n"
           "  --screenshot  render offscreen (no display needed) and write a PNG\n"
           "  --size        picture or window size in pixels (default 540x960)\n"
           "  --camera      place the camera at x,y,z looking at tx,ty,tz\n"
           "  --frames      frames (1/60 s each) to run before the screenshot (default 30)\n"
           "  --assets      asset root (default: the build's assets directory)\n"
           "In the window, drag to orbit around the target; Esc quits, F11 toggles fullscreen.\n";
}

}  // namespace coilview
