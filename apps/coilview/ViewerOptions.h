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
    int frames = 1;  // frames run before a screenshot is taken
    std::optional<CameraPlacement> camera;
    bool help = false;

    // Throws std::invalid_argument naming the bad argument.
    static ViewerOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace coilview
