/*
 * Checks that materials and textures are read from asset files by path, kept in a cache, and reach
 * the renderers of a prefab. The fixture opens the test assets, puts a library on top of them,
 * registers the render components and makes the library current, so that a prefab copied into a
 * scene can resolve its material paths. Equal pointers are the proof of sharing: loading the same
 * path again must give the same object. Failures are expected as DataError with a message that
 * helps to find the faulty file.
 */
#include "platform/render/MaterialLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureIO.h"

namespace platform {
namespace {

class MaterialAssets : public ::testing::Test {
protected:
    // Declared before the library, which is built on it, so it is also destroyed after it.
    Assets assets{COILRUN_TEST_ASSETS};
    MaterialLibrary library{assets};

    void SetUp() override {
        RegisterRenderComponents(assets.Components());
        MaterialLibrary::SetCurrent(&library);
    }
    // The library dies with the fixture, so the global pointer must be cleared or it would dangle.
    void TearDown() override { MaterialLibrary::SetCurrent(nullptr); }

    // Returns the message of the DataError, or an empty string when the load succeeds. Other
    // exceptions pass through and fail the test.
    std::string ErrorOf(const char* path) {
        try {
            library.LoadMaterial(path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(MaterialAssets, ReadsShaderStateAndEveryKindOfProperty) {
    auto road = library.LoadMaterial("Materials/Road");
    EXPECT_EQ(road->name, "Materials/Road");
    EXPECT_EQ(road->shader, "lit");
    EXPECT_EQ(road->cull, CullMode::Off);
    EXPECT_FALSE(road->IsTransparent());
    // Colour bytes are scaled by 255, so a green byte of 128 becomes 128 / 255, about 0.502, and
    // not exactly one half.
    EXPECT_EQ(road->Color(), glm::vec4(1, 128.0f / 255.0f, 0, 1));
    EXPECT_EQ(road->GetColor("_MainTex_ST"), glm::vec4(4, 1, 0, 0));
    EXPECT_FLOAT_EQ(road->GetFloat("_Glossiness"), 0.25f);
    Texture* stripes = road->MainTexture();
    ASSERT_NE(stripes, nullptr);
    EXPECT_EQ(stripes->Width(), 8);
    EXPECT_EQ(stripes->Pixels()[0], 255);                     // first band white
    // A pixel takes four bytes, so pixel 4 of the first row starts at byte 16.
    EXPECT_EQ(stripes->Pixels()[4 * 4], 0);                   // pixel (4, 0): second band, black
    EXPECT_EQ(library.LoadMaterial("Materials/Road"), road);  // cached

    auto glass = library.LoadMaterial("Materials/Glass");
    EXPECT_TRUE(glass->IsTransparent());
    EXPECT_EQ(glass->blend, BlendMode::Additive);
    ASSERT_NE(glass->MainTexture(), nullptr);
    // The material and a direct load get the same texture object, so a texture is not read again
    // for each user.
    EXPECT_EQ(glass->MainTexture(), library.LoadTexture("Textures/Checker").get());
    EXPECT_EQ(glass->MainTexture()->filter, TextureFilter::Nearest);
}

TEST_F(MaterialAssets, BadDataNamesTheFileAndTheProperty) {
    struct Case {
        const char* path;
        std::vector<std::string> mentions;
    } cases[] = {
        {"Materials/BadColor", {"Materials/BadColor.json", "_Color", "3 or 4 numbers"}},
        {"Materials/BadKey", {"Materials/BadKey.json", "shine"}},
        {"Materials/MissingTexture",
         {"Materials/MissingTexture.json", "_MainTex", "Textures/Nowhere"}},
        {"Materials/Absent", {"Materials/Absent"}},
    };
    for (const auto& c : cases) {
        std::string message = ErrorOf(c.path);
        // Stops at a case that loaded without complaint; there would be no message to search.
        ASSERT_FALSE(message.empty()) << c.path;
        for (const auto& m : c.mentions)
            EXPECT_NE(message.find(m), std::string::npos) << message;
    }
}

TEST_F(MaterialAssets, PrefabRenderersLoadTheirMaterialsByPathWhenTheyWake) {
    const Node& prefab = assets.LoadPrefab("Prefabs/Painted");
    Scene scene;
    Node* copy = scene.Instantiate(prefab);
    auto* renderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->MaterialCount(), 2u);
    // The renderer holds the library's own object and not a copy, so an edit to the shared
    // material reaches the prefab's copies too.
    EXPECT_EQ(renderer->SharedMaterial(0), library.LoadMaterial("Materials/Road").get());
    EXPECT_EQ(renderer->SharedMaterial(1), library.LoadMaterial("Materials/Glass").get());
    Mesh* mesh = copy->GetComponent<MeshFilter>()->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->GetBounds().Size().y, 3.0f, 1e-4f);
    // The scene was created empty, so these fog settings can only have come with the prefab.
    const RenderSettings& s = scene.Module<RenderWorld>().Settings();
    EXPECT_TRUE(s.fog);
    EXPECT_FLOAT_EQ(s.fogStartDistance, 5);
    EXPECT_FLOAT_EQ(s.fogEndDistance, 9);
    EXPECT_NEAR(s.fogColor.z, 48.0f / 255.0f, 1e-6f);
}

TEST(MaterialLibraryFiles, PicturesWinOverDescriptionsOfTheSameName) {
    auto root = std::filesystem::temp_directory_path() / "coilrun_material_library_test";
    std::filesystem::create_directories(root / "Textures");
    // The picture is green and the description red, so one pixel tells which file was used.
    const std::uint8_t green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(TextureIO::WritePng((root / "Textures/Skin.png").string(), 1, 1, 4, green));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library reads it.
    std::ofstream(root / "Textures/Skin.json") << R"({"pattern": "Solid", "colorA": "#FF0000"})";
    {
        // The inner block ends the library and the assets before their folder is deleted.
        Assets assets(root);
        MaterialLibrary library(assets);
        auto skin = library.LoadTexture("Textures/Skin");
        ASSERT_EQ(skin->Width(), 1);
        // Index 1 is the green byte: 255 from the picture, while the red description would give 0.
        EXPECT_EQ(skin->Pixels()[1], 255);
        EXPECT_TRUE(skin->mipmaps);
        // A path that climbs out of the asset root is refused.
        EXPECT_THROW(library.LoadTexture("../outside"), DataError);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
