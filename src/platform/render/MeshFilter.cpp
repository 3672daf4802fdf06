#include "platform/render/MeshFilter.h"

#include <iterator>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace platform {

namespace {

// Filters with equal shapes share one mesh, so their renderers can be drawn in one call and
// the GPU holds one copy. Entries are weak: a shape no filter uses any more is rebuilt when
// next asked for.
struct PrimitiveCache {
    std::mutex mutex;
    std::vector<std::pair<PrimitiveDesc, std::weak_ptr<Mesh>>> entries;
};

PrimitiveCache& Cache() {
    static PrimitiveCache* cache = new PrimitiveCache();
    return *cache;
}

}  // namespace

std::shared_ptr<Mesh> MeshFilter::SharedPrimitive(const PrimitiveDesc& shape, const Node* owner) {
    PrimitiveCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (const auto& [desc, weak] : cache.entries) {
        if (desc == shape) {
            if (std::shared_ptr<Mesh> mesh = weak.lock())
                return mesh;
        }
    }
    auto mesh = std::make_shared<Mesh>();
    bool built = true;
    try {
        MeshPrimitives::Build(shape, *mesh);
    } catch (const std::invalid_argument& e) {
        // Reported once per bad description; the filter draws nothing until it changes.
        Log::Error("{}: MeshFilter: {}", owner ? owner->Path() : std::string("<no node>"),
                   e.what());
        mesh->Clear();
        built = false;
    }
    const int type = static_cast<int>(shape.primitive);
    if (type >= 0 && type < static_cast<int>(std::size(EnumNames<PrimitiveType>::names))) {
        mesh->name = EnumNames<PrimitiveType>::names[type];
    }
    if (built) {
        std::erase_if(cache.entries, [](const auto& e) { return e.second.expired(); });
        cache.entries.emplace_back(shape, mesh);
    }
    return mesh;
}

const std::shared_ptr<Mesh>& MeshFilter::SharedMesh() {
    if (_fromCode)
        return _mesh;
    if (shape.primitive == PrimitiveType::None) {
        _mesh.reset();
        return _mesh;
    }
    if (!_mesh || !(_built == shape)) {
        _mesh = SharedPrimitive(shape, node() ? &GetNode() : nullptr);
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
