#pragma once
// coilview's command line.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace coilview {

struct CameraPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 target{0.0f};
};

struct ViewerOptions {
    std::string prefab;      // resource path under the asset root
    std::string assetRoot;   // default: the build's asset directory
    std::string screenshot;  // empty: open a window
    int width = 540;
    int height = 960;
    // Frames run before a screenshot is taken: half a second at 60 fps, so bursts,
    // animations and tweens that start with the prefab are under way.
    int frames = 30;
    std::optional<CameraPlacement> camera;
    bool help = false;

    // Throws std::invalid_argument naming the bad argument.
    static ViewerOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace coilview
