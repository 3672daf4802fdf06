/*
 * Runs a particle emitter on the CPU, from seeding to finished quads. Awake seeds the generator,
 * sizes the pool and may start play; LateUpdate then calls Simulate, which ages and moves live
 * particles before emitting new ones. BuildMesh is a separate step that only reads the particles
 * and turns them into quads. These steps share _rt, where pool slots [0, count) hold the live
 * particles, so clearing is just setting count to 0.
 */
#include "platform/particles/ParticleSystem.h"

#include <cmath>
#include <numbers>

#include "platform/assets/JsonReader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace platform {

namespace {

std::uint32_t s_seedCounter = 0;

// A non-zero authored seed is used as it is and leaves the counter alone. Otherwise the counter
// steps first, so after ResetSeeds(0) the first seed is 2654435761 + 0x9E3779B9, which wraps to
// 0x3C6EF36A.
std::uint32_t NextSeed(int authored) {
    if (authored != 0)
        return static_cast<std::uint32_t>(authored);
    return (++s_seedCounter) * 2654435761u + 0x9E3779B9u;
}

}  // namespace

void ParticleSystem::ResetSeeds(std::uint32_t base) {
    s_seedCounter = base;
}

namespace {

// Visits the systems on `node` and below.
template <class F>
void ForEachSystem(const Node& node, F&& f) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (auto* s = dynamic_cast<ParticleSystem*>(node.ComponentAt(i)))
            f(*s);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        ForEachSystem(*node.Child(i), f);
}

}  // namespace

ParticleSystem::Runtime::Runtime() : mesh(std::make_shared<Mesh>()) {
    mesh->dynamic = true;
    mesh->name = "Particles";
}

// A negative MaxParticles counts as 0. Shrinking the pool drops the particles past the new end,
// and count is cut with it so that [0, count) stays inside the vector.
void ParticleSystem::EnsurePool() {
    std::size_t max = MaxParticles > 0 ? static_cast<std::size_t>(MaxParticles) : 0;
    if (_rt.particles.size() != max) {
        _rt.particles.resize(max);
        if (_rt.count > max)
            _rt.count = max;
    }
}

float ParticleSystem::Random01() {
    // xorshift32: the same sequence on every standard library, unlike <random>'s
    // distributions.
    std::uint32_t x = _rt.rng ? _rt.rng : 0x2545F491u;
    // These shifts turn zero into zero, so a zero state would return 0 for ever; the fallback
    // above prevents that.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _rt.rng = x;
    // The top 24 bits fit a float exactly, so the result is at least 0 and at most
    // 16777215/16777216, never 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::RandomDirection() {
    glm::vec3 axis =
        glm::length(EmitDirection) > 1e-6f ? glm::normalize(EmitDirection) : glm::vec3(0, 1, 0);
    float cone = glm::radians(glm::clamp(ConeAngle, 0.0f, 180.0f));
    // Uniform over the spherical cap.
    float cosTheta = 1.0f - Random01() * (1.0f - std::cos(cone));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * std::numbers::pi_v<float> * Random01();
    // The helper must not be parallel to the axis, or the cross product is zero and normalising it
    // gives NaN.
    glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    glm::vec3 v = glm::cross(axis, u);
    return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSystem::EmitOne() {
    EnsurePool();
    if (_rt.count >= _rt.particles.size())
        return;
    Particle& p = _rt.particles[_rt.count++];
    glm::vec3 offset(0.0f);
    if (EmitRadius > 0.0f) {
        // A point in the ball: a direction and a radius spread by volume.
        glm::vec3 d = glm::vec3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        if (glm::length(d) > 1e-6f)
            d = glm::normalize(d);
        // The cube root evens out the density: a draw of 0.125 lands at half the radius, which
        // encloses one eighth of the volume.
        offset = d * EmitRadius * std::cbrt(Random01());
    }
    glm::vec3 direction = RandomDirection();
    float speed = RandomRange(StartSpeed);
    // World particles are converted once, here, and then ignore the node; without a node the
    // offset is stored untransformed.
    if (SimulationSpace == ParticleSimulationSpace::World && node()) {
        const Node& n = GetNode();
        p.position = n.TransformPoint(offset);
        p.velocity = n.TransformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    p.age = 0.0f;
    // The floor keeps age / lifetime in BuildMesh from dividing by zero.
    p.lifetime = std::max(1e-4f, RandomRange(StartLifetime));
    p.startSize = RandomRange(StartSize);
    p.startColor = StartColor;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

// The range is open at from and closed at to, so consecutive steps fire a burst once: one at 0.5 s
// goes off in the step from 0.4 to 0.5, not in the step from 0.5 to 0.6. includeFrom adds the
// start itself, for time 0 of a cycle.
void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
    for (const ParticleBurst& b : Bursts) {
        if ((b.Time > from || (includeFrom && b.Time == from)) && b.Time <= to)
            Emit(b.Count);
    }
}

void ParticleSystem::Play(bool withChildren) {
    auto start = [](ParticleSystem& s) {
        // Playing a system that is already emitting changes nothing; it does not restart the
        // cycle.
        if (s._rt.emitting)
            return;
        s.EnsurePool();
        s._rt.emitting = true;
        s._rt.time = 0.0f;
        s._rt.rateCarry = 0.0f;
        // Nothing is emitted here; the bursts at time 0 wait for the next Simulate.
        s._rt.cycleStart = true;
    };
    if (withChildren && node()) {
        ForEachSystem(GetNode(), start);
    } else {
        start(*this);
    }
}

// Without clear, live particles go on moving and ageing in Simulate, so IsAlive stays true until
// the last one dies.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    auto stop = [clear](ParticleSystem& s) {
        s._rt.emitting = false;
        if (clear)
            s._rt.count = 0;
    };
    if (withChildren && node()) {
        ForEachSystem(GetNode(), stop);
    } else {
        stop(*this);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem& s) { s._rt.count = 0; };
    if (withChildren && node()) {
        ForEachSystem(GetNode(), clear);
    } else {
        clear(*this);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren || !node())
        return _rt.emitting || _rt.count > 0;
    bool alive = false;
    ForEachSystem(GetNode(),
                  [&](ParticleSystem& s) { alive = alive || s._rt.emitting || s._rt.count > 0; });
    return alive;
}

void ParticleSystem::Simulate(float dt) {
    EnsurePool();
    if (dt < 0.0f)
        dt = 0.0f;
    // Existing particles first: the ones emitted below start this frame at age 0.
    glm::vec3 gravity(0.0f, -9.81f * GravityModifier, 0.0f);
    // Local velocities are in node axes, so gravity is turned into them to keep pulling down the
    // world's y axis when the node is tilted.
    if (SimulationSpace == ParticleSimulationSpace::Local && node())
        gravity = GetNode().InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < _rt.count;) {
        Particle& p = _rt.particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that it is updated too.
            // This needs no shifting but does not keep the particles in order.
            p = _rt.particles[--_rt.count];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (!_rt.emitting)
        return;
    const float duration = Duration > 0.0f ? Duration : 0.0f;
    float from = _rt.time;
    float to = _rt.time + dt;
    bool includeFrom = _rt.cycleStart;
    _rt.cycleStart = false;
    // Fractions carry over between frames: at 10 per second and steps of 0.016 s each step adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    _rt.rateCarry += RateOverTime * dt;
    if (duration <= 0.0f) {
        EmitBursts(0.0f, 0.0f, includeFrom);
    } else if (to < duration || !Looping) {
        EmitBursts(from, std::min(to, duration), includeFrom);
        // Example: Duration 1, rate 10, time 0.95 and dt 0.1 give to = 1.05; 1.0 was added to the
        // carry and 0.5 is taken back. Whole particles left in the carry are still emitted below,
        // although emitting is cleared here.
        if (!Looping && to >= duration) {
            // The rate only counts time inside the cycle.
            _rt.rateCarry -= RateOverTime * (to - duration);
            _rt.emitting = false;
            to = duration;
        }
    } else {
        // Past the end of a loop, maybe several: each cycle's bursts once.
        EmitBursts(from, duration, includeFrom);
        // Example: Duration 1, time 0.9 and dt 2.3 give to = 3.2. Bursts run over 0.9 to 1, then
        // two full cycles, then 0 to 0.2, and the cycle time becomes 0.2.
        to -= duration;
        while (to >= duration) {
            EmitBursts(0.0f, duration, true);
            to -= duration;
        }
        EmitBursts(0.0f, to, true);
    }
    _rt.time = to;
    if (duration <= 0.0f && !Looping)
        _rt.emitting = false;
    int n = static_cast<int>(std::floor(_rt.rateCarry));
    if (n > 0) {
        _rt.rateCarry -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::LateUpdate() {
    Simulate(UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::BuildMesh(const Camera* camera) {
    Mesh& mesh = *_rt.mesh;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    mesh.Indices().clear();
    if (!node())
        return;
    const Node& n = GetNode();
    glm::vec3 right(1, 0, 0), up(0, 1, 0), back(0, 0, -1);
    if (camera) {
        const Node& c = camera->GetNode();
        right = c.Right();
        up = c.Up();
        back = -c.Forward();
    }
    const glm::mat4 toLocal = n.WorldToLocal();
    const glm::mat4& toWorld = n.LocalToWorld();
    const bool world = SimulationSpace == ParticleSimulationSpace::World;
    const glm::vec3 normal = glm::normalize(glm::vec3(toLocal * glm::vec4(back, 0.0f)));
    for (std::size_t i = 0; i < _rt.count; ++i) {
        const Particle& p = _rt.particles[i];
        // Simulate removes a particle once its age reaches its lifetime, so t stays below 1.
        float t = p.age / p.lifetime;
        float size = p.startSize * (SizeOverLifetime.Empty() ? 1.0f : SizeOverLifetime.Evaluate(t));
        glm::vec4 color = p.startColor * (ColorOverLifetimeStart +
                                          (ColorOverLifetimeEnd - ColorOverLifetimeStart) * t);
        // Corners are laid out in world space along the camera's axes and then taken to node
        // space, so the quads face the camera however the node is turned.
        glm::vec3 center = world ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec3 corners[4] = {center - r - u, center + r - u, center + r + u,
                                      center - r + u};
        static constexpr glm::vec2 kUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(glm::vec3(toLocal * glm::vec4(corners[k], 1.0f)));
            mesh.normals.push_back(normal);
            mesh.uvs.push_back(kUV[k]);
            mesh.colors.push_back(color);
        }
        auto& idx = mesh.Indices();
        idx.push_back(base);
        idx.push_back(base + 1);
        idx.push_back(base + 2);
        idx.push_back(base);
        idx.push_back(base + 2);
        idx.push_back(base + 3);
    }
    mesh.RecalculateBounds();
    mesh.MarkDirty();
}

void ParticleSystem::ReservePool() {
    EnsurePool();
    std::size_t vertices = _rt.particles.size() * 4;
    _rt.mesh->positions.reserve(vertices);
    _rt.mesh->normals.reserve(vertices);
    _rt.mesh->uvs.reserve(vertices);
    _rt.mesh->colors.reserve(vertices);
    _rt.mesh->Indices().reserve(_rt.particles.size() * 6);
}

void ParticleSystem::Awake() {
    _rt.rng = NextSeed(RandomSeed);
    ReservePool();
    if (auto* filter = GetNode().GetComponent<MeshFilter>())
        filter->SetMesh(_rt.mesh);
    // Children are left out because each system's own Awake applies its own PlayOnAwake.
    if (PlayOnAwake)
        Play(false);
}

// The world keeps a raw pointer, so OnDisable has to take it out before this object goes away.
void ParticleSystem::OnEnable() {
    if (Scene* scene = GetScene())
        scene->Module<ParticleWorld>().Add(this);
}

void ParticleSystem::OnDisable() {
    if (Scene* scene = GetScene()) {
        if (auto* world = scene->FindModule<ParticleWorld>())
            world->Remove(this);
    }
}

void ParticleSystem::Reflect(FieldVisitor& v) {
    v("Duration", Duration);
    v("Looping", Looping);
    v("PlayOnAwake", PlayOnAwake);
    v("UseUnscaledTime", UseUnscaledTime);
    v("MaxParticles", MaxParticles);
    v("SimulationSpace", SimulationSpace);
    v("StartLifetime", StartLifetime);
    v("StartSpeed", StartSpeed);
    v("StartSize", StartSize);
    v("StartColor", StartColor);
    v("EmitDirection", EmitDirection);
    v("ConeAngle", ConeAngle);
    v("EmitRadius", EmitRadius);
    v("RateOverTime", RateOverTime);
    v("Bursts", Bursts);
    v("GravityModifier", GravityModifier);
    v("SizeOverLifetime", SizeOverLifetime);
    v("ColorOverLifetimeStart", ColorOverLifetimeStart);
    v("ColorOverLifetimeEnd", ColorOverLifetimeEnd);
    v("RandomSeed", RandomSeed);
    // The pool is allocated at this size at once.
    JsonReader::RequireRange(v, "MaxParticles", MaxParticles, 0, MAX_PARTICLES);
}

}  // namespace platform
