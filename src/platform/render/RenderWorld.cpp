/*
 * Keeps the lists of enabled renderers, cameras and lights and turns them into sorted draw lists.
 * Components register and unregister themselves; the lists hold plain pointers and own nothing,
 * and destroyed entries are skipped when read. For each camera, BuildDrawList filters renderers by
 * layer, mesh and view frustum, emits one item per drawable submesh and sorts the items with
 * DrawsBefore. Each renderer carries an order number from registration, so ties resolve the same
 * way whatever its place in the list.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

// Keeps the remaining entries in enable order, which decides the main light and the order of
// cameras of equal depth.
template <class T>
void EraseOrdered(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// The order number and submesh index settle what queue and depth leave equal. std::sort is not
// stable, so without them equal items could swap places between frames and flicker.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.depth != b.depth) {
        // Blended items need what is behind them drawn first; opaque ones front to back so the
        // depth test rejects hidden fragments early.
        bool blended = a.queue >= RenderQueue::FirstTransparent;
        return blended ? a.depth > b.depth : a.depth < b.depth;
    }
    if (a.order != b.order)
        return a.order < b.order;
    return a.submesh < b.submesh;
}

// Gribb-Hartmann planes of a GL clip matrix: a point p is inside when dot(plane, (p, 1)) >= 0
// for all six.
void FrustumPlanes(const glm::mat4& m, glm::vec4 (&planes)[6]) {
    glm::vec4 row[4];
    // glm stores matrices by column, so row i has to be gathered from element i of each column.
    for (int i = 0; i < 4; ++i)
        row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (auto& p : planes)
        p /= glm::length(glm::vec3(p));
}

// r is the box's half-size measured along the plane normal, and the box is outside once its centre
// lies further than r behind a plane. With half sizes of 1 and normal (1, 0, 0), r is 1: a centre
// 1.5 behind is rejected, one 0.5 behind is kept. A box near a frustum corner may pass although it
// is not visible, which costs a draw but loses nothing.
bool BoxOutside(const glm::vec4 (&planes)[6], const Bounds& box) {
    glm::vec3 c = box.Center(), e = box.Size() * 0.5f;
    for (const auto& p : planes) {
        float r = glm::dot(e, glm::abs(glm::vec3(p)));
        if (glm::dot(glm::vec3(p), c) + p.w < -r)
            return true;
    }
    return false;
}

}  // namespace

RenderWorld::RenderWorld(Scene& scene) : _scene(scene) {}
RenderWorld::~RenderWorld() = default;

// With 10 renderers this reserves 266 places, with 300 it reserves 600. Both parallel vectors need
// the room, as they grow together.
void RenderWorld::ReserveHeadroom() {
    const std::size_t target = _renderers.size() + std::max(_renderers.size(), HEADROOM);
    _renderers.reserve(target);
    _rendererOrder.reserve(target);
}

void RenderWorld::Register(MeshRenderer* renderer) {
    if (std::find(_renderers.begin(), _renderers.end(), renderer) != _renderers.end())
        return;
    _renderers.push_back(renderer);
    // The number is kept in step with the pointer and never reassigned while registered; enabling
    // again gives a new, higher one.
    _rendererOrder.push_back(_nextOrder++);
}

void RenderWorld::Unregister(MeshRenderer* renderer) {
    for (std::size_t i = _renderers.size(); i-- > 0;) {
        if (_renderers[i] != renderer)
            continue;
        // Fills the gap with the last entry instead of shifting, so _renderers does not stay in
        // enable order. The order number has to move with its pointer, or draw ties would follow
        // the wrong renderer.
        _renderers[i] = _renderers.back();
        _rendererOrder[i] = _rendererOrder.back();
        _renderers.pop_back();
        _rendererOrder.pop_back();
        return;
    }
}

void RenderWorld::Register(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end())
        return;
    // A camera enabled after SetScreenSize would otherwise miss the current size until the next
    // call.
    camera->SetPixelSize(_width, _height);
    _cameras.push_back(camera);
}

void RenderWorld::Unregister(Camera* camera) {
    EraseOrdered(_cameras, camera);
}

void RenderWorld::Register(Light* light) {
    if (std::find(_lights.begin(), _lights.end(), light) == _lights.end())
        _lights.push_back(light);
}

void RenderWorld::Unregister(Light* light) {
    EraseOrdered(_lights, light);
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : _cameras) {
        if (c->IsDestroyed())
            continue;
        // The strict comparison keeps the earlier camera when depths are equal.
        if (!best || c->depth < best->depth)
            best = c;
    }
    return best;
}

Light* RenderWorld::MainLight() const {
    for (Light* l : _lights) {
        if (!l->IsDestroyed())
            return l;
    }
    return nullptr;
}

void RenderWorld::CamerasInRenderOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* c : _cameras) {
        if (!c->IsDestroyed())
            out.push_back(c);
    }
    // Insertion sort: stable without a buffer, and there are only a few cameras.
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Swapping only on strictly smaller depth keeps cameras of equal depth in enable order.
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) {
            std::swap(out[j], out[j - 1]);
        }
    }
}

void RenderWorld::AddOverlay(const DrawList2D* list, int order) {
    if (!list)
        return;
    // Removing first means a list is held at most once, and adding it again moves it to its new
    // order.
    RemoveOverlay(list);
    // upper_bound lands behind entries of equal order: adding order 0 to 0, 0, 5 inserts at index
    // 2.
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    _overlays.insert(at, Overlay{list, order});
}

void RenderWorld::RemoveOverlay(const DrawList2D* list) {
    auto it = std::find_if(_overlays.begin(), _overlays.end(),
                           [list](const Overlay& e) { return e.list == list; });
    if (it != _overlays.end())
        _overlays.erase(it);
}

void RenderWorld::SetScreenSize(int width, int height) {
    // Zero or negative sizes become 1, so cameras never receive an empty target.
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    for (Camera* c : _cameras)
        c->SetPixelSize(_width, _height);
}

const Material& RenderWorld::DefaultMaterial() const {
    // Built on the first call and shared by all worlds; it lives until the program ends, so draw
    // items can keep its address.
    static const Material material(ShaderName::Lit);
    return material;
}

// The items store raw pointers to renderers, meshes, materials and property blocks, so the list is
// usable only while those stay alive and in place. Clearing `out` first lets callers reuse one
// list from frame to frame.
void RenderWorld::BuildDrawList(const Camera& camera, DrawList& out) const {
    out.Clear();
    out.camera = &camera;
    out.width = camera.PixelWidth();
    out.height = camera.PixelHeight();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.cameraPosition = camera.GetNode().Position();
    // Normalised so that the dot product below gives depth as a distance along the view axis.
    out.cameraForward = glm::normalize(camera.GetNode().Forward());

    glm::vec4 planes[6];
    FrustumPlanes(out.viewProjection, planes);

    for (std::size_t r = 0; r < _renderers.size(); ++r) {
        MeshRenderer* renderer = _renderers[r];
        const Node& node = renderer->GetNode();
        if (renderer->IsDestroyed() || node.IsDestroyed())
            continue;
        if (!camera.DrawsLayer(node.Layer()))
            continue;
        MeshFilter* filter = renderer->Filter();
        Mesh* mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh || mesh->positions.empty())
            continue;
        Bounds bounds = renderer->WorldBounds(*mesh);
        if (!mesh->dynamic && BoxOutside(planes, bounds))
            continue;
        float depth = glm::dot(bounds.Center() - out.cameraPosition, out.cameraForward);
        const glm::mat4& model = node.LocalToWorld();
        // A renderer without materials counts as having one slot, so its first submesh is drawn
        // with the default material. With 3 submeshes, 0 materials give 1 slot and 5 materials
        // give 3.
        const std::size_t slots =
            std::min(renderer->MaterialCount() == 0 ? std::size_t{1} : renderer->MaterialCount(),
                     mesh->submeshes.size());
        for (std::size_t s = 0; s < slots; ++s) {
            if (mesh->submeshes[s].empty())
                continue;
            const Material* material = renderer->SharedMaterial(s);
            if (!material)
                material = &DefaultMaterial();
            DrawItem item;
            item.renderer = renderer;
            item.mesh = mesh;
            item.submesh = static_cast<std::uint32_t>(s);
            item.material = material;
            item.block = renderer->PropertyBlock();
            item.model = model;
            // One depth, taken at the centre of the bounds, serves all submeshes of a renderer;
            // within a queue they therefore stay together in submesh order unless another renderer
            // ties.
            item.depth = depth;
            item.queue = material->Queue();
            item.order = _rendererOrder[r];
            out.items.push_back(item);
        }
    }
    std::sort(out.items.begin(), out.items.end(), DrawsBefore);
    // The binary search relies on the sort putting queue first. It gives the index of the first
    // blended item, or the item count when there is none.
    out.firstTransparent = static_cast<std::size_t>(
        std::partition_point(
            out.items.begin(), out.items.end(),
            [](const DrawItem& i) { return i.queue < RenderQueue::FirstTransparent; }) -
        out.items.begin());
}

}  // namespace platform
