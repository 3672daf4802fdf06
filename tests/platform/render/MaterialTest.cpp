/*
 * Checks the rules for materials and their use by renderers, and how linear fog is worked out. A
 * renderer can point at a shared material, make its own instance of it on request, or lay a
 * property block over it, and these differ in who sees a change. The fixture therefore gives two
 * renderers the same red material: tests change something through the first and look at the
 * second, or at the original, for side effects.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace platform {
namespace {

TEST(Material, QueueAndBlendingFollowTheShaderUnlessSet) {
    struct Case {
        const char* shader;
        // -1 leaves the choice to the shader; any other value in the table replaces the shader's
        // queue.
        int renderQueue;
        int queue;
        bool transparent;
    } cases[] = {
        {"lit", -1, 2000, false},   {"unlit", -1, 2000, false},  {"transparent", -1, 3000, true},
        {"water", -1, 2000, false}, {"unlit", 3100, 3100, true}, {"transparent", 2450, 2450, false},
        {"lit", 2500, 2500, true},
    };
    for (const auto& c : cases) {
        Material m(c.shader);
        m.renderQueue = c.renderQueue;
        EXPECT_EQ(m.Queue(), c.queue) << c.shader << " " << c.renderQueue;
        // Transparency follows the resulting queue and not the shader's name: "lit" at 2500 counts
        // as transparent, while "transparent" at 2450 does not.
        EXPECT_EQ(m.IsTransparent(), c.transparent) << c.shader << " " << c.renderQueue;
    }
}

TEST(Material, PropertiesAreSetByNameAndFallBackWhenMissing) {
    Material m;
    EXPECT_EQ(m.Color(), glm::vec4(1.0f));
    m.SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    m.SetFloat("_RippleSpeed", 2.0f);
    m.SetFloat("_RippleSpeed", 3.0f);
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetMainTexture(tex);
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(m.GetFloat("_RippleSpeed"), 3.0f);
    // Setting the same name again replaced the value; a second entry could have left the old 2.0
    // to be found.
    EXPECT_EQ(m.properties.Floats().size(), 1u);
    EXPECT_EQ(m.MainTexture(), tex.get());
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // A caller can give its own fallback, which is returned as it is when the name is missing.
    EXPECT_EQ(m.properties.GetFloat("_Missing", 7.0f), 7.0f);
}

class RendererMaterials : public ::testing::Test {
protected:
    Scene scene;
    std::shared_ptr<Material> red = std::make_shared<Material>();
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;

    void SetUp() override {
        red->SetColor(glm::vec4(1, 0, 0, 1));
        red->name = "Red";
        a = scene.CreateNode("A")->AddComponent<MeshRenderer>();
        b = scene.CreateNode("B")->AddComponent<MeshRenderer>();
        a->SetSharedMaterial(red);
        b->SetSharedMaterial(red);
    }
};

TEST_F(RendererMaterials, EditingTheSharedMaterialShowsOnEveryRenderer) {
    // Reading through SharedMaterial() makes no copy, so this edits the one object both renderers
    // hold.
    a->SharedMaterial()->SetColor(glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(RendererMaterials, InstanceMaterialIsMadeOnceAndStaysLocal) {
    // The first call copies the shared material into this slot, and later calls return the same
    // copy. From then on SharedMaterial() returns the copy too.
    Material* mine = a->GetMaterial();
    EXPECT_NE(mine, red.get());
    EXPECT_EQ(a->GetMaterial(), mine);
    EXPECT_EQ(a->SharedMaterial(), mine);
    EXPECT_TRUE(a->HasInstanceMaterial(0));
    mine->SetColor(glm::vec4(0, 0, 1, 1));
    // The blue went into the copy alone; the original, and with it the other renderer, stays red.
    EXPECT_EQ(red->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->SharedMaterial(), red.get());
    EXPECT_EQ(mine->name, "Red (Instance)");
    // Assigning a shared material again drops the instance.
    a->SetSharedMaterial(red);
    EXPECT_FALSE(a->HasInstanceMaterial(0));
    EXPECT_EQ(a->SharedMaterial(), red.get());
}

TEST_F(RendererMaterials, ACopiedRendererMakesItsOwnInstance) {
    Material* original = a->GetMaterial();
    Node* copyNode = scene.Instantiate(a->GetNode());
    auto* copy = copyNode->GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    // The copied renderer starts by pointing at the original's instance but does not count it as
    // its own. Its first GetMaterial() therefore copies again; otherwise a change to one node
    // would also show on the other.
    EXPECT_EQ(copy->SharedMaterial(), original);
    EXPECT_FALSE(copy->HasInstanceMaterial(0));
    Material* own = copy->GetMaterial();
    EXPECT_NE(own, original);
    own->SetColor(glm::vec4(0.5f));
    EXPECT_EQ(original->Color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(RendererMaterials, SlotsGrowOnDemandAndEmptySlotsGetDefaultInstances) {
    // Slot 0 is already filled, so writing slot 2 grows the list to three and leaves slot 1 empty.
    a->SetSharedMaterial(2, red);
    EXPECT_EQ(a->MaterialCount(), 3u);
    EXPECT_EQ(a->SharedMaterial(1), nullptr);
    // There is nothing to copy in an empty slot, so a default material is made for it.
    Material* made = a->GetMaterial(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->shader, "lit");
    // Reading past the last slot gives null.
    EXPECT_EQ(a->SharedMaterial(7), nullptr);
}

TEST_F(RendererMaterials, PropertyBlockOverridesWithoutTouchingTheMaterial) {
    EXPECT_EQ(a->PropertyBlock(), nullptr);
    MaterialPropertyBlock block;
    block.SetColor("_Color", glm::vec4(0, 0, 1, 1));
    a->SetPropertyBlock(block);
    ASSERT_NE(a->PropertyBlock(), nullptr);
    EXPECT_EQ(a->PropertyBlock()->GetColor("_Color"), glm::vec4(0, 0, 1, 1));
    // Setting a block makes no instance: the renderer still uses the shared material, whose colour
    // is unchanged.
    EXPECT_EQ(a->SharedMaterial(), red.get());
    EXPECT_EQ(red->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->PropertyBlock(), nullptr);
    MaterialPropertyBlock read;
    // Copies the renderer's overrides into a block owned by the caller.
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), glm::vec4(0, 0, 1, 1));
    a->ClearPropertyBlock();
    EXPECT_EQ(a->PropertyBlock(), nullptr);
}

TEST(RenderSettings, LinearFogRisesFromStartToEnd) {
    RenderSettings s;
    s.fog = true;
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    // The amount is (depth - start) / (end - start), held between 0 and 1: depth 15 gives (15 -
    // 10) / 20 = 0.25, and depth 100 stays at 1.
    struct {
        float depth, amount;
    } cases[] = {{0, 0}, {10, 0}, {15, 0.25f}, {20, 0.5f}, {30, 1}, {100, 1}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(s.FogAmount(c.depth), c.amount) << c.depth;
    s.fog = false;
    EXPECT_EQ(s.FogAmount(100), 0.0f);
    s.fog = true;
    // Start and end are now both 10, so the usual formula would divide by zero.
    s.fogEndDistance = 10;  // a step at the end distance
    EXPECT_EQ(s.FogAmount(9.9f), 0.0f);
    EXPECT_EQ(s.FogAmount(10.0f), 1.0f);
}

}  // namespace
}  // namespace platform
