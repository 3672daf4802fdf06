#pragma once
// Level authoring: lays a row of food pickups along a bezier path. The path is given in the
// generator node's own space and the pickups become its children, spaced evenly along the
// path from its first point: floor(length / spacing) of them. Running it again replaces the
// row it made before. It has no effect in play (the level tools run it, see tools/coilblobs).
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/path/BezierPath.h"

namespace platform {
class Node;
}

namespace game {

class BlobsPathGenerator : public platform::ComponentT<BlobsPathGenerator> {
public:
    static constexpr const char* kTypeName = "BlobsPathGenerator";

    platform::BezierPath _path;
    platform::AssetRef<platform::Node> _blobTemplate;
    float _distanceBetweenNodes = 2.0f;
    int _blobsCount = 0;  // the last computed count
    std::vector<platform::Node*> _blobsBuffer;
    float _distance = 0.0f;  // not read

    // Replaces the row: the pickups made before are removed at once, then the new ones are
    // created from the template (loaded by its resource path through the game's asset store).
    void Generate();
    void Generate(const platform::Node& blobTemplate);
    // Rebuilds the path from its authored points and recomputes the count; returns it.
    int Recount();

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
