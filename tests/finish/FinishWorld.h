#pragma once
// The component world on the shipped assets (the finish prefab, its materials, the game
// configuration), for the finish section's components.
#include <string>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "testing/ComponentWorld.h"

namespace finish_tests {

class FinishWorld : public testing_support::ComponentWorld {
public:
    explicit FinishWorld(const std::string& name) : ComponentWorld(COILRUN_ASSET_DIR, name) {}

    // Frames until `done()` holds, at most `limit`; returns how many ran.
    template <class Done>
    int FramesUntil(Done&& done, int limit = 60 * 30) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // An instance of the shipped finish section.
    platform::Node* Finish() {
        return scene.Instantiate(assets.LoadPrefab("Prefabs/Level/Finish"));
    }
};

}  // namespace finish_tests
