#pragma once
// A CPU particle emitter. While playing it emits at a rate per second and in bursts at set
// times of its cycle (Duration seconds; a looping system starts the cycle again, a one-shot
// system stops emitting at its end). Each particle starts at the node (within EmitRadius),
// moves along a direction inside a cone around EmitDirection (node axes) at a random start
// speed, falls with gravity, and dies after its lifetime; size and colour change over its
// life. Particles live in a pool of MaxParticles made once: nothing is allocated per frame
// and emission simply stops while the pool is full.
//
// World simulation keeps particles where they were emitted when the node moves; local
// simulation carries them with the node. Simulation runs in LateUpdate, after what moves the
// emitter. The particles are drawn as camera-facing quads in a dynamic Mesh in the node's
// space (given to the node's MeshFilter, if any), with per-vertex colours, rebuilt for the
// main camera when a renderer starts drawing (see ParticleWorld).
//
// Play, Stop and Clear act on the systems of child nodes too unless told otherwise; a system
// is finished once it has stopped emitting and none of its particles (nor its children's)
// are left.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"

namespace platform {

class Camera;
class Mesh;

enum class ParticleSimulationSpace { Local, World };

template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr const char* names[] = {"Local", "World"};
};

struct ParticleBurst {
    float Time = 0.0f;  // seconds into the cycle
    int Count = 10;

    void Reflect(FieldVisitor& v) {
        v("Time", Time);
        v("Count", Count);
    }
};

struct Particle {
    glm::vec3 position{0.0f};  // world or node space, by the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    float Duration = 1.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    bool UseUnscaledTime = false;
    // At most MAX_PARTICLES: the pool is made at this size.
    static constexpr int MAX_PARTICLES = 10000;
    int MaxParticles = 100;
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::World;
    // Random ranges (min, max).
    glm::vec2 StartLifetime{1.0f, 1.0f};
    glm::vec2 StartSpeed{5.0f, 5.0f};
    glm::vec2 StartSize{1.0f, 1.0f};
    glm::vec4 StartColor{1.0f};
    glm::vec3 EmitDirection{0.0f, 1.0f, 0.0f};
    float ConeAngle = 25.0f;  // degrees from EmitDirection
    float EmitRadius = 0.0f;
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;
    float GravityModifier = 0.0f;  // times 9.81 down the world's y axis
    // Multiplies the start size over normalised age; empty: 1.
    Curve SizeOverLifetime;
    // Multiplies the start colour, from the first at birth to the second at death.
    glm::vec4 ColorOverLifetimeStart{1.0f};
    glm::vec4 ColorOverLifetimeEnd{1.0f};
    // 0 seeds from a process-wide counter.
    int RandomSeed = 0;
    // Restarts that counter from `base`: a game that starts from the same base draws the
    // same particles, run after run.
    static void ResetSeeds(std::uint32_t base);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits count particles now, whether playing or not.
    void Emit(int count);

    // Emitting.
    bool IsPlaying() const { return _rt.emitting; }
    bool IsAlive(bool withChildren = true) const;
    bool IsFinished(bool withChildren = true) const { return !IsAlive(withChildren); }
    int ParticleCount() const { return static_cast<int>(_rt.count); }
    const Particle& GetParticle(int index) const {
        return _rt.particles.at(static_cast<std::size_t>(index));
    }
    // Seconds into the current cycle.
    float CycleTime() const { return _rt.time; }

    // Advances emission and particles by dt seconds (LateUpdate does, with the frame time).
    void Simulate(float dt);
    // Rebuilds the quads facing `camera` (or facing down the world z axis with none).
    void BuildMesh(const Camera* camera);
    const std::shared_ptr<Mesh>& GetMesh() const { return _rt.mesh; }

    void Prepare() override { ReservePool(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

private:
    void EnsurePool();
    // The pool sized to MaxParticles and room for a full pool's mesh, so building the mesh
    // never allocates later.
    void ReservePool();
    void EmitOne();
    void EmitBursts(float from, float to, bool includeFrom);
    float Random01();
    float RandomRange(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    glm::vec3 RandomDirection();

    // What a copy does not take over: a copy (an instance of a template) has its own pool
    // and mesh and starts stopped.
    struct Runtime {
        Runtime();
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) = delete;

        std::vector<Particle> particles;  // [0, count) alive
        std::size_t count = 0;
        bool emitting = false;
        bool cycleStart = true;  // bursts at the cycle's time 0 are still due
        float time = 0.0f;
        float rateCarry = 0.0f;
        std::uint32_t rng = 0;
        std::shared_ptr<Mesh> mesh;
    };
    Runtime _rt;
};

}  // namespace platform
