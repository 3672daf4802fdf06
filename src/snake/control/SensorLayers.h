#pragma once
// The authored layer list of a sensor, as a mask. A name that is not a layer is an authoring
// error (a misspelt layer would silently blind the sensor).
#include <string>
#include <vector>

#include "platform/core/Layers.h"

namespace platform {
class Node;
}

namespace game {

platform::LayerMask SensorLayerMask(const std::vector<std::string>& names,
                                    const platform::Node& owner, const char* field);

}  // namespace game
