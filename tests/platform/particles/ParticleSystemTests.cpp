/*
 * Runs ParticleSystem components inside a real Scene at a fixed 60 steps a second and checks what
 * they emit, how long it lives and what geometry comes out. A test makes a system on its own node,
 * configures it from a stopped and emptied state, then advances whole frames. Each frame moves the
 * static clock, runs the scene and renders it with a NullRenderer, so particle counts and mesh
 * contents can be read straight afterwards. Expected values are worked out from frame numbers,
 * with many times chosen to fall between two frames so rounding cannot tip them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"

namespace platform {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Time is static and outlives the fixture, so the clock is reset here and TearDown takes the
    // fixed step away again for tests that run later.
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }

    // A system that emits nothing by itself until configured; RandomSeed keeps runs equal.
    ParticleSystem* Make(const char* name = "Fx", Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->RandomSeed = 7;
        return ps;
    }
    // Stops and empties the system first, so the new settings apply from the start of a cycle
    // rather than halfway through one. Child systems are left alone. The setup is a plain function
    // pointer, so a lambda passed here cannot capture; values that vary per case are set on the
    // system before the call.
    void Configure(ParticleSystem* ps, void (*setup)(ParticleSystem&)) {
        ps->Stop(false, true);
        setup(*ps);
        ps->Play(false);
    }
    // Frames drawn after they end, as the game's loop does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The frame length comes from the fixed step set in SetUp, not from the zero passed
            // here.
            Time::Advance(0.0f);
            scene.Frame();
            renderer.Render(scene, RenderTarget{});
        }
    }
    Scene scene;
    NullRenderer renderer;
};

TEST_F(ParticleTest, BurstsEmitTheirCountOncePerCycle) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        // At 60 frames a second 0.51 s is 30.6 frames and 0.26 s is 15.6, so neither lands on a
        // frame boundary. The second cycle's late burst is due at 0.77 s, or 46.2 frames, hence
        // frame 47.
        p.Duration = 0.51f;
        p.Looping = true;
        // Longer than the 47 frames run, so nothing dies and the live count equals the total
        // emitted.
        p.StartLifetime = {10, 10};
        p.MaxParticles = 1000;
        p.Bursts = {{0.0f, 30}, {0.26f, 5}};
    });
    struct Step {
        int frames;
        int expected;
    };
    // Cycles start at 0 and 0.51 s (frames 1 and 31); the 0.26 burst lands 0.26 s into each
    // (frames 16 and 47).
    const Step steps[] = {{1, 30}, {14, 30}, {1, 35}, {14, 35}, {1, 65}, {15, 65}, {1, 70}};
    int frame = 0;
    for (const Step& s : steps) {
        Frames(s.frames);
        frame += s.frames;
        EXPECT_EQ(ps->ParticleCount(), s.expected) << "frame " << frame;
    }
}

TEST_F(ParticleTest, RateEmitsPerSecond) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 30;
        p.StartLifetime = {10, 10};
        p.Duration = 5;
    });
    Frames(60);
    // One second at 30 a second; the margin of one allows for a particle due right at the frame
    // boundary.
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    Frames(60);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        p.Looping = false;
        p.Bursts = {{0.0f, 10}};
        // Lies between 29 steps (0.483 s) and 30 steps (0.5 s), so the particles outlive frame 30
        // and are gone in frame 31.
        p.StartLifetime = {0.49f, 0.49f};
    });
    Frames(30);  // emitted in frame 1, 29 steps old
    EXPECT_EQ(ps->ParticleCount(), 10);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, OneShotFinishesWhenEmissionEndsAndTheLastParticleDies) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.Looping = false;
        p.Duration = 0.2f;
        p.RateOverTime = 60;
        p.StartLifetime = {0.3f, 0.3f};
    });
    // Emission lasts 12 frames. Checking after 11 and then 13 avoids the boundary itself, and 33
    // frames (0.55 s) is past the 0.5 s at which the last particle can die.
    Frames(11);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsFinished());
    Frames(2);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsFinished());
    Frames(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsFinished());
    // About 0.2 s at 60 a second were emitted in all.
    ps->Play(false);
    // Particles live longer (0.3 s) than emission lasts (0.2 s), so all of them are alive together
    // at the end of emission and the peak count equals the total: 0.2 × 60 = 12.
    int most = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        most = std::max(most, ps->ParticleCount());
    }
    EXPECT_NEAR(most, 12, 1);
}

TEST_F(ParticleTest, StopWithClearFinishesAtOnce) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 60;
        p.StartLifetime = {5, 5};
    });
    Frames(10);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsFinished());
    int count = ps->ParticleCount();
    Frames(5);
    EXPECT_EQ(ps->ParticleCount(), count);  // no more emission, the old ones live on
    ps->Stop(true, true);
    EXPECT_TRUE(ps->IsFinished());
}

TEST_F(ParticleTest, PoolNeverGrowsBeyondMax) {
    ParticleSystem* ps = Make();
    ps->MaxParticles = 20;
    Scene other;
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 1000;
        p.StartLifetime = {10, 10};
        p.Bursts = {{0.0f, 50}};
    });
    Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 20);
    const Mesh& mesh = *ps->GetMesh();
    ASSERT_EQ(mesh.positions.size(), 80u);
    // Four vertices for each of the 20 particles. An unchanged data pointer after 30 more frames
    // shows that the vertex buffer was not reallocated while the pool was full.
    const glm::vec3* positions = mesh.positions.data();
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_EQ(mesh.positions.size(), 80u);
    EXPECT_EQ(mesh.positions.data(), positions);
    EXPECT_THROW(ps->GetParticle(20), std::out_of_range);
}

TEST_F(ParticleTest, DirectionsStayInsideTheCone) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        p.MaxParticles = 500;
        p.StartSpeed = {2, 2};
        p.ConeAngle = 30;
        p.EmitDirection = {1, 0, 0};
        p.StartLifetime = {10, 10};
        p.Bursts = {{0.0f, 400}};
    });
    Frames(1);
    ASSERT_EQ(ps->ParticleCount(), 400);
    float widest = 0.0f;
    for (int i = 0; i < ps->ParticleCount(); ++i) {
        glm::vec3 v = ps->GetParticle(i).velocity;
        EXPECT_NEAR(glm::length(v), 2.0f, 1e-4f);
        // The cone's axis is +x, so v.x over the length is the cosine of the angle. The clamp
        // keeps rounding from pushing it past 1, where acos gives NaN.
        float angle = glm::degrees(std::acos(glm::clamp(v.x / glm::length(v), -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 1e-3f);
        widest = std::max(widest, angle);
    }
    // Guards against a system that passes the upper limit by sending everything close to the axis.
    EXPECT_GT(widest, 25.0f);
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        p.Looping = false;
        p.StartSpeed = {0, 0};
        p.GravityModifier = 1;
        p.StartLifetime = {5, 5};
        p.Bursts = {{0.0f, 1}};
    });
    Frames(61);  // one second after emission
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Half g t², to within the integration error of 60 steps.
    EXPECT_NEAR(ps->GetParticle(0).position.y, -0.5f * 9.81f, 0.1f);
    // Velocity is a sum of 60 equal steps, so only rounding is allowed for. Position carries a
    // stepping error of about 9.81 / 2 / 60 = 0.08, which is why its margin is 0.1.
    EXPECT_NEAR(ps->GetParticle(0).velocity.y, -9.81f, 1e-3f);
}

TEST_F(ParticleTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheNode) {
    struct Case {
        ParticleSimulationSpace space;
        // Mesh vertices are in the node's space: a particle left at world x = 0 appears at 0 - 10
        // = -10 once the node has moved.
        float expectedLocalX;  // quad centre in the node's space after it moved by +10
    };
    const Case cases[] = {{ParticleSimulationSpace::World, -10.0f},
                          {ParticleSimulationSpace::Local, 0.0f}};
    for (const Case& c : cases) {
        ParticleSystem* ps = Make();
        ps->SimulationSpace = c.space;
        Configure(ps, [](ParticleSystem& p) {
            p.RateOverTime = 0;
            p.StartSpeed = {0, 0};
            p.StartLifetime = {5, 5};
            p.Bursts = {{0.0f, 1}};
        });
        Frames(1);
        ps->GetNode().SetPosition({10, 0, 0});
        Frames(1);
        const Mesh& mesh = *ps->GetMesh();
        ASSERT_EQ(mesh.positions.size(), 4u);
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the quad's centre.
        glm::vec3 centre = (mesh.positions[0] + mesh.positions[2]) * 0.5f;
        EXPECT_NEAR(centre.x, c.expectedLocalX, 1e-4f) << static_cast<int>(c.space);
        scene.DestroyImmediate(&ps->GetNode());
    }
}

TEST_F(ParticleTest, SizeAndColourFollowTheLifetime) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        p.StartSpeed = {0, 0};
        p.StartLifetime = {1, 1};
        p.StartSize = {2, 2};
        p.Bursts = {{0.0f, 1}};
        p.SizeOverLifetime = Curve::Linear(0, 1, 1, 0);
        p.ColorOverLifetimeStart = {1, 1, 1, 1};
        p.ColorOverLifetimeEnd = {1, 0, 0, 0};
    });
    Frames(1 + 30);  // half its life
    const Mesh& mesh = *ps->GetMesh();
    ASSERT_EQ(mesh.positions.size(), 4u);
    // The size curve falls from 1 to 0, so at half life the start size of 2 is scaled by 0.5 to 1.
    // Corner 1 is across from corner 0 and corner 3 is above it.
    EXPECT_NEAR(mesh.positions[1].x - mesh.positions[0].x, 1.0f, 1e-3f);
    EXPECT_NEAR(mesh.positions[3].y - mesh.positions[0].y, 1.0f, 1e-3f);
    glm::vec4 color = mesh.colors.at(0);
    EXPECT_NEAR(color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(color.r, 1.0f, 1e-6f);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make("Parent");
    ParticleSystem* child = Make("Child", &parent->GetNode());
    for (ParticleSystem* ps : {parent, child}) {
        ps->Stop(false, true);
        ps->RateOverTime = 60;
        ps->StartLifetime = {0.2f, 0.2f};
    }
    EXPECT_TRUE(parent->IsFinished());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Frames(5);
    parent->Stop(false);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());
    // Half a second, well past the 0.2 s lifetime, so the parent's own particles are gone and only
    // the child keeps the whole group unfinished.
    Frames(30);
    EXPECT_TRUE(parent->IsFinished(false));
    EXPECT_FALSE(parent->IsFinished());  // the child still emits
    parent->Stop();
    Frames(30);
    EXPECT_TRUE(parent->IsFinished());
}

TEST_F(ParticleTest, RendererInTheRenderStageDrawsThisFramesParticles) {
    // Subscribed before any system exists, so it runs before whatever they subscribe.
    ParticleSystem* ps = nullptr;
    std::size_t drawn = 0;
    NullRenderer stageRenderer;
    // The handler captures ps by reference while it is still null, so no frame may run until Make
    // has assigned it. The count is taken inside the stage, before the fixture's own renderer
    // draws the frame.
    scene.OnRenderStage.Subscribe([&] {
        stageRenderer.Render(scene, RenderTarget{});
        drawn = ps->GetMesh()->positions.size();
    });
    ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        p.RateOverTime = 0;
        p.StartLifetime = {10, 10};
        // 0.11 s is 6.6 frames, so this burst is due in frame 7.
        p.Bursts = {{0.0f, 5}, {0.11f, 3}};
    });
    Frames(1);
    EXPECT_EQ(drawn, 5u * 4u);
    Frames(6);  // the second burst lands in frame 7
    EXPECT_EQ(drawn, 8u * 4u);
}

TEST_F(ParticleTest, InstanceOfAPlayingSystemHasItsOwnPool) {
    ParticleSystem* ps = Make();
    Configure(ps, [](ParticleSystem& p) {
        // The source still plays because Configure starts it explicitly; with this off, the copy
        // has no reason to start by itself.
        p.PlayOnAwake = false;
        p.RateOverTime = 60;
        p.StartLifetime = {10, 10};
    });
    Frames(10);
    Node* copy = scene.Instantiate(ps->GetNode());
    auto* copied = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(copied->ParticleCount(), 0);
    EXPECT_FALSE(copied->IsPlaying());
    // A shared mesh would have both systems writing their quads into the same buffers. Settings,
    // unlike particles, do carry over to the copy.
    EXPECT_NE(copied->GetMesh(), ps->GetMesh());
    EXPECT_EQ(copied->RateOverTime, 60.0f);
}

}  // namespace
}  // namespace platform
