/*
 * Looks up each name's layer index and joins the bits into one mask; the first unknown name
 * throws, so no partial mask is returned.
 */
#include "snake/control/SensorLayers.h"

#include "platform/core/Errors.h"
#include "platform/core/Node.h"

namespace game {

platform::LayerMask SensorLayerMask(const std::vector<std::string>& names,
                                    const platform::Node& owner, const char* field) {
    // An empty list of names returns this default mask unchanged.
    platform::LayerMask mask;
    for (const std::string& name : names) {
        const int layer = platform::Layers::NameToLayer(name);
        if (layer < 0) {
            throw platform::DataError(owner.Path() + ": " + field + ": \"" + name +
                                      "\" is not a layer");
        }
        mask = mask | platform::LayerMask::Of(layer);
    }
    return mask;
}

}  // namespace game
