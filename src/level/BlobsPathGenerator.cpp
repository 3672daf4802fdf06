/*
 * Lays a row of template copies along the path as children of this node. Both Generate forms end
 * in the one that takes a node: it removes the old row, recounts, then walks the path one spacing
 * at a time. The buffer remembers the row for the next run.
 */
#include "level/BlobsPathGenerator.h"

#include <cmath>

#include "framework/GameHost.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/TreeCopy.h"

namespace game {

void BlobsPathGenerator::Reflect(platform::FieldVisitor& v) {
    v("_path", _path);
    v("_blobTemplate", _blobTemplate);
    v("_distanceBetweenNodes", _distanceBetweenNodes);
    v("_blobsCount", _blobsCount);
    v("_blobsBuffer", _blobsBuffer);
    v("_distance", _distance);
}

int BlobsPathGenerator::Recount() {
    _path.Rebuild();
    // A length of 9 with a spacing of 2 gives floor(4.5) = 4. A zero or negative spacing gives 0,
    // which also avoids dividing by zero.
    _blobsCount = _distanceBetweenNodes > 0.0f
                      ? static_cast<int>(std::floor(_path.Length() / _distanceBetweenNodes))
                      : 0;
    return _blobsCount;
}

void BlobsPathGenerator::Generate() {
    if (_blobTemplate.empty())
        throw platform::NullReferenceError("BlobsPathGenerator: no blob template is set");
    Generate(GameHost::Assets().LoadPrefab(_blobTemplate.path));
}

// The template is read after the old row is gone, so it must not be one of that row's own nodes.
void BlobsPathGenerator::Generate(const platform::Node& blobTemplate) {
    platform::Node& self = GetNode();
    platform::Scene* scene = self.GetScene();
    for (platform::Node* blob : _blobsBuffer) {
        if (!blob)
            continue;
        if (scene)
            scene->DestroyImmediate(blob);
        else if (platform::Node* parent = blob->Parent())
            parent->DetachChild(blob).reset();
    }
    _blobsBuffer.clear();

    // Recount also rebuilds the path, so it has to come before StartPoint.
    const int count = Recount();
    glm::vec3 p = _path.StartPoint();
    for (int i = 0; i < count; ++i) {
        platform::Node* blob = scene ? scene->Instantiate(blobTemplate, &self)
                                     : self.AddChild(platform::CopyTree(blobTemplate));
        blob->SetName(blobTemplate.Name() + std::to_string(i + 1));
        blob->SetLocalPosition(p);
        blob->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        _blobsBuffer.push_back(blob);
        // The next point is one spacing past the current one: length 9 and spacing 2 give pickups
        // at 0, 2, 4 and 6. The last step, to 8, is computed but not used.
        p = _path.GetPointAtDistance(_path.GetClosestDistanceAlongPath(p) + _distanceBetweenNodes,
                                     platform::EndOfPathInstruction::Loop);
    }
}

}  // namespace game
