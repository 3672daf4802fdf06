// coilicons: renders the shop's item icons from the real models, offscreen, into
// assets/Shop/Icons/ (Skin_<name>.png, Hat_<name>.png; RGBA, the background keyed out).
// A skin is shown on the snake's head with a curl of body behind it; a hat on its own.
//
//     build/bin/coilicons [--assets DIR] [--out DIR] [--size N] [NAME...]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "economy/ShopConfig.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettingsComponent.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureIO.h"
#include "snake/body/SnakeHead.h"

namespace {

using namespace platform;

// The clear colour, keyed out afterwards: no material of the catalogue is this colour.
constexpr std::uint8_t kKey[3] = {255, 0, 255};
constexpr const char* kHeadPrefab = "Prefabs/Snake/SnakeHead";

// An empty only set means every item. The asset directory defaults to one fixed when the tool was
// built.
struct Options {
    std::string assets = COILRUN_ASSET_DIR;
    std::string out;
    int size = 256;
    std::set<std::string> only;
};

// Arguments without a leading dash are item names, kept in a set so that repeats do no harm.
// Anything thrown here, including stoi's complaint about a size that is not a number, ends in exit
// code 2.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--assets")
            o.assets = next();
        else if (a == "--out")
            o.out = next();
        else if (a == "--size")
            o.size = std::stoi(next());
        else if (!a.empty() && a[0] == '-')
            throw std::invalid_argument("unknown option " + a);
        else
            o.only.insert(a);
    }
    // Decided after the loop, so the default follows --assets wherever it stood on the command
    // line.
    if (o.out.empty())
        o.out = o.assets + "/Shop/Icons";
    if (o.size < 16 || o.size > 1024)
        throw std::invalid_argument("--size must be 16 … 1024");
    return o;
}

// The light and camera shared by both kinds of icon. HatIcon works out its camera distance from
// the field of view set here, so the two must change together.
void AddStage(Scene& scene, const glm::vec3& cameraAt, const glm::vec3& target) {
    Node* sun = scene.CreateNode("Sun");
    sun->SetEulerAngles({40, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.85f;
    scene.CreateNode("Ambient")->AddComponent<RenderSettingsComponent>()->ambientLight = {
        0.55f, 0.56f, 0.6f, 1.0f};
    Camera* camera = scene.CreateNode("Camera")->AddComponent<Camera>();
    // The key's channels are 0 and 255, which become exactly 0.0 and 1.0, so the background can be
    // read back as the same bytes and matched exactly.
    camera->backgroundColor = {kKey[0] / 255.0f, kKey[1] / 255.0f, kKey[2] / 255.0f, 1.0f};
    camera->fieldOfView = 30.0f;
    camera->GetNode().SetPosition(cameraAt);
    camera->GetNode().LookAt(target);
}

// Draws the scene into a square buffer, turns the key colour into transparency and writes the PNG.
// Returns false when there is no context or the file is not written.
bool Render(Scene& scene, int size, const std::string& path) {
    // The clock is process-wide; resetting it gives each icon the same starting time however many
    // were drawn before.
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 2; ++i) {
        Time::Advance(0.0f);
        scene.Frame();
    }
    std::string error;
    auto renderer = gl::OffscreenRenderer::Create(size, size, &error);
    if (!renderer) {
        Log::Error("no offscreen context: {}", error);
        return false;
    }
    scene.Module<RenderWorld>().SetScreenSize(size, size);
    renderer->Render(scene);
    std::vector<std::uint8_t> pixels;
    renderer->ReadPixels(pixels);
    // Four bytes a pixel: at size 256 that is 262144 bytes and 65536 steps.
    for (std::size_t p = 0; p + 3 < pixels.size(); p += 4) {
        const bool key =
            pixels[p] == kKey[0] && pixels[p + 1] == kKey[1] && pixels[p + 2] == kKey[2];
        // Alpha comes from the key test alone, and the match is exact: (255, 0, 255) turns
        // transparent, while (255, 0, 254) stays opaque.
        pixels[p + 3] = key ? 0 : 255;
        // Transparent pixels are also blackened, because filtering or scaling the icon would
        // otherwise pull magenta into its edges.
        if (key)
            pixels[p] = pixels[p + 1] = pixels[p + 2] = 0;
    }
    return TextureIO::WritePng(path, size, size, 4, pixels.data());
}

// Dresses the head prefab in the skin's head material and a hand-made tube in its body material.
bool SkinIcon(Assets& assets, MaterialLibrary& materials, const game::ShopSkinItemConfig& skin,
              const Options& o) {
    Scene scene("coilicons");
    Scene::SetCurrent(&scene);
    Node* head = scene.Instantiate(assets.LoadPrefab(kHeadPrefab));
    auto headMat = materials.LoadMaterial(skin.HeadMaterial.path);
    if (auto* h = head->GetComponent<game::SnakeHead>()) {
        for (MeshRenderer* r : h->HeadRenderers) {
            // Only the skin slot is replaced, so the head's other slots keep the prefab's
            // materials.
            if (r)
                r->SetSharedMaterial(game::SnakeHead::SKIN_MATERIAL_SLOT, headMat);
        }
    }
    Node* body = scene.CreateNode("Body");
    auto* filter = body->AddComponent<MeshFilter>();
    filter->shape.primitive = PrimitiveType::Tube;
    // Starts just behind the head at the origin, swings out to x 0.55 and back across to x -0.7
    // while sinking slightly. The six radii below go with these six points and taper from 0.3 to
    // 0.12.
    filter->shape.path = {{0, -0.05f, -0.1f},    {0.15f, -0.1f, -0.7f},   {0.55f, -0.15f, -1.2f},
                          {0.35f, -0.2f, -1.8f}, {-0.25f, -0.22f, -2.2f}, {-0.7f, -0.24f, -2.6f}};
    filter->shape.radius = 0.2f;
    filter->shape.radii = {0.3f, 0.3f, 0.28f, 0.25f, 0.2f, 0.12f};
    filter->shape.segments = 20;
    filter->shape.rings = 40;
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(
        materials.LoadMaterial(skin.SnakeMaterial.path));
    // Looks from the front, above and one side at a point behind the head, so the curl fits too.
    // The distance is about 7.6, which at a 30 degree view shows roughly 4.1 units from edge to
    // edge.
    AddStage(scene, {4.9f, 3.5f, 4.1f}, {0.25f, -0.05f, -0.8f});
    const bool ok = Render(scene, o.size, o.out + "/Skin_" + skin.Name + ".png");
    // The scene is a local, so the global pointer is cleared before it goes out of scope.
    Scene::SetCurrent(nullptr);
    return ok;
}

// Hats differ in size, so the model is measured first and the camera placed to suit.
bool HatIcon(Assets& assets, const game::ShopHatItemConfig& hat, const Options& o) {
    Scene scene("coilicons");
    Scene::SetCurrent(&scene);
    Node* model = scene.Instantiate(assets.LoadPrefab(hat.Model.path));
    model->SetEulerAngles({0, -20, 0});
    // Frame what draws.
    scene.Frame();
    Bounds all;
    bool any = false;
    for (MeshRenderer* r : scene.Module<RenderWorld>().Renderers()) {
        Bounds b = r->WorldBounds();
        // The first box replaces the default one instead of joining it, so the default's values
        // cannot stretch the result.
        all.min = any ? glm::min(all.min, b.min) : b.min;
        all.max = any ? glm::max(all.max, b.max) : b.max;
        any = true;
    }
    const glm::vec3 target = any ? all.Center() : glm::vec3(0.0f);
    // Half the box's diagonal is the radius of a sphere around it: a size of (0.6, 0.3, 0.6) gives
    // 0.45. The floor of 0.1 keeps the camera off a tiny model, and 0.5 stands in when nothing
    // draws.
    const float radius = any ? std::max(glm::length(all.Size()) * 0.5f, 0.1f) : 0.5f;
    // 15 degrees is half the camera's field of view, and radius / sin(15°) is the distance at
    // which the sphere just fills the view. The factor 0.8 moves closer, since a box seldom fills
    // its sphere: 0.45 gives about 1.39.
    const float fit = radius / std::sin(glm::radians(15.0f)) * 0.8f;
    AddStage(scene, target + glm::normalize(glm::vec3(0.0f, 0.55f, 1.0f)) * fit, target);
    const bool ok = Render(scene, o.size, o.out + "/Hat_" + hat.Name + ".png");
    Scene::SetCurrent(nullptr);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilicons: %s\n", e.what());
        return 2;
    }
    try {
        Assets assets(o.assets);
        RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        MaterialLibrary materials(assets);
        // Made current before any scene is built and cleared again below, before the library goes
        // out of scope.
        MaterialLibrary::SetCurrent(&materials);
        auto config = assets.Load<game::ShopConfig>("Configs/ShopConfig");
        std::filesystem::create_directories(o.out);
        int written = 0;
        bool ok = true;
        // Skins and hats share one name filter, so a name used by both selects both.
        auto wanted = [&](const std::string& name) { return o.only.empty() || o.only.count(name); };
        for (const auto& skin : config->Skins) {
            if (wanted(skin.Name)) {
                // The call stands left of && on purpose: the other way round, one failed icon
                // would keep all later ones from being drawn.
                ok = SkinIcon(assets, materials, skin, o) && ok;
                ++written;
            }
        }
        for (const auto& hat : config->Hats) {
            if (wanted(hat.Name)) {
                ok = HatIcon(assets, hat, o) && ok;
                ++written;
            }
        }
        MaterialLibrary::SetCurrent(nullptr);
        Log::Info("coilicons: {} icon(s) in {}", written, o.out);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilicons: %s\n", e.what());
        return 1;
    }
}
