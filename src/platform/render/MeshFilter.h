#pragma once
// Holds the mesh a MeshRenderer on the same node draws: either a procedural primitive
// described by its fields (authored in prefabs: "primitive": "Box", "size": [1, 2, 1], ...)
// or a mesh set by code (the snake body, particles, cut-off pieces). Filters with equal
// primitives share one mesh, as instances of a template share its geometry, so the renderer
// can draw them in one call: a primitive's mesh is read-only. Code that changes a mesh gives
// its filter one of its own with SetMesh.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/MeshPrimitives.h"

namespace platform {

class MeshFilter : public ComponentT<MeshFilter> {
public:
    static constexpr const char* kTypeName = "MeshFilter";

    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    // The primitive; ignored while a mesh set by code is held.
    PrimitiveDesc shape;

    // The mesh to draw: the one set by code, else the primitive (built on first use and
    // rebuilt when `shape` changes), else null.
    Mesh* GetMesh();
    const std::shared_ptr<Mesh>& SharedMesh();
    // Null returns the filter to its primitive.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    bool HasMeshFromCode() const { return _fromCode; }

    void Reflect(FieldVisitor& v) override { shape.Reflect(v); }

private:
    static std::shared_ptr<Mesh> SharedPrimitive(const PrimitiveDesc& shape, const Node* owner);

    std::shared_ptr<Mesh> _mesh;
    PrimitiveDesc _built;  // what _mesh was built from, when it is a primitive
    bool _fromCode = false;
};

}  // namespace platform
