#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace hb {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Point, Sphere, Hemisphere, Cone };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// A value drawn uniformly between two constants each time it is used; one number makes
// both ends equal.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax(float value = 0.0f) : min(value), max(value) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// One live particle, in the system's simulation space (see simulationToWorldMatrix).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  // start speed plus gravity so far, units per second
    Color startColor;
    Color color;  // startColor after colour over lifetime
    float startSize = 1.0f;
    float size = 1.0f;      // diameter in world units, after size over lifetime
    float age = 0.0f;       // seconds since birth
    float lifetime = 1.0f;  // seconds it lives in all
};

// A particle emitter simulated by the core, so "has it stopped" is a game fact; the
// renderer only draws particles() as camera-facing quads with the material's texture,
// tinted by each particle's colour. Randomness comes from a private generator seeded per
// system, so effects never disturb the game's random stream.
//
// The particle buffer holds main.maxParticles particles and is allocated when the system
// first plays (again only if maxParticles changes); stepping allocates nothing. It steps
// in LateUpdate, after the game's updates and routines, by the frame time.
//
// Shapes emit around the local +Y axis: Cone opens upwards from a disc of `radius` in the
// XZ plane, Hemisphere is the upper half of Sphere, Point sends particles every way.
class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;       // start the next cycle at the end of each
        MinMax startLifetime = 5.0f;
        MinMax startSpeed = 5.0f;
        MinMax startSize = 1.0f;
        Color startColor = Color::white;
        float gravityModifier = 0.0f;  // multiples of 9.81 units/s^2, downwards in the world
        int maxParticles = 1000;       // emission beyond this many live particles is dropped
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;  // play when the object becomes active
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int minCount = 30;
        int maxCount = 30;
        int cycleCount = 1;            // repeats per cycle; 0 repeats for as long as it plays
        float repeatInterval = 0.01f;  // seconds between repeats
        Burst() = default;
        Burst(float t, int count) : time(t), minCount(count), maxCount(count) {}
        Burst(float t, int lo, int hi) : time(t), minCount(lo), maxCount(hi) {}
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
        int burstCount() const { return static_cast<int>(bursts.size()); }
        Burst GetBurst(int index) const { return bursts.at(index); }
        void SetBurst(int index, const Burst& burst) { bursts.at(index) = burst; }
    };
    struct ShapeModule {
        bool enabled = true;  // disabled: every particle starts at the centre going up
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;  // cone half-angle in degrees
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        glm::vec3 linear{0.0f};  // units per second, added to each particle's own velocity
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::World;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float startMultiplier = 1.0f;  // of the start size, at birth
        float endMultiplier = 0.0f;    // at death; linear in between
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white;                // multiplies the start colour at birth
        Color end = Color::white.WithAlpha(0.0f);  // at death (a fade out by default)
    };

    ParticleSystem();

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;

    // Starts emitting from the beginning of a cycle; does nothing while already emitting.
    // With children, every particle system below this object does the same.
    void Play(bool withChildren = true);
    // Stops emitting; live particles play out unless the behaviour clears them.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle at once (emission goes on if it was on).
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);

    // Playing from Play (or a pending play-on-awake) until stopped and empty.
    bool isPlaying() const;
    // Not playing: never played, or stopped (or finished) with no particle left alive.
    bool isStopped() const { return !isPlaying(); }
    bool isEmitting() const { return emitting_; }
    // Whether this system (and with children, any below it) still plays.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return count_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }

    std::span<const Particle> particles() const {
        return {buffer_.data(), static_cast<size_t>(count_)};
    }
    // Maps particle positions to the world: identity for world simulation, else the
    // object's local-to-world matrix.
    glm::mat4 simulationToWorldMatrix() const;

    uint32_t randomSeed() const { return seed_; }
    void SetRandomSeed(uint32_t seed);

    Aabb bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Frame;  // the transform's state for one step

    void Step(double seconds);
    void Simulate(const Frame& f, float dt);
    void EmitOverTime(const Frame& f, double dt);
    void FireBursts(const Frame& f, double from, double to);
    void EmitOne(const Frame& f);
    Frame CurrentFrame() const;
    void EnsureBuffer();
    void ApplyOverLifetime(Particle& p) const;

    float NextFloat();  // uniform in [0, 1)
    float Sample(const MinMax& v) { return v.min + (v.max - v.min) * NextFloat(); }
    glm::vec3 RandomDirection();
    void SampleShape(glm::vec3& position, glm::vec3& direction);

    template <class Fn>
    void ForEachInChildren(Fn fn);

    std::vector<Particle> buffer_;
    int count_ = 0;
    double time_ = 0;         // seconds into the current cycle
    double burstCursor_ = 0;  // bursts up to this time of the cycle have fired
    double rateCarry_ = 0;    // fraction of a particle owed by rate emission
    uint64_t rng_ = 0;
    uint32_t seed_ = 0;
    bool emitting_ = false;
    bool playing_ = false;
    bool autoPlayPending_ = false;  // enabled with playOnAwake, first step not yet run
};

}  // namespace hb
