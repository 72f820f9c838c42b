/*
 * Simulates particles in a buffer whose first count_ slots are the live ones. LateUpdate scales
 * the frame time and hands it to Step, which takes one snapshot of the transform, ages and moves
 * the live particles, then adds new ones by rate and by burst. emitting_ says whether new
 * particles come with time; playing_ stays set beyond that until the last one dies. Play, Stop,
 * Clear and Emit change the flags and the count between steps. Random draws come from the system's
 * own rng_, so the order of draws decides what a seed produces.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
// Burst times compare with the clock like timed waits do: a burst at 0.5 s fires on
// frame 30 at 60 frames per second although the summed frame times fall a hair short.
constexpr double kEpsilon = Time::kEpsilon;

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Seeds differ per system in creation order, so a run is reproducible.
uint32_t NextSystemSeed() {
    static uint64_t counter = 0x5EED;
    return static_cast<uint32_t>(SplitMix(counter));
}

}  // namespace

struct ParticleSystem::Frame {
    glm::mat4 localToWorld;
    glm::quat rotation;
    bool world;               // simulating in world space
    glm::vec3 gravity;        // in the simulation space
    glm::vec3 extraVelocity;  // velocity over lifetime, in the simulation space
};

ParticleSystem::ParticleSystem() {
    material().unlit = true;
    castShadows = false;
    SetRandomSeed(NextSystemSeed());
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    seed_ = seed;
    rng_ = seed;
}

float ParticleSystem::NextFloat() {
    // Keeps the top 24 bits, which a float holds exactly, and scales by 2^-24; the largest result
    // is 16777215 / 16777216, still below 1.
    return static_cast<float>(SplitMix(rng_) >> 40) * (1.0f / 16777216.0f);
}

// Equal bands of height on a sphere have equal area, so a uniform height and a uniform angle
// spread directions evenly. The max guards the root against rounding below zero.
glm::vec3 ParticleSystem::RandomDirection() {
    float z = NextFloat() * 2.0f - 1.0f;
    float a = NextFloat() * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

// Starts at the children, so this system is left out. Callbacks pass false for withChildren
// because the walk already reaches every depth.
template <class Fn>
void ParticleSystem::ForEachInChildren(Fn fn) {
    // Recursion over the transform tree rather than a gathered list, so that playing a
    // pooled effect allocates nothing.
    struct Walk {
        static void Below(Transform& t, Fn& f) {
            for (Transform* child : t.children()) {
                if (auto* ps = child->gameObject().GetComponent<ParticleSystem>()) f(*ps);
                Below(*child, f);
            }
        }
    };
    Walk::Below(transform(), fn);
}

// A changed maxParticles takes effect at the next Play, Emit or running step. Growing keeps the
// live particles, shrinking drops those past the new end, and a negative limit counts as 0.
void ParticleSystem::EnsureBuffer() {
    auto capacity = static_cast<size_t>(std::max(0, main.maxParticles));
    if (buffer_.size() == capacity) return;
    buffer_.resize(capacity);
    count_ = std::min(count_, static_cast<int>(capacity));
}

void ParticleSystem::Play(bool withChildren) {
    autoPlayPending_ = false;
    EnsureBuffer();
    if (!emitting_) {
        time_ = 0;
        burstCursor_ = -1.0;  // so that bursts at time 0 fire on the first step
        rateCarry_ = 0;
        emitting_ = true;
        playing_ = true;
    }
    if (withChildren) ForEachInChildren([](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    autoPlayPending_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) count_ = 0;
    if (count_ == 0) playing_ = false;
    if (withChildren)
        ForEachInChildren([behavior](ParticleSystem& ps) { ps.Stop(false, behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    count_ = 0;
    if (!emitting_) playing_ = false;
    if (withChildren) ForEachInChildren([](ParticleSystem& ps) { ps.Clear(false); });
}

// Leaves emitting_ alone, so a stopped system ages these particles and stops by itself when they
// die. What doesn't fit in the buffer is dropped.
void ParticleSystem::Emit(int count) {
    EnsureBuffer();
    Frame f = CurrentFrame();
    for (int i = 0; i < count && count_ < static_cast<int>(buffer_.size()); ++i) EmitOne(f);
    if (count_ > 0) playing_ = true;
}

// The pending case keeps a newly enabled effect from looking finished before its first step.
bool ParticleSystem::isPlaying() const {
    return playing_ || (autoPlayPending_ && main.playOnAwake);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isPlaying()) return true;
    if (!withChildren) return false;
    struct Walk {
        static bool Below(const Transform& t) {
            for (const Transform* child : t.children()) {
                const auto* ps = child->gameObject().GetComponent<ParticleSystem>();
                if ((ps && ps->isPlaying()) || Below(*child)) return true;
            }
            return false;
        }
    };
    return Walk::Below(transform());
}

// Playing waits for the first Step, so settings changed in between still count.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // A hidden effect is reset, so that showing it again (a pooled copy) starts clean.
    autoPlayPending_ = false;
    emitting_ = false;
    playing_ = false;
    count_ = 0;
}

void ParticleSystem::LateUpdate() {
    float frame = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(static_cast<double>(frame) * main.simulationSpeed);
}

ParticleSystem::Frame ParticleSystem::CurrentFrame() const {
    Frame f;
    f.localToWorld = transform().localToWorldMatrix();
    f.rotation = transform().rotation();
    f.world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Conjugating a unit quaternion inverts it, turning world directions into local ones. For a
    // local simulation on an upside-down object with modifier 1, gravity becomes (0, 9.81, 0).
    glm::quat toSim = f.world ? glm::quat(1, 0, 0, 0) : glm::conjugate(f.rotation);
    f.gravity = toSim * glm::vec3(0.0f, -kGravity * main.gravityModifier, 0.0f);
    f.extraVelocity = glm::vec3(0.0f);
    if (velocityOverLifetime.enabled) {
        bool vWorld = velocityOverLifetime.space == ParticleSystemSimulationSpace::World;
        glm::quat q = vWorld == f.world ? glm::quat(1, 0, 0, 0)
                      : vWorld          ? glm::conjugate(f.rotation)
                                        : f.rotation;
        f.extraVelocity = q * velocityOverLifetime.linear;
    }
    return f;
}

void ParticleSystem::Step(double seconds) {
    // Comes before the time check, so an effect starts even on a frame of zero length.
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (main.playOnAwake) Play(false);
    }
    if (!playing_ || seconds <= 0) return;
    EnsureBuffer();
    Frame f = CurrentFrame();
    // Moving before emitting leaves new particles where they were born until the next step.
    Simulate(f, static_cast<float>(seconds));
    if (emitting_) EmitOverTime(f, seconds);
    if (!emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Simulate(const Frame& f, float dt) {
    // Exact for constant acceleration, so paths match the ballistic formula at any step.
    const glm::vec3 halfGravityStep = 0.5f * f.gravity * dt * dt;
    for (int i = 0; i < count_;) {
        Particle& p = buffer_[i];
        p.age += dt;
        if (p.age + 1e-5f >= p.lifetime) {  // the same tolerance as timed waits
            p = buffer_[--count_];          // order is not kept; the renderer sorts if it needs to
            // The particle moved into slot i has not been aged yet, so i stays put.
            continue;
        }
        // Uses the velocity from before this step, so it must precede the velocity update.
        // extraVelocity is not stored in the particle, so only gravity builds up there.
        p.position += (p.velocity + f.extraVelocity) * dt + halfGravityStep;
        p.velocity += f.gravity * dt;
        ApplyOverLifetime(p);
        ++i;
    }
}

// Works from the start values each time, so nothing compounds. With start size 2, multipliers 1 to
// 0 and age 1 of 4 seconds, t is 0.25 and the size 2 * 0.75 = 1.5.
void ParticleSystem::ApplyOverLifetime(Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.color = colorOverLifetime.enabled
                  ? p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t)
                  : p.startColor;
    p.size = sizeOverLifetime.enabled
                 ? p.startSize *
                       (sizeOverLifetime.startMultiplier +
                        (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * t)
                 : p.startSize;
}

void ParticleSystem::EmitOverTime(const Frame& f, double dt) {
    const double duration = std::max(1e-3, static_cast<double>(main.duration));
    if (emission.enabled && emission.rateOverTime > 0) {
        // At 10 per second and a 0.05 s step the carry gains 0.5, so every second step emits one.
        // Particles that find the buffer full are still subtracted, not owed for later.
        rateCarry_ += emission.rateOverTime * dt;
        auto n = static_cast<int>(std::floor(rateCarry_ + kEpsilon));
        rateCarry_ -= n;
        for (int i = 0; i < n && count_ < static_cast<int>(buffer_.size()); ++i) EmitOne(f);
    }
    double end = time_ + dt;
    if (end + kEpsilon < duration) {
        FireBursts(f, burstCursor_, end);
        time_ = end;
        burstCursor_ = end;
        return;
    }
    // FireBursts adds kEpsilon to its upper end, so taking off two leaves the limit one short of
    // the duration; a burst set exactly there doesn't fire.
    FireBursts(f, burstCursor_, duration - 2 * kEpsilon);  // the rest of this cycle
    if (!main.loop) {
        time_ = duration;
        emitting_ = false;
        return;
    }
    // Carries the overshoot into the next cycle: with duration 5, an end of 5.01 gives 0.01. The
    // max covers an end that fell just short of the duration.
    time_ = std::max(0.0, end - duration);
    FireBursts(f, -1.0, time_);
    burstCursor_ = time_;
}

void ParticleSystem::FireBursts(const Frame& f, double from, double to) {
    // The caller moves the cursor on regardless, so bursts passed while disabled aren't made up
    // later.
    if (!emission.enabled) return;
    for (const Burst& b : emission.bursts) {
        // Repeat k fires at b.time + k * interval when that lies in (from, to].
        int first = 0;
        int last = 0;
        if (b.cycleCount != 1 && b.repeatInterval > 0) {
            double interval = b.repeatInterval;
            // For time 0.5, interval 0.2 and window (0.6, 1.0], first is 1 and last is 2: repeats
            // at 0.7 and 0.9 s. A window opening before b.time can give a negative first, hence
            // the clamp.
            first = static_cast<int>(std::floor((from + kEpsilon - b.time) / interval)) + 1;
            last = static_cast<int>(std::floor((to + kEpsilon - b.time) / interval));
            first = std::max(first, 0);
            if (b.cycleCount > 0) last = std::min(last, b.cycleCount - 1);
        } else if (!(b.time > from + kEpsilon && b.time <= to + kEpsilon)) {
            continue;
        }
        for (int k = first; k <= last; ++k) {
            int lo = std::min(b.minCount, b.maxCount);
            int hi = std::max(b.minCount, b.maxCount);
            // Both ends are included: 10 to 20 scales by 11, and as NextFloat stays below 1 the
            // added part is 0 to 10.
            int n = lo + static_cast<int>(NextFloat() * static_cast<float>(hi - lo + 1));
            for (int i = 0; i < n && count_ < static_cast<int>(buffer_.size()); ++i) EmitOne(f);
        }
    }
}

void ParticleSystem::SampleShape(glm::vec3& position, glm::vec3& direction) {
    position = glm::vec3(0.0f);
    direction = glm::vec3(0.0f, 1.0f, 0.0f);
    if (!shape.enabled) return;
    switch (shape.shapeType) {
        case ParticleSystemShapeType::Point:
            direction = RandomDirection();
            break;
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            direction = RandomDirection();
            if (shape.shapeType == ParticleSystemShapeType::Hemisphere)
                direction.y = std::abs(direction.y);
            // Volume grows with the cube of the radius, so a draw of 0.125 lands at half of it.
            // The position lies along the direction, so particles start off straight outwards.
            position =
                direction * (shape.radius * std::cbrt(NextFloat()));  // uniform in the volume
            break;
        }
        case ParticleSystemShapeType::Cone: {
            float maxTilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
            float a = NextFloat() * 2.0f * kPi;
            glm::vec3 radial(std::cos(a), 0.0f, std::sin(a));
            float u = NextFloat();
            float tilt;
            if (shape.radius > 0) {
                // Uniform over the base disc; the farther out, the more the path leans.
                float r = std::sqrt(u);
                position = radial * (r * shape.radius);
                tilt = maxTilt * r;
            } else {
                tilt = std::acos(1.0f -
                                 u * (1.0f - std::cos(maxTilt)));  // uniform over the solid angle
            }
            direction = glm::vec3(0.0f, std::cos(tilt), 0.0f) + radial * std::sin(tilt);
            break;
        }
    }
}

void ParticleSystem::EmitOne(const Frame& f) {
    if (count_ >= static_cast<int>(buffer_.size())) return;
    glm::vec3 position;
    glm::vec3 direction;
    SampleShape(position, direction);
    float speed = Sample(main.startSpeed);
    // Slots are reused, so each field of Particle must be written here or a dead particle's value
    // shows through.
    Particle& p = buffer_[count_++];
    if (f.world) {
        // Position takes the full matrix, velocity only the rotation, so the object's scale shifts
        // the start point but not the speed.
        p.position = glm::vec3(f.localToWorld * glm::vec4(position, 1.0f));
        p.velocity = f.rotation * direction * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.startColor = main.startColor;
    p.startSize = Sample(main.startSize);
    p.age = 0.0f;
    p.lifetime = std::max(1e-4f, Sample(main.startLifetime));
    ApplyOverLifetime(p);
}

glm::mat4 ParticleSystem::simulationToWorldMatrix() const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World
               ? glm::mat4(1.0f)
               : transform().localToWorldMatrix();
}

Aabb ParticleSystem::bounds() const {
    glm::mat4 toWorld = simulationToWorldMatrix();
    if (count_ == 0) {
        glm::vec3 at = transform().position();
        return {at, at};
    }
    Aabb box;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = buffer_[i];
        // Each particle counts as a cube of its size, so the box reaches past the outermost
        // centres.
        Aabb one = Aabb::FromCenterSize(p.position, glm::vec3(p.size)).Transformed(toWorld);
        if (i == 0) {
            box = one;
        } else {
            box.Encapsulate(one.min);
            box.Encapsulate(one.max);
        }
    }
    return box;
}

}  // namespace hb
