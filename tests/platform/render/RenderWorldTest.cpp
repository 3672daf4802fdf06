/*
 * Checks how a scene's cameras, mesh renderers, lights and overlays turn into the lists a renderer
 * draws, using a NullRenderer whose lists can be read back. The DrawListOrder tests place boxes
 * around one camera, render, and compare the resulting items, so sorting, culling and submesh
 * handling are all seen through the finished list. The RenderWorld tests question the scene's
 * module about its camera, light and overlay order. The MeshFilter tests need no renderer: they
 * compare mesh pointers and bounds to see when a primitive is built, shared or replaced.
 */
#include "platform/render/RenderWorld.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"

namespace platform {
namespace {

class DrawListOrder : public ::testing::Test {
protected:
    Scene scene;
    Camera* cam = nullptr;
    std::shared_ptr<Material> opaque = std::make_shared<Material>("lit");
    std::shared_ptr<Material> glass = std::make_shared<Material>("transparent");
    NullRenderer renderer;

    void SetUp() override {
        cam = scene.CreateNode("Camera")->AddComponent<Camera>();  // at the origin, looking +z
    }
    // Builds the least that can be drawn, a box filter plus a renderer, and returns the renderer
    // so a test can disable it or reach its node. The name matters, since Drawn() reports items by
    // it.
    MeshRenderer* Cube(const std::string& name, float z, std::shared_ptr<Material> m, float x = 0) {
        Node* n = scene.CreateNode(name);
        n->SetPosition({x, 0, z});
        n->AddComponent<MeshFilter>()->shape.primitive = PrimitiveType::Box;
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Renders one frame and returns the node names in list order for the fixture's only camera.
    // Having no list counts as nothing drawn, so List(0) is never asked for when there is none.
    std::vector<std::string> Drawn() {
        renderer.Render(scene, RenderTarget{540, 960});
        std::vector<std::string> names;
        if (renderer.ListCount() == 0)
            return names;
        for (const auto& item : renderer.List(0).items)
            names.push_back(item.renderer->GetNode().Name());
        return names;
    }
};

// The cubes are made in mixed order so that creation order cannot pass for a sorted result. Opaque
// depths must come out as 8, 30 and transparent ones as 25, 12, 5.
TEST_F(DrawListOrder, OpaqueFrontToBackThenTransparentBackToFront) {
    Cube("glassNear", 5, glass);
    Cube("opaqueFar", 30, opaque);
    Cube("glassFar", 25, glass);
    Cube("opaqueNear", 8, opaque);
    Cube("glassMid", 12, glass);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"opaqueNear", "opaqueFar", "glassFar", "glassMid",
                                                 "glassNear"}));
    EXPECT_EQ(renderer.List(0).firstTransparent, 2u);
}

// The queue outranks distance: "late" at z 3 is nearer than "normal" at z 40, yet its queue of
// 2100 puts it second.
TEST_F(DrawListOrder, RenderQueueComesBeforeDistance) {
    auto late = std::make_shared<Material>("lit");
    late->renderQueue = 2100;
    auto overlay = std::make_shared<Material>("transparent");
    overlay->renderQueue = 4000;
    Cube("late", 3, late);
    Cube("normal", 40, opaque);
    Cube("overlayNear", 4, overlay);
    Cube("glassNear", 6, glass);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"normal", "late", "glassNear", "overlayNear"}));
}

TEST_F(DrawListOrder, SkipsWhatTheCameraCannotSeeOrShouldNotDraw) {
    Cube("visible", 10, opaque);
    Cube("behind", -10, opaque);
    Cube("farSide", 10, opaque, 500);
    Cube("beyondFar", 2000, opaque);
    // An inactive node and a disabled renderer are separate switches, and either one alone must
    // keep its cube out.
    Cube("hidden", 12, opaque)->GetNode().SetActive(false);
    Cube("disabled", 12, opaque)->SetEnabled(false);
    MeshRenderer* otherLayer = Cube("otherLayer", 12, opaque);
    otherLayer->GetNode().SetLayer(5);
    // Clears bit 5 alone, so this camera still sees every layer but 5.
    cam->cullingMask = ~(1 << 5);
    Node* noMesh = scene.CreateNode("noMesh");
    noMesh->SetPosition({0, 0, 10});
    noMesh->AddComponent<MeshRenderer>();
    // A dynamic mesh is drawn even with stale bounds, since it is rebuilt every frame.
    MeshRenderer* dyn = Cube("dynamicStale", -10, opaque);
    auto mesh = std::make_shared<Mesh>();
    MeshPrimitives::Box(*mesh);
    mesh->dynamic = true;
    dyn->GetNode().GetComponent<MeshFilter>()->SetMesh(mesh);
    // The stale cube comes first because front to back ranks its depth of -10 before 10.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"dynamicStale", "visible"}));
}

TEST_F(DrawListOrder, EachSubmeshDrawsWithItsSlot) {
    Node* n = scene.CreateNode("two");
    n->SetPosition({0, 0, 10});
    auto mesh = std::make_shared<Mesh>();
    MeshPrimitives::Box(*mesh);
    // The tail is copied out before the resize cuts it off. 18 is a multiple of 3, so no triangle
    // is split between the two submeshes.
    std::vector<std::uint32_t> second(mesh->Indices().begin() + 18, mesh->Indices().end());
    mesh->Indices().resize(18);
    // Indices() is submesh 0, so the first list pushed here is submesh 1 and pairs with material
    // slot 1.
    mesh->submeshes.push_back(std::move(second));
    mesh->submeshes.push_back({0, 1, 2});  // no slot for this one
    n->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({glass, opaque});
    renderer.Render(scene, RenderTarget{540, 960});
    const auto& items = renderer.List(0).items;
    // Three submeshes with two slots give two items. Submesh 1 leads because its material is
    // opaque, while submesh 0 uses glass.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].submesh, 1u);
    EXPECT_EQ(items[0].material, opaque.get());
    EXPECT_EQ(items[1].submesh, 0u);
    EXPECT_EQ(items[1].material, glass.get());
    // An empty slot still draws, with the default material.
    r->SetSharedMaterials({nullptr});
    renderer.Render(scene, RenderTarget{540, 960});
    // With a single slot, submeshes 1 and 2 have no material slot and only submesh 0 is left.
    ASSERT_EQ(renderer.List(0).items.size(), 1u);
    EXPECT_EQ(renderer.List(0).items[0].material, &scene.Module<RenderWorld>().DefaultMaterial());
}

TEST_F(DrawListOrder, ItemsCarryTheTransformAndPropertyBlock) {
    MeshRenderer* r = Cube("cube", 10, opaque);
    r->GetNode().SetLocalScale({2, 2, 2});
    MaterialPropertyBlock block;
    block.SetColor("_Color", glm::vec4(0, 1, 0, 1));
    r->SetPropertyBlock(block);
    renderer.Render(scene, RenderTarget{300, 200});
    const DrawList& list = renderer.List(0);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].model, r->GetNode().LocalToWorld());
    ASSERT_NE(list.items[0].block, nullptr);
    EXPECT_EQ(list.items[0].block->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    // The camera sits at the origin looking along +z, so the depth is the cube's z. Scaling the
    // cube about its own position does not change it.
    EXPECT_NEAR(list.items[0].depth, 10.0f, 1e-4f);
    EXPECT_EQ(list.width, 300);
    EXPECT_EQ(cam->PixelHeight(), 200);
}

TEST(RenderWorld, MainCameraIsTheLowestDepthAndLightsRegisterWhileEnabled) {
    Scene scene;
    // Camera::Main() is given no scene, so this one must be made current first. It is cleared
    // again at the end because the scene is a local about to be destroyed.
    Scene::SetCurrent(&scene);
    auto* a = scene.CreateNode("A")->AddComponent<Camera>();
    auto* b = scene.CreateNode("B")->AddComponent<Camera>();
    auto* c = scene.CreateNode("C")->AddComponent<Camera>();
    b->depth = -1;
    c->depth = -1;
    RenderWorld& world = scene.Module<RenderWorld>();
    EXPECT_EQ(world.MainCamera(), b);
    EXPECT_EQ(Camera::Main(), b);
    std::vector<Camera*> order;
    world.CamerasInRenderOrder(order);
    // b and c tie at -1 and keep their creation order; a follows with its higher default depth.
    EXPECT_EQ(order, (std::vector<Camera*>{b, c, a}));
    b->SetEnabled(false);
    EXPECT_EQ(world.MainCamera(), c);

    EXPECT_EQ(world.MainLight(), nullptr);
    auto* sun = scene.CreateNode("Sun")->AddComponent<Light>();
    auto* moon = scene.CreateNode("Moon")->AddComponent<Light>();
    // Nothing sets the two lights apart here, so the one added first wins.
    EXPECT_EQ(world.MainLight(), sun);
    sun->GetNode().SetActive(false);
    EXPECT_EQ(world.MainLight(), moon);
    // Turning 90 degrees about x carries the forward axis (0, 0, 1) to (0, -1, 0).
    moon->GetNode().SetEulerAngles({90, 0, 0});  // pointing down
    EXPECT_NEAR(moon->Direction().y, -1.0f, 1e-5f);
    Scene::SetCurrent(nullptr);
}

// Overlays sort by their number, and equal numbers keep the order they were added in, which is why
// hud stays ahead of again at 0.
TEST(RenderWorld, OverlaysKeepTheirOrder) {
    Scene scene;
    RenderWorld& world = scene.Module<RenderWorld>();
    DrawList2D hud, popup, background, again;
    world.AddOverlay(&hud, 0);
    world.AddOverlay(&popup, 10);
    world.AddOverlay(&background, -5);
    world.AddOverlay(&again, 0);
    ASSERT_EQ(world.OverlayCount(), 4u);
    EXPECT_EQ(world.OverlayAt(0), &background);
    EXPECT_EQ(world.OverlayAt(1), &hud);
    EXPECT_EQ(world.OverlayAt(2), &again);
    EXPECT_EQ(world.OverlayAt(3), &popup);
    world.AddOverlay(&hud, 20);  // re-adding moves it
    world.RemoveOverlay(&popup);
    ASSERT_EQ(world.OverlayCount(), 3u);
    EXPECT_EQ(world.OverlayAt(2), &hud);
}

TEST(RenderWorld, OverlayProducersRefillTheirListsBeforeTheRendererReadsThem) {
    Scene scene;
    RenderWorld& world = scene.Module<RenderWorld>();
    DrawList2D hud;
    world.AddOverlay(&hud);
    int builds = 0;
    // Frame n fills the list with n batches, so the count shows whether this ran before the list
    // was read: a renderer that read first would report 0 and then 1. Without Clear() the second
    // frame would hold 1 + 2 = 3.
    world.OnBeforeRender.Subscribe([&] {
        ++builds;
        hud.Clear();
        for (int i = 0; i < builds; ++i)
            hud.batches.push_back(Batch2D{nullptr, 0, 6});
    });
    NullRenderer renderer;
    renderer.Render(scene, RenderTarget{});
    EXPECT_EQ(renderer.OverlayBatches(), 1u);
    renderer.Render(scene, RenderTarget{});
    EXPECT_EQ(renderer.OverlayBatches(), 2u);
    EXPECT_EQ(renderer.FramesRendered(), 2);
}

TEST(MeshFilter, PrimitiveIsBuiltOnceSharedByCopiesAndRebuiltWhenChanged) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    auto* f = n->AddComponent<MeshFilter>();
    // A new filter's shape names no primitive, so there is nothing to build yet.
    EXPECT_EQ(f->GetMesh(), nullptr);
    f->shape.primitive = PrimitiveType::Sphere;
    Mesh* first = f->GetMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f->GetMesh(), first);
    auto* copy = scene.Instantiate(*n)->GetComponent<MeshFilter>();
    EXPECT_EQ(copy->GetMesh(), first);
    // Radius 2 gives a width of 4, while the copy has its own shape and must stay at width 1. The
    // mesh they shared can therefore not be edited in place.
    f->shape.radius = 2.0f;
    Mesh* second = f->GetMesh();
    EXPECT_NE(second, nullptr);
    EXPECT_NEAR(second->GetBounds().Size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(copy->GetMesh()->GetBounds().Size().x, 1.0f, 1e-4f);
    auto own = std::make_shared<Mesh>();
    // An assigned mesh takes precedence over the shape, and assigning null falls back to the shape
    // instead of leaving the filter empty.
    f->SetMesh(own);
    EXPECT_EQ(f->GetMesh(), own.get());
    f->SetMesh(nullptr);
    EXPECT_NE(f->GetMesh(), own.get());
    EXPECT_EQ(f->GetMesh()->name, "Sphere");
    // A description that cannot make a mesh draws nothing instead of throwing every frame.
    f->shape.segments = 1;
    ASSERT_NE(f->GetMesh(), nullptr);
    EXPECT_TRUE(f->GetMesh()->positions.empty());
}

// Filters made apart (each instance of a prefab builds its primitive on first use) share the
// mesh of an equal shape, so their renderers can be drawn together.
TEST(MeshFilter, EqualPrimitivesShareOneMeshAcrossFiltersMadeApart) {
    Scene scene;
    auto make = [&](const char* name, float radius) {
        auto* f = scene.CreateNode(name)->AddComponent<MeshFilter>();
        f->shape.primitive = PrimitiveType::Sphere;
        f->shape.radius = radius;
        return f;
    };
    MeshFilter* a = make("a", 0.75f);
    MeshFilter* b = make("b", 0.75f);
    MeshFilter* c = make("c", 1.25f);
    ASSERT_NE(a->GetMesh(), nullptr);
    EXPECT_EQ(a->GetMesh(), b->GetMesh());
    EXPECT_NE(a->GetMesh(), c->GetMesh()) << "another shape, another mesh";
    EXPECT_NEAR(c->GetMesh()->GetBounds().Size().x, 2.5f, 1e-4f);
    b->shape.radius = 1.25f;
    EXPECT_EQ(b->GetMesh(), c->GetMesh()) << "a changed shape finds the mesh of its new shape";
    EXPECT_NEAR(a->GetMesh()->GetBounds().Size().x, 1.5f, 1e-4f) << "the others keep theirs";
}

}  // namespace
}  // namespace platform
