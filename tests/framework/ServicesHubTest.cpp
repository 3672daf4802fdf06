/*
 * Checks the service registry of the booted game, then the registry's own rules on small probe
 * services. A registry is built in two passes: a callback registers the services, then Init runs
 * in the order of registration, so one service can resolve another that was registered after it.
 * The probes write to a shared log, which turns the order of Init and Dispose into a list to
 * compare. Building a registry also changes the global ServicesHub::Container, so the rule tests
 * save it first and put it back at the end.
 */
#include <gtest/gtest.h>

#include "analytics/Tamsoria.h"
#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/core/Log.h"
#include "testing/TestDirs.h"

using namespace game;

// Named outside an anonymous namespace so messages show their full names.
namespace game::probes {
// Logs its name on Init. The log is borrowed, so it has to outlive the registry that holds the
// probe; the tests declare it first for that reason.
struct OrderProbe : IService {
    explicit OrderProbe(std::vector<std::string>* log, std::string name)
        : log(log), name(std::move(name)) {}
    void Init() override { log->push_back(name); }
    std::vector<std::string>* log;
    std::string name;
};
// Adds no behaviour: the registry is keyed by type, so a second probe in the same registry needs a
// type of its own.
struct LastProbe : OrderProbe {
    using OrderProbe::OrderProbe;
};
struct FirstProbe : OrderProbe {
    using OrderProbe::OrderProbe;
    // Resolving a later registration from Init works: every registration precedes every Init.
    void Init() override {
        OrderProbe::Init();
        ServicesHub::Container->Resolve<LastProbe>();
    }
};
// Serves as a key with no entry, and later as a key whose entry is null; the two must fail in
// different ways.
struct NeverRegistered : IService {
    void Init() override {}
};
struct DisposeProbe : OrderProbe {
    using OrderProbe::OrderProbe;
    void Dispose() override { log->push_back(name + " disposed"); }
};
// Throws before anything is logged but inherits the logging Dispose, so the log shows whether a
// service that failed to start gets disposed.
struct FailingProbe : DisposeProbe {
    using DisposeProbe::DisposeProbe;
    void Init() override { throw std::runtime_error(name + " cannot start"); }
};

}  // namespace game::probes

using namespace game::probes;

namespace {

class BootedGame : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine c;
        c.headless = true;
        c.dataDir = testing_support::FreshDir("hub");
        c.assetsDir = COILRUN_ASSET_DIR;
        app = std::make_unique<GameApp>(c);
        // The bootstrapper appears some frames after the app is built. The limit of 120 frames
        // turns a boot that hangs into a failed assertion instead of an endless loop.
        for (int i = 0; i < 120 && !GameBootstrapper::Instance(); ++i)
            app->Frame(0.0f);
        ASSERT_NE(GameBootstrapper::Instance(), nullptr);
    }
    std::unique_ptr<GameApp> app;
};

TEST_F(BootedGame, ServicesAreRegisteredAndInitialisedInTheFixedOrder) {
    ServicesHub& hub = GameBootstrapper::Instance()->Services();
    EXPECT_EQ(ServicesHub::Container, &hub);
    EXPECT_TRUE(hub.IsServicesInitialized());
    // This is also the order of Init, so moving a registration changes which services have started
    // when another one does.
    EXPECT_EQ(hub.RegisteredTypeNames(),
              (std::vector<std::string>{
                  "game::ICoroutineRunnerService", "game::ResourcesService", "game::StyleService",
                  "game::VfxEffectsService", "game::SceneObjectsService", "game::InputService",
                  "game::SceneMangerService", "game::LevelsMangerService", "game::RateUsService",
                  "game::ScreenService", "game::PlayerService", "game::EnemiesService",
                  "game::CameraService", "game::AdsService", "game::VibrationService",
                  "game::TutorialService", "game::GameService", "game::SoundService"}));
    ASSERT_EQ(hub.UpdateableServices().size(), 1u);
    // The list holds a different interface of the service, so the cast leads back to AdsService
    // before the addresses are compared.
    EXPECT_EQ(dynamic_cast<AdsService*>(hub.UpdateableServices()[0]), &hub.Resolve<AdsService>());
    // The bootstrapper is itself the coroutine runner; the cast compares the addresses of the same
    // base part.
    EXPECT_EQ(&hub.Resolve<ICoroutineRunnerService>(),
              static_cast<ICoroutineRunnerService*>(GameBootstrapper::Instance()));
}

TEST_F(BootedGame, ServicesUpdateEveryFrameBeforeAndAfterTheMachineStarts) {
    auto& ads = GameBootstrapper::Instance()->Services().Resolve<AdsService>();
    // Booting has already run updates, so the count is compared with this value and not with 0.
    long long before = ads.UpdatedFrames();
    for (int i = 0; i < 5; ++i)
        app->Frame(0.0f);
    EXPECT_EQ(ads.UpdatedFrames(), before + 5);
}

TEST(ServicesHubRules, DuplicateRegistrationKeepsTheFirstAndMissingKeysFail) {
    ServicesHub* saved = ServicesHub::Container;
    std::vector<std::string> log;
    // The duplicate is tried inside the callback, while registration is still open, and its
    // exception is caught there so that construction goes on to the Init pass.
    ServicesHub hub(ServicesHub::ForTesting{}, [&](ServicesHub& h) {
        auto& first = h.Create<FirstProbe>(&log, "first");
        h.Create<LastProbe>(&log, "last");
        try {
            h.Create<FirstProbe>(&log, "again");
            ADD_FAILURE() << "a second registration must fail";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Service typeof(game::probes::FirstProbe) has been registered");
        }
        EXPECT_EQ(&h.Resolve<FirstProbe>(), &first);
    });
    // "again" is missing: the refused registration left no instance behind to be initialised.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));

    std::vector<std::string> lines;
    // Subscribed just around the failing Resolve, so the captured list holds the line it writes
    // before throwing and nothing from the construction.
    auto token = platform::Log::OnLine().Subscribe(
        [&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_THROW(hub.Resolve<NeverRegistered>(), platform::KeyNotFoundError);
    platform::Log::OnLine().Unsubscribe(token);
    EXPECT_EQ(lines, (std::vector<std::string>{"key not found game::probes::NeverRegistered"}));

    // A null entry is accepted here and fails on Resolve with another error type, because the key
    // exists but has nothing behind it.
    hub.Register<NeverRegistered>(nullptr);
    try {
        hub.Resolve<NeverRegistered>();
        ADD_FAILURE() << "an empty entry must fail";
    } catch (const platform::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "There is no manager of type game::probes::NeverRegistered!");
    }
    ServicesHub::Container = saved;
}

// Components reach services through Container for as long as it is set (a panel's OnDestroy
// too), so a registry whose construction failed must not stay behind in it.
TEST(ServicesHubRules, AFailedStartDisposesWhatStartedAndLeavesNoRegistry) {
    ServicesHub* saved = ServicesHub::Container;
    std::vector<std::string> log;
    EXPECT_THROW(ServicesHub(ServicesHub::ForTesting{},
                             [&](ServicesHub& h) {
                                 h.Create<DisposeProbe>(&log, "started");
                                 h.Create<FailingProbe>(&log, "failing");
                                 h.Create<LastProbe>(&log, "never initialised");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ServicesHub::Container, nullptr);
    // Traced: the first probe logs "started", the second throws without logging, and the third
    // does not get its turn. Disposal then reaches the first alone; "failing disposed" would mean
    // that a service that had not started was disposed too.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "started disposed"}));
    ServicesHub::Container = saved;
}

}  // namespace

namespace {

TEST_F(BootedGame, SecondSdkInitialisedRaiseStartsNoSecondStartRoutine) {
    auto* boot = GameBootstrapper::Instance();
    EXPECT_EQ(boot->StartRoutineRuns(), 1);
    TamsoriaSDK::Tamsoria::OnInitialized.Invoke();
    // Gives a second start routine time to run, since it might begin some frames after the event.
    for (int i = 0; i < 60; ++i)
        app->Frame(0.0f);
    EXPECT_EQ(boot->StartRoutineRuns(), 1);
}

}  // namespace
