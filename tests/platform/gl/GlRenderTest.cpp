/*
 * Draws small scenes into the shared 64x64 target and checks the pixels read back against colours
 * worked out by hand. A test fills the fixture's scene with quads, lights, settings or meshes,
 * calls Render, which draws and then refreshes `pixels`, and looks at them through At or Centre
 * with a small tolerance. The scene is new for each test, so its render settings need no
 * restoring. The target and its renderer live as long as the program, so upload counts are
 * compared with an earlier reading, and the static Time is reset by the test that moves it.
 */
#include <gtest/gtest.h>

#include "GlTestScene.h"
#include "platform/core/Time.h"
#include "platform/render/ProceduralTexture.h"

namespace platform::gl {
namespace {

TEST_F(GlScene, ClearsToTheCameraBackground) {
    camera->backgroundColor = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
    Render();
    // Channels come back as bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153.
    EXPECT_TRUE(Near(At(0, 0), {51, 102, 153}));
    EXPECT_TRUE(Near(At(kSize - 1, kSize - 1), {51, 102, 153}));
}

// Blending needs the red already in the target when the nearer blue arrives: half of each gives
// 0.5 * 255 = 127.5 in red and blue. The render queue has to decide this, since creation order is
// wrong in one of the two passes.
TEST_F(GlScene, HalfTransparentBlueOverOpaqueRedIsPurpleWhateverTheOrder) {
    for (bool blueFirst : {false, true}) {
        // A scene per pass keeps the first pass's quads out of the second. The fixture's Quad and
        // Render work on its own `scene`, so the loop builds and draws by hand.
        Scene fresh;
        Camera* cam = fresh.CreateNode("Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = glm::vec4(0, 0, 0, 1);
        auto add = [&](const char* name, float z, std::shared_ptr<Material> m) {
            Node* n = fresh.CreateNode(name);
            n->SetPosition({0, 0, z});
            auto* f = n->AddComponent<MeshFilter>();
            f->shape.primitive = PrimitiveType::Quad;
            f->shape.size = {100, 100, 0};
            n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        };
        auto blue = Mat("transparent", {0, 0, 1, 0.5f});
        blue->shader = "unlit";
        blue->renderQueue = RenderQueue::Transparent;
        if (blueFirst)
            add("blue", 5, blue);
        add("red", 10, Mat("unlit", {1, 0, 0, 1}));
        if (!blueFirst)
            add("blue", 5, blue);
        SharedTarget().Render(fresh);
        SharedTarget().ReadPixels(pixels);
        EXPECT_TRUE(Near(Centre(), {128, 0, 128}, 3)) << "blue added first: " << blueFirst;
    }
}

// The glass is created first and lies behind the wall. Blended over it by mistake, it would give
// about (0, 128, 128) instead of pure green.
TEST_F(GlScene, TransparentBehindOpaqueIsHidden) {
    auto glass = Mat("transparent", {0, 0, 1, 0.5f});
    glass->shader = "unlit";
    glass->renderQueue = RenderQueue::Transparent;
    Quad("glass", 20, glass);
    Quad("wall", 10, Mat("unlit", {0, 1, 0, 1}));
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
}

TEST_F(GlScene, NearerOpaqueWinsTheDepthTest) {
    // At depth 5 the view reaches 5 * tan 30° = 2.89 units from the axis, so this quad's half size
    // of 1 covers about 11 pixels each way from the centre and leaves (2, 2) to the far quad.
    Quad("near", 5, Mat("unlit", {0, 1, 0, 1}), {2, 2});
    Quad("far", 10, Mat("unlit", {1, 0, 0, 1}));
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    // Outside the small near quad the far one shows.
    EXPECT_TRUE(Near(At(2, 2), {255, 0, 0}));
}

// One depth along the view axis and the colour a white quad must have there.
struct FogCase {
    const char* name;
    float depth;
    glm::ivec3 expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FogCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because GlScene already derives from
// ::testing::Test and a second Test base would be ambiguous.
class GlFog : public GlScene, public ::testing::WithParamInterface<FogCase> {};

// The share of fog grows linearly from start to end and is clamped to 0..1: depth 15 gives (15 -
// 10) / (30 - 10) = 0.25, which leaves red and green at 0.75 * 255 = 191 while blue stays full in
// both colours.
TEST_P(GlFog, BlendsTowardsTheFogColourWithDepth) {
    // Held by reference, so that the writes reach the settings the renderer reads.
    RenderSettings& s = scene.Module<RenderWorld>().Settings();
    s.fog = true;
    s.fogColor = glm::vec4(0, 0, 1, 1);
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    Quad("white", GetParam().depth, Mat("unlit", {1, 1, 1, 1}), {400, 400});
    Render();
    EXPECT_TRUE(Near(Centre(), GetParam().expected)) << GetParam().name;
}

// The last argument turns each case name into a part of the test name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Depths, GlFog,
                         ::testing::Values(FogCase{"beforeStart", 8, {255, 255, 255}},
                                           FogCase{"halfway", 20, {128, 128, 255}},
                                           FogCase{"quarter", 15, {191, 191, 255}},
                                           FogCase{"pastEnd", 60, {0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Same depth as the pastEnd case, which turns fully blue; here the fog colour is set but the
// switch is left alone, so white must survive.
TEST_F(GlScene, FogOffLeavesFarObjectsTheirColour) {
    scene.Module<RenderWorld>().Settings().fogColor = glm::vec4(0, 0, 1, 1);
    Quad("white", 60, Mat("unlit", {1, 1, 1, 1}), {400, 400});
    Render();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
}

struct LightCase {
    const char* name;
    glm::vec3 lightEuler;  // the light shines along its forward axis
    float expected;        // of 255, for a white surface
};

void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

class GlLighting : public GlScene, public ::testing::WithParamInterface<LightCase> {};

// Expected brightness is ambient 0.2 plus intensity 0.5 times the cosine between the light and the
// surface, never below zero. Head on that is 0.2 + 0.5 = 0.7; at sixty degrees 0.2 + 0.25 = 0.45.
// From behind the cosine is -1, and without the clamp the wall would lose its ambient part as
// well.
TEST_P(GlLighting, LambertPlusAmbient) {
    RenderSettings& s = scene.Module<RenderWorld>().Settings();
    s.ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    Node* sun = scene.CreateNode("Sun");
    sun->SetEulerAngles(GetParam().lightEuler);
    auto* light = sun->AddComponent<Light>();
    light->color = glm::vec4(1);
    light->intensity = 0.5f;
    Quad("wall", 10, Mat("lit", {1, 1, 1, 1}));
    Render();
    // The cast truncates, so half is added to round: 0.45 * 255 = 114.75 becomes 115, not 114.
    int v = static_cast<int>(GetParam().expected * 255.0f + 0.5f);
    EXPECT_TRUE(Near(Centre(), {v, v, v})) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, GlLighting,
    ::testing::Values(LightCase{"headOn", {0, 0, 0}, 0.7f},          // along +z onto the -z face
                      LightCase{"sixtyDegrees", {0, 60, 0}, 0.45f},  // cos 60 = 0.5
                      LightCase{"fromBehind", {0, 180, 0}, 0.2f},
                      LightCase{"grazing", {0, 90, 0}, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlScene, BackFacesAreCulledUnlessTheMaterialSaysOff) {
    auto m = Mat("unlit", {1, 1, 0, 1});
    // The renderer is kept to turn its node later; the material is shared, so a change to `m`
    // shows in the next Render without being set again.
    MeshRenderer* r = Quad("quad", 10, m);
    r->GetNode().SetEulerAngles({0, 180, 0});  // its front now faces away
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    m->cull = CullMode::Off;
    Render();
    EXPECT_TRUE(Near(Centre(), {255, 255, 0}));
    // With Front culled and the quad turned back to face the camera, it must vanish again. This
    // tells Front apart from Off.
    m->cull = CullMode::Front;
    r->GetNode().SetEulerAngles({0, 0, 0});
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(GlScene, TexturesKeepTheirTopRowUpOnScreen) {
    // 2x2 checker: red top-left, blue top-right (texture rows top to bottom).
    ProceduralTextureDesc d;
    // Two cells across two texels make each texel one cell, and nearest filtering keeps the
    // colours from mixing between them. A picture flipped top to bottom would show blue at (8, 8).
    d.pattern = TexturePattern::Checker;
    d.width = d.height = 2;
    d.count = 2;
    d.colorA = glm::vec4(1, 0, 0, 1);
    d.colorB = glm::vec4(0, 0, 1, 1);
    d.nearest = true;
    auto m = Mat("unlit", {1, 1, 1, 1});
    m->SetMainTexture(ProceduralTexture::Create(d));
    // A quad exactly filling the view at depth 10.
    float h = 2.0f * 10.0f * std::tan(glm::radians(30.0f));
    // h = 2 * 10 * tan 30° = 11.55 is the view height at depth 10, and also its width as the
    // target is square, so each texel covers 32x32 pixels.
    Quad("picture", 10, m, {h, h});
    Render();
    EXPECT_TRUE(Near(At(8, 8), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kSize - 8, 8), {0, 0, 255}));
    EXPECT_TRUE(Near(At(8, kSize - 8), {0, 0, 255}));
    EXPECT_TRUE(Near(At(kSize - 8, kSize - 8), {255, 0, 0}));
}

// Two half-width quads, centred a quarter of the view either side of the axis, share one material.
// Red must stay on the left: writing the block's colour into the material itself would turn both
// green.
TEST_F(GlScene, PropertyBlockColourOverridesTheMaterialForOneRenderer) {
    auto shared = Mat("unlit", {1, 0, 0, 1});
    float h = 2.0f * 10.0f * std::tan(glm::radians(30.0f));
    Quad("left", 10, shared, {h / 2, h}, {-h / 4, 0});
    MeshRenderer* right = Quad("right", 10, shared, {h / 2, h}, {h / 4, 0});
    MaterialPropertyBlock block;
    block.SetColor("_Color", glm::vec4(0, 1, 0, 1));
    right->SetPropertyBlock(block);
    Render();
    EXPECT_TRUE(Near(At(8, 32), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kSize - 8, 32), {0, 255, 0}));
}

TEST_F(GlScene, OverlayDrawsOnTopInPixelsFromTheTopLeft) {
    Quad("wall", 10, Mat("unlit", {0, 0, 1, 1}));
    DrawList2D overlay;
    // A half-transparent white square over the top-left 16x16 pixels.
    const glm::vec4 c(1, 1, 1, 0.5f);
    overlay.vertices = {
        {{0, 0}, {0, 0}, c}, {{16, 0}, {1, 0}, c}, {{16, 16}, {1, 1}, c}, {{0, 16}, {0, 1}, c}};
    // Triangles 0-1-2 and 0-2-3 share the diagonal, so no pixel of the square is blended twice.
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.batches = {Batch2D{nullptr, 0, 6}};
    scene.Module<RenderWorld>().AddOverlay(&overlay);
    Render();
    // Half white over blue gives 127.5 in red and green and leaves blue full. The sample at (4,
    // kSize - 4) would be the tinted one if y ran upwards.
    EXPECT_TRUE(Near(At(4, 4), {128, 128, 255}, 3));
    EXPECT_TRUE(Near(At(20, 4), {0, 0, 255}));
    EXPECT_TRUE(Near(At(4, kSize - 4), {0, 0, 255}));
    // The world was given a pointer to a local that dies before the fixture's scene, so it has to
    // be taken out here.
    scene.Module<RenderWorld>().RemoveOverlay(&overlay);
}

// Looking level must show the horizon colour, and straight up or down the end colours. The wider
// tolerance of 8 allows for the centre pixel lying half a pixel off the view axis, slightly into
// the gradient.
TEST_F(GlScene, SkyGradientFollowsTheViewElevation) {
    auto sky = std::make_shared<Material>("sky");
    sky->SetColor("_TopColor", glm::vec4(0, 0, 1, 1));
    sky->SetColor("_HorizonColor", glm::vec4(1, 1, 1, 1));
    sky->SetColor("_BottomColor", glm::vec4(0, 1, 0, 1));
    scene.Module<RenderWorld>().Settings().skybox = sky;
    RenderSettings& s = scene.Module<RenderWorld>().Settings();
    s.fog = true;  // the sky is never fogged
    s.fogColor = glm::vec4(1, 0, 0, 1);
    // With the fog ending at 0.1, anything fogged would come out fully red, so a fogged sky could
    // not pass by chance.
    s.fogEndDistance = 0.1f;
    s.fogStartDistance = 0.0f;
    camera->clearFlags = CameraClearFlags::Skybox;
    Render();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}, 8));
    camera->GetNode().SetEulerAngles({-90, 0, 0});  // straight up
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 255}, 8));
    camera->GetNode().SetEulerAngles({90, 0, 0});  // straight down
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}, 8));
    // A solid-colour camera ignores the sky.
    camera->clearFlags = CameraClearFlags::SolidColor;
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(GlScene, DynamicMeshChangesShowAndUnchangedMeshesAreNotResent) {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    MeshPrimitives::Quad(*mesh, {100, 100});
    MeshRenderer* r = Quad("dyn", 10, Mat("unlit", {1, 1, 1, 1}));
    // The mesh takes over from the primitive set up by Quad; otherwise the 100-unit shape would
    // still cover the centre after the shrink.
    r->GetNode().GetComponent<MeshFilter>()->SetMesh(mesh);
    Render();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    // The renderer counts across tests, so only the difference from this reading means anything.
    const std::uint64_t uploads = SharedTarget().Renderer().Meshes().Uploads();
    Render();
    EXPECT_EQ(SharedTarget().Renderer().Meshes().Uploads(), uploads);
    // Shrink it to a sliver in the top-left corner.
    for (auto& p : mesh->positions)
        p = p * 0.001f + glm::vec3(-5, 5, 0);
    // One colour per vertex, sized from the positions. Positions and colours change together, yet
    // MarkDirty must lead to a single upload.
    mesh->colors.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 1));
    mesh->MarkDirty();
    Render();
    EXPECT_EQ(SharedTarget().Renderer().Meshes().Uploads(), uploads + 1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

// A streamed mesh whose vertices alone changed keeps its index list on the GPU and still draws
// what its vertices say; a list that names more vertices than the mesh now has is checked again,
// its triangles dropped instead of read past the buffer.
TEST_F(GlScene, StreamedVerticesAloneAreResentAndTheKeptIndexListStillFits) {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    MeshPrimitives::Quad(*mesh, {100, 100});
    MeshRenderer* r = Quad("dyn", 10, Mat("unlit", {1, 1, 1, 1}));
    r->GetNode().GetComponent<MeshFilter>()->SetMesh(mesh);
    Render();
    // A copy, since the loop below overwrites the positions in place.
    const std::vector<glm::vec3> square = mesh->positions;
    const std::uint64_t uploads = SharedTarget().Renderer().Meshes().Uploads();
    for (auto& p : mesh->positions)
        p = p * 0.001f + glm::vec3(-5, 5, 0);
    mesh->MarkVerticesDirty();
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    mesh->positions = square;
    mesh->MarkVerticesDirty();
    Render();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    // One upload for the shrink and one for the restore.
    EXPECT_EQ(SharedTarget().Renderer().Meshes().Uploads(), uploads + 2);
    // Every triangle needs three corners, and only vertices 0 and 1 are left, so none can be
    // drawn.
    mesh->positions.resize(2);
    mesh->MarkVerticesDirty();
    Render();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

// Each channel is a product: 0.5 * 1, 1 * 0.5 and 0 * 1 give (128, 128, 0). Vertex colour alone
// would give (128, 255, 0), material colour alone (255, 128, 255).
TEST_F(GlScene, VertexColoursMultiplyTheMaterialColour) {
    auto mesh = std::make_shared<Mesh>();
    MeshPrimitives::Quad(*mesh, {100, 100});
    mesh->colors.assign(4, glm::vec4(0.5f, 1, 0, 1));
    MeshRenderer* r = Quad("tinted", 10, Mat("unlit", {1, 0.5f, 1, 1}));
    r->GetNode().GetComponent<MeshFilter>()->SetMesh(mesh);
    Render();
    EXPECT_TRUE(Near(Centre(), {128, 128, 0}));
}

TEST_F(GlScene, WaterRipplesMoveWithTime) {
    Node* sun = scene.CreateNode("Sun");
    sun->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto water = Mat("water", {0.1f, 0.4f, 0.8f, 1});
    water->SetFloat("_RippleScale", 1.0f);
    water->SetFloat("_RippleStrength", 0.8f);
    Node* n = scene.CreateNode("Water");
    n->SetPosition({0, -2, 10});
    auto* f = n->AddComponent<MeshFilter>();
    f->shape.primitive = PrimitiveType::Plane;
    f->shape.size = {40, 0, 40};
    f->shape.rings = 1;
    n->AddComponent<MeshRenderer>()->SetSharedMaterial(water);
    // Time is static, so it is put back to its start both before the first picture and after the
    // second; later tests then see no leftover step.
    Time::Reset();
    Time::SetFixedStep(0.5f);
    Render();
    // Render overwrites `pixels`, so the first picture must be copied before the second is drawn.
    std::vector<std::uint8_t> first = pixels;
    Time::Advance(0.5f);
    Render();
    Time::Reset();
    int changed = 0;
    // Steps over four bytes a pixel and compares the blue channel; more than 409 of the 4096
    // pixels must differ.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        changed += pixels[i + 2] != first[i + 2];
    EXPECT_GT(changed, kSize * kSize / 10);
    // The lower half of the picture is water, not background.
    EXPECT_GT(At(32, 56).z, 60);
}

// Items that share mesh, material and properties go out in one instanced call, each at its own
// place; an item whose properties differ gets a call of its own and keeps its colour.
TEST_F(GlScene, LikeItemsAreDrawnInOneCallEachInItsPlace) {
    auto red = Mat("unlit", {1, 0, 0, 1});
    float h = 2.0f * 10.0f * std::tan(glm::radians(30.0f));
    const glm::vec2 size{h / 4, h / 4};
    const float step = h / 4;
    // Four corners and the centre, at different depths so the draw list interleaves them.
    Quad("a", 10, red, size, {-1.5f * step, 1.5f * step});
    Quad("b", 10.5f, red, size, {1.5f * step, 1.5f * step});
    Quad("c", 11, red, size, {-1.5f * step, -1.5f * step});
    MeshRenderer* green = Quad("d", 10.2f, red, size, {1.5f * step, -1.5f * step});
    Quad("e", 9.5f, red, size, {0, 0});
    MaterialPropertyBlock block;
    block.SetColor("_Color", glm::vec4(0, 1, 0, 1));
    green->SetPropertyBlock(block);
    Render();
    const GlFrameStats& stats = SharedTarget().Renderer().LastFrame();
    EXPECT_EQ(stats.instances, 5);
    EXPECT_EQ(stats.drawCalls, 2) << "the four red quads together, the green one alone";
    // The quads sit in the corner cells of a 4x4 grid with cells 16 pixels wide, so their centres
    // are about 8 pixels from the edges.
    const int q = kSize / 8;
    EXPECT_TRUE(Near(At(q, q), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kSize - q, q), {255, 0, 0}));
    EXPECT_TRUE(Near(At(q, kSize - q), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kSize - q, kSize - q), {0, 255, 0}));
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kSize / 2, q), {0, 0, 0})) << "nothing drawn between them";
}

}  // namespace
}  // namespace platform::gl
