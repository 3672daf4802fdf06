#pragma once
// Draws the node's MeshFilter mesh, one material slot per submesh (slot i draws submesh i;
// submeshes without a slot are not drawn, a slot holding null draws with the default white
// lit material). Materials are shared by reference: SharedMaterial(i) is what every renderer
// assigned the same material sees. GetMaterial(i) gives this renderer its own copy of slot i
// on first call and from then on that copy is the slot's material, so edits through it stay
// local. A property block overrides single properties for this renderer only, without a new
// material.
//
// Prefabs name materials by resource path ("materials": ["Materials/Road", ...]); they are
// loaded through MaterialLibrary::Current() when the renderer first wakes, unless code has
// assigned materials by then.
#include <memory>
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter;

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshRenderer() = default;
    // A copy shares the source's materials (its instance copies too) but owns none of them:
    // its own GetMaterial makes fresh copies.
    MeshRenderer(const MeshRenderer& other);

    std::size_t MaterialCount() const { return _materials.size(); }
    Material* SharedMaterial(std::size_t slot = 0) const;
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    // Assigning past the last slot adds slots (empty ones in between).
    void SetSharedMaterial(std::size_t slot, std::shared_ptr<Material> material);
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterial(0, std::move(material));
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Same as SetSharedMaterial: the renderer uses `material` itself.
    void SetMaterial(std::size_t slot, std::shared_ptr<Material> material) {
        SetSharedMaterial(slot, std::move(material));
    }
    void SetMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterial(0, std::move(material));
    }
    // This renderer's own copy of the slot's material (a default one if the slot is empty);
    // adds the slot if missing.
    Material* GetMaterial(std::size_t slot = 0);
    bool HasInstanceMaterial(std::size_t slot) const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void ClearPropertyBlock() { _block.Clear(); }
    // Null when no override is set.
    const MaterialPropertyBlock* PropertyBlock() const {
        return _block.Empty() ? nullptr : &_block;
    }

    // Null when the node has none.
    MeshFilter* Filter() const;
    // The mesh's bounds in world space (axis-aligned around the transformed box); empty bounds
    // at the node's position without a mesh.
    Bounds WorldBounds() const;
    // The same for a mesh already at hand (the draw list has looked it up).
    Bounds WorldBounds(const Mesh& mesh) const;

    void Prepare() override { ResolveMaterialPaths(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v("materials", _materialPaths); }

private:
    friend class RenderWorld;

    void ResolveMaterialPaths();

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    MaterialPropertyBlock _block;
    std::vector<AssetRef<Material>> _materialPaths;
    bool _pathsResolved = false;
};

}  // namespace platform
