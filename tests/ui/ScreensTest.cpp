// Screens: templates from the screens table, created under the UI root on request.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "framework/GameHost.h"
#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "ui/ScreenBase.h"

using namespace game;

namespace {

// Loads screens through SceneObjectsService from the test assets' screens table. The fixture
// registers two screen classes, binds the assets to GameHost, names a UI root and initialises the
// resources; LoadScreen then makes an instance under that root. A third class is left unregistered
// to try the failing path. The classes have empty bodies, since only creation is tested.
class WaitingScreen : public platform::ComponentT<WaitingScreen, ScreenBase> {
public:
    static constexpr const char* kTypeName = "WaitingScreen";
    void Init(const std::any&) override {}
    void Dispose() override {}
};

class BannerScreen : public platform::ComponentT<BannerScreen, ScreenBase> {
public:
    static constexpr const char* kTypeName = "BannerScreen";
    void Init(const std::any&) override {}
    void Dispose() override {}
};

// A screen class the table does not list.
class RatingScreen : public platform::ComponentT<RatingScreen, ScreenBase> {
public:
    // Never registered, so nothing reads its name.
    [[maybe_unused]] static constexpr const char* kTypeName = "RatingScreen";
    void Init(const std::any&) override {}
    void Dispose() override {}
};

class ScreensTest : public ::testing::Test {
protected:
    // Order matters: the component types are registered and the assets bound before
    // resources.Init, which needs both to read the templates, and the references get their UI root
    // before their own Init.
    void SetUp() override {
        platform::RegisterEngineComponents(assets.Components());
        assets.Components().Register<WaitingScreen>();
        assets.Components().Register<BannerScreen>();
        GameHost::Bind(&assets, nullptr);
        ui = scene.CreateNode("UI");
        auto* refs = scene.CreateNode("References")->AddComponent<GameSceneReferences>();
        refs->uiRoot = ui;
        refs->Init();
        resources.Init();
    }
    // Runs before the fixture's members are destroyed, so GameHost does not keep a pointer to
    // assets that are gone.
    void TearDown() override { GameHost::Bind(nullptr, nullptr); }

    platform::Assets assets{COILRUN_TEST_ASSETS};
    platform::Scene scene;
    platform::Node* ui = nullptr;
    ResourcesService resources;
    // Built from the resources above, so it has to be declared after them; being last, it is
    // destroyed first.
    SceneObjectsService objects{resources};
};

TEST_F(ScreensTest, AScreenIsANewInstanceOfTheFirstTemplateOfItsClass) {
    WaitingScreen* first = objects.LoadScreen<WaitingScreen>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().Parent(), ui);
    EXPECT_EQ(first->GetNode().Name(), "Waiting") << "not the later template of the same class";
    // The argument travels as std::any to Init, which ignores it here.
    WaitingScreen* second = objects.LoadScreen<WaitingScreen>(42);
    EXPECT_NE(second, first) << "screens are never pooled";
    EXPECT_EQ(ui->ChildCount(), 2u);
    EXPECT_EQ(objects.LoadScreen<BannerScreen>()->GetNode().Name(), "Banner");
}

TEST_F(ScreensTest, AClassTheTableDoesNotHoldIsAnArgumentError) {
    // Caught by hand so that the message can be compared too, not just the exception's type.
    try {
        objects.LoadScreen<RatingScreen>();
        FAIL() << "a screen was made";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "There is no screen with TScreenType");
    }
    // The request fails before anything is put under the UI root, so no half-made screen is left
    // behind.
    EXPECT_EQ(ui->ChildCount(), 0u);
}

}  // namespace
