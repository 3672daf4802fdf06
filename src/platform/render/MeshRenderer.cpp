/*
 * Keeps a renderer's material slots and the flags saying which slots hold its own copies, and
 * reports itself to the scene's RenderWorld while enabled. _materials and _instanced run in
 * parallel, so each change to the slots updates both. Slots are filled either by code or once from
 * _materialPaths through the MaterialLibrary, and code that assigns first wins. RenderWorld later
 * reads the slots, the bounds and the property block when it builds a draw list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderWorld.h"

namespace platform {

// The flags start out false even where the source's were true, so the first GetMaterial on the
// copy clones again and edits made through it do not reach the source's material.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT<MeshRenderer>(other),
      _materials(other._materials),
      _instanced(other._materials.size(), false),
      _block(other._block),
      _materialPaths(other._materialPaths),
      _pathsResolved(other._pathsResolved) {}

Material* MeshRenderer::SharedMaterial(std::size_t slot) const {
    return slot < _materials.size() ? _materials[slot].get() : nullptr;
}

void MeshRenderer::SetSharedMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    if (slot >= _materials.size()) {
        _materials.resize(slot + 1);
        _instanced.resize(slot + 1, false);
    }
    _materials[slot] = std::move(material);
    // The incoming material may be shared with others, so a later GetMaterial has to clone it
    // again.
    _instanced[slot] = false;
    // Stops ResolveMaterialPaths from replacing this assignment when the renderer wakes.
    _pathsResolved = true;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
    _pathsResolved = true;
}

Material* MeshRenderer::GetMaterial(std::size_t slot) {
    if (slot >= _materials.size())
        SetSharedMaterial(slot, nullptr);
    // Only the first call per assignment clones; later calls return the same object, so pointers
    // handed out earlier keep matching the slot.
    if (!_instanced[slot]) {
        auto copy = _materials[slot] ? std::make_shared<Material>(*_materials[slot])
                                     : std::make_shared<Material>();
        if (!copy->name.empty())
            copy->name += " (Instance)";
        _materials[slot] = std::move(copy);
        _instanced[slot] = true;
    }
    return _materials[slot].get();
}

bool MeshRenderer::HasInstanceMaterial(std::size_t slot) const {
    return slot < _instanced.size() && _instanced[slot];
}

MeshFilter* MeshRenderer::Filter() const {
    return node() ? GetNode().GetComponent<MeshFilter>() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* filter = Filter();
    if (const Mesh* mesh = filter ? filter->GetMesh() : nullptr)
        return WorldBounds(*mesh);
    Bounds out;
    out.min = out.max = glm::vec3(GetNode().LocalToWorld()[3]);
    return out;
}

Bounds MeshRenderer::WorldBounds(const Mesh& mesh) const {
    const glm::mat4& m = GetNode().LocalToWorld();
    const Bounds& local = mesh.GetBounds();
    glm::vec3 centre = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
    glm::vec3 half = local.Size() * 0.5f;
    // Extent of the transformed box along each world axis.
    glm::vec3 extent(0.0f);
    // Sums the absolute contribution of each local axis. With half sizes of 1 and a 45 degree turn
    // about z, x gets 0.707 + 0.707 = 1.414.
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(glm::vec3(m[axis])) * half[axis];
    Bounds out;
    out.min = centre - extent;
    out.max = centre + extent;
    return out;
}

// Reached from both Prepare and Awake; whichever comes second finds _pathsResolved set and
// returns. The flag is set only after every load has succeeded, so a throw leaves the slots as
// they were.
void MeshRenderer::ResolveMaterialPaths() {
    if (_pathsResolved || _materialPaths.empty())
        return;
    MaterialLibrary* library = MaterialLibrary::Current();
    if (!library) {
        throw InvalidOperationError(
            "MeshRenderer: materials are named by path but no material library is set");
    }
    std::vector<std::shared_ptr<Material>> loaded;
    loaded.reserve(_materialPaths.size());
    for (const auto& ref : _materialPaths) {
        // An empty reference still takes a slot, which keeps later materials lined up with their
        // submeshes.
        loaded.push_back(ref.empty() ? nullptr : library->LoadMaterial(ref.path));
    }
    SetSharedMaterials(std::move(loaded));
}

void MeshRenderer::Awake() {
    ResolveMaterialPaths();
}

void MeshRenderer::OnEnable() {
    GetScene()->Module<RenderWorld>().Register(this);
}

void MeshRenderer::OnDisable() {
    // Looks the world up and accepts null, since without one there is no registration to undo.
    if (auto* world = GetScene()->FindModule<RenderWorld>())
        world->Unregister(this);
}

}  // namespace platform
