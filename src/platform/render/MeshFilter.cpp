#include "platform/render/MeshFilter.h"

#include <iterator>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace platform {

const std::shared_ptr<Mesh>& MeshFilter::SharedMesh() {
    if (_fromCode)
        return _mesh;
    if (shape.primitive == PrimitiveType::None) {
        _mesh.reset();
        return _mesh;
    }
    if (!_mesh || !(_built == shape)) {
        // A fresh mesh: the old one may be shared with copies of this filter.
        auto mesh = std::make_shared<Mesh>();
        try {
            MeshPrimitives::Build(shape, *mesh);
        } catch (const std::invalid_argument& e) {
            // Reported once per bad description; the filter draws nothing until it changes.
            Log::Error("{}: MeshFilter: {}", node() ? GetNode().Path() : std::string("<no node>"),
                       e.what());
            mesh->Clear();
        }
        const int type = static_cast<int>(shape.primitive);
        if (type >= 0 && type < static_cast<int>(std::size(EnumNames<PrimitiveType>::names))) {
            mesh->name = EnumNames<PrimitiveType>::names[type];
        }
        _mesh = std::move(mesh);
        _built = shape;
    }
    return _mesh;
}

Mesh* MeshFilter::GetMesh() {
    return SharedMesh().get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _fromCode = mesh != nullptr;
    _mesh = std::move(mesh);
    if (!_fromCode)
        _built = PrimitiveDesc{};
}

}  // namespace platform
