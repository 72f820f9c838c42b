/*
 * Supplies the templates for the short-lived objects of a match: balls, droplet bursts, blasts,
 * paint splashes and the signs that count fighters. MakePoolTemplates registers the splash mesh
 * and returns a list in which each template pairs a name with a builder and its colour or count.
 * The builders put together particle systems and meshes with shared helpers. Bursts, blasts and
 * splashes carry a PooledEffect on their root, which is given the parts to scale, fade or spin,
 * while balls and signs have components of their own.
 */
#include "scenes/gameplay/pool_templates.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "arena/plus1.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "match/ball.h"
#include "scenes/gameplay/pooled_effect.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

constexpr float kPi = 3.14159265358979f;

using palette::kGreen;
using palette::kRed;
constexpr Color kSmoke{0.95f, 0.95f, 0.97f, 0.7f};

// Flight-time units per second: how fast a thrown arc plays out.
constexpr float kBallTMultiplier = 1.6f;
constexpr float kBallDiameter = 0.45f;
constexpr float kBallColliderRadius = 0.25f;
// Above the ground by enough to win the depth test at the camera's distance.
constexpr float kSplatHeight = 0.02f;

Color TeamColor(ColorCode color) {
    return color == ColorCode::kRed ? kRed : kGreen;
}

Color Tint(const Color& c, float towardsWhite) {
    // The blend with opaque white would also raise the alpha, so the original one is put back: a
    // colour at 0.7 blended halfway would otherwise end at 0.85.
    return Color::Lerp(c, Color::white, towardsWhite).WithAlpha(c.a);
}

// A fixed pseudo-random number in [0, 1) for procedural shapes: the same on every run.
float Hash01(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and stays below 1. Converting all 32 bits could round up to 1.
    return static_cast<float>(n >> 8) * (1.0f / 16777216.0f);
}

// --- The splash decal -----------------------------------------------------------------

// The edge of a splash: a wobbly circle with a few splash arms reaching out.
float BlobRadius(float angle, float radius, uint32_t seed, int arms) {
    float r = 1.0f;
    // Adds three waves with 3, 5 and 7 bumps per turn and shrinking strength of 0.07, 0.035 and
    // about 0.023. Whole-number frequencies make the outline meet itself after a full turn.
    for (int h = 0; h < 3; ++h) {
        const float freq = static_cast<float>(3 + 2 * h);
        const float phase = Hash01(seed * 31u + h) * 2.0f * kPi;
        r += (0.07f / static_cast<float>(h + 1)) * std::sin(freq * angle + phase);
    }
    // Each arm gets an equal slice of the circle and a fixed random place within it. With no arms
    // the loop is skipped, so the division by arms is never reached.
    for (int k = 0; k < arms; ++k) {
        const float at = (static_cast<float>(k) + Hash01(seed * 17u + k)) * 2.0f * kPi /
                         static_cast<float>(arms);
        const float reach = 0.12f + 0.14f * Hash01(seed * 23u + k);
        // The high power turns the cosine into a narrow spike, down to about half its height 11
        // degrees from the arm. The clamp at 0 matters because an even power would otherwise raise
        // a second spike on the opposite side.
        r += reach * std::pow(std::max(0.0f, std::cos(angle - at)), 40.0f);
    }
    return radius * r;
}

// A flat fan around `center`: a bright middle fading to a slightly deeper rim, which
// reads as a wet, rounded puddle even though the material is unlit.
void AddBlob(MeshData& m, glm::vec2 center, float radius, uint32_t seed, int arms) {
    constexpr int kSegments = 56;
    // Remembers where this blob starts, since several blobs share one mesh and the indices below
    // must point at its own vertices.
    const auto first = static_cast<uint32_t>(m.positions.size());
    auto add = [&m](glm::vec2 p, float shade) {
        m.positions.emplace_back(p.x, 0.0f, p.y);
        m.normals.emplace_back(0.0f, 1.0f, 0.0f);
        m.colors.emplace_back(shade, shade, shade, 1.0f);
    };
    add(center, 1.0f);
    for (int i = 0; i < kSegments; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / kSegments;
        const glm::vec2 dir(std::cos(a), std::sin(a));
        const float r = BlobRadius(a, radius, seed, arms);
        // Each direction adds two vertices, an inner one at 0.6 of the radius and one on the rim,
        // always in that order. The index arithmetic below depends on it.
        add(center + dir * (r * 0.6f), 0.97f);
        add(center + dir * r, 0.84f);
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        // Wraps at the end so the last slice joins the first: for i = 55, j is 0.
        const uint32_t j = (i + 1) % kSegments;
        const uint32_t mi = first + 1 + 2 * i, ri = mi + 1;
        const uint32_t mj = first + 1 + 2 * j, rj = mj + 1;
        // One slice is three triangles: one from the centre to the inner ring, and two that fill
        // the band between the inner ring and the rim. A blob therefore has 113 vertices and 168
        // triangles.
        m.indices.insert(m.indices.end(), {first, mi, mj, mi, ri, rj, mi, rj, mj});
    }
}

MeshData MakeSplatMesh() {
    MeshData m;
    AddBlob(m, glm::vec2(0.0f), 0.95f, 1, 5);
    // Loose droplets just outside the edge, where the splash threw them.
    constexpr int kDroplets = 6;
    for (int k = 0; k < kDroplets; ++k) {
        // The droplets have slices of 60 degrees and move at most 36 degrees within them, so
        // neighbours stay at least 24 degrees apart. They lie 1.15 to 1.4 from the centre.
        const float a = (static_cast<float>(k) + 0.6f * Hash01(100u + k)) * 2.0f * kPi /
                        static_cast<float>(kDroplets);
        const float distance = 1.15f + 0.25f * Hash01(200u + k);
        const float size = 0.05f + 0.07f * Hash01(300u + k);
        // The seeds from 400 up give each droplet its own outline, and with no arms they stay
        // roundish.
        AddBlob(m, glm::vec2(std::cos(a), std::sin(a)) * distance, size, 400u + k, 0);
    }
    // The fans wind from x towards z, which faces down, while their normals point up. This runs
    // after the last blob so that it covers them all.
    m.OrientToNormals();
    return m;
}

// --- Shared builders -------------------------------------------------------------------

SceneObject& Child(SceneObject& parent, const std::string& name) {
    return parent.scene().CreateObject(name, &parent.transform());
}

Material Unlit(const Color& color, bool additive = false) {
    Material m;
    m.color = color;
    m.unlit = true;
    m.additive = additive;
    return m;
}

// A one-shot burst that plays each time its object is shown and fades and shrinks out.
ParticleSystem& AddBurst(SceneObject& object, int count, MinMax lifetime, MinMax speed, MinMax size,
                         const Color& color, float gravity) {
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
    ps.main.duration = 1.0f;
    ps.main.loop = false;
    ps.main.playOnAwake = true;
    ps.main.startLifetime = lifetime;
    ps.main.startSpeed = speed;
    ps.main.startSize = size;
    ps.main.startColor = color;
    ps.main.gravityModifier = gravity;
    // The cap equals the burst size, so the whole burst fits. Continuous emission is zero, which
    // makes the burst the sole source of particles.
    ps.main.maxParticles = count;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, count)};
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.startMultiplier = 1.0f;
    // A default for all bursts. Callers that want another size curve set it on the returned system
    // afterwards.
    ps.sizeOverLifetime.endMultiplier = 0.35f;
    ps.colorOverLifetime.enabled = true;
    return ps;
}

// --- Balls -----------------------------------------------------------------------------

// A soft comet tail, left behind in the world so the arc reads in flight.
void AddTrail(SceneObject& ball, const Color& color) {
    SceneObject& trail = Child(ball, "Trail");
    ParticleSystem& ps = trail.AddComponent<ParticleSystem>();
    ps.main.loop = true;
    ps.main.duration = 1.0f;
    ps.main.startLifetime = MinMax(0.2f, 0.26f);
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = MinMax(0.3f, 0.36f);
    ps.main.startColor = Tint(color, 0.25f);
    // At 70 per second and up to 0.26 seconds of life, about 18 particles exist at once, which
    // fits under this cap.
    ps.main.maxParticles = 24;
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.emission.rateOverTime = 70.0f;
    ps.shape.enabled = false;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.startMultiplier = 0.9f;
    ps.sizeOverLifetime.endMultiplier = 0.15f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.start = Color::white.WithAlpha(0.6f);
}

SceneObject& BuildBall(Transform* parent, const std::string& name, ColorCode color) {
    SceneObject& root = Scene::Current().CreateObject(name, parent);
    Ball& ball = root.AddComponent<Ball>();
    ball.color = color;
    ball.tMultiplier = kBallTMultiplier;
    SphereCollider& collider = root.AddComponent<SphereCollider>();
    // A trigger with a kinematic body reports overlaps without being pushed by contacts or pulled
    // by gravity, so the ball's path is left to the Ball component.
    collider.isTrigger = true;
    collider.radius = kBallColliderRadius;
    root.AddComponent<Rigidbody>().isKinematic = true;

    const Color team = TeamColor(color);
    Material skin;
    skin.color = team;
    skin.emission = team * 0.22f;
    SceneObject& body = Child(root, "Body");
    body.transform().localScale = glm::vec3(kBallDiameter);
    body.AddComponent<MeshRenderer>(Mesh::Sphere(), skin);
    // A highlight on the side that faces both the sun and the camera makes it look glossy.
    SceneObject& glint = Child(root, "Glint");
    // This point is about 0.21 from the ball's centre, just under half of kBallDiameter at 0.225,
    // so the glint is mostly sunk in and shows as a flat spot on the surface.
    glint.transform().localPosition = glm::vec3(0.03f, 0.16f, -0.13f);
    glint.transform().localScale = glm::vec3(0.11f, 0.07f, 0.11f);
    glint.AddComponent<MeshRenderer>(Mesh::Sphere(), Unlit(Tint(team, 0.8f)));
    AddTrail(root, team);
    return root;
}

// --- Droplet bursts, splashes, blasts --------------------------------------------------

SceneObject& BuildBlood(Transform* parent, const std::string& name, ColorCode color) {
    SceneObject& root = Scene::Current().CreateObject(name, parent);
    root.AddComponent<PooledEffect>();
    ParticleSystem& ps = AddBurst(root, 25, MinMax(0.6f, 0.9f), MinMax(3.0f, 6.0f),
                                  MinMax(0.15f, 0.35f), TeamColor(color), 1.5f);
    ps.shape.shapeType = ParticleSystemShapeType::Cone;
    ps.shape.angle = 42.0f;
    ps.shape.radius = 0.15f;
    ps.sizeOverLifetime.endMultiplier = 0.5f;
    return root;
}

// Radius is the scale of the splash on the ground. The mesh's main blob has a base radius of 0.95,
// so a radius of 2 gives a puddle of roughly 1.9, with arms and droplets reaching further.
SceneObject& BuildColorPool(Transform* parent, const std::string& name, ColorCode color,
                            float radius) {
    SceneObject& root = Scene::Current().CreateObject(name, parent);
    PooledEffect& effect = root.AddComponent<PooledEffect>();
    SceneObject& splat = Child(root, "Splat");
    splat.transform().localPosition = glm::vec3(0.0f, kSplatHeight, 0.0f);
    MeshRenderer& r = splat.AddComponent<MeshRenderer>(Mesh::Custom(std::string(kSplatMeshId)),
                                                       Unlit(TeamColor(color).WithAlpha(0.9f)));
    r.castShadows = false;
    const glm::vec3 full(radius, 1.0f, radius);
    // The splash grows from 0.55 of its size to full in 0.15 seconds. It passes no renderer or
    // colour, unlike AddFlash, which hands over both for its fade.
    effect.pops.push_back({&splat.transform(), full * 0.55f, full, 0.15f, true, {}, {}});
    effect.spin = &splat.transform();
    return root;
}

// A sphere that swells and fades: the heart of a blast.
void AddFlash(PooledEffect& effect, SceneObject& root, const std::string& name,
              const Material& look, float from, float to, float seconds) {
    SceneObject& flash = Child(root, name);
    flash.transform().localPosition = glm::vec3(0.0f, 0.3f, 0.0f);
    MeshRenderer& r = flash.AddComponent<MeshRenderer>(Mesh::Sphere(), look);
    r.castShadows = false;
    // The pop refers to a transform and a renderer below the same root as the effect, so they
    // belong to the same object tree. The material's own colour goes along as the starting point
    // of the fade.
    effect.pops.push_back(
        {&flash.transform(), glm::vec3(from), glm::vec3(to), seconds, false, &r, look.color});
}

void AddBlastParticles(SceneObject& root, const Color& team) {
    SceneObject& sparks = Child(root, "Sparks");
    ParticleSystem& s = AddBurst(sparks, 45, MinMax(0.45f, 0.8f), MinMax(5.0f, 10.0f),
                                 MinMax(0.18f, 0.4f), Tint(team, 0.15f), 1.2f);
    s.shape.shapeType = ParticleSystemShapeType::Sphere;
    s.shape.radius = 0.3f;
    s.sizeOverLifetime.endMultiplier = 0.2f;

    SceneObject& drops = Child(root, "Droplets");
    ParticleSystem& d = AddBurst(drops, 20, MinMax(0.6f, 0.95f), MinMax(3.0f, 6.5f),
                                 MinMax(0.3f, 0.55f), team, 1.5f);
    d.shape.shapeType = ParticleSystemShapeType::Hemisphere;
    d.shape.radius = 0.4f;

    SceneObject& smoke = Child(root, "Smoke");
    // Smoke behaves unlike the other bursts: slightly negative gravity lets it drift upwards, and
    // the size curve set below grows from 0.6 to 1.8 instead of shrinking.
    ParticleSystem& k = AddBurst(smoke, 14, MinMax(0.8f, 1.2f), MinMax(1.0f, 2.8f),
                                 MinMax(1.0f, 1.6f), kSmoke, -0.03f);
    // The smoke can live for 1.2 seconds, longer than the duration of 1 that AddBurst sets, so the
    // duration is raised to cover it.
    k.main.duration = 1.3f;
    k.shape.shapeType = ParticleSystemShapeType::Hemisphere;
    k.shape.radius = 0.6f;
    k.sizeOverLifetime.startMultiplier = 0.6f;
    k.sizeOverLifetime.endMultiplier = 1.8f;
}

SceneObject& BuildExplosion(Transform* parent, const std::string& name, ColorCode color) {
    SceneObject& root = Scene::Current().CreateObject(name, parent);
    PooledEffect& effect = root.AddComponent<PooledEffect>();
    const Color team = TeamColor(color);
    // A blended flash keeps the side's colour over the bright ground, where an additive
    // one would wash out to white; the small additive core gives the hot centre.
    AddFlash(effect, root, "Flash", Unlit(Tint(team, 0.3f).WithAlpha(0.8f)), 0.8f, 5.0f, 0.3f);
    // The core lasts 0.16 seconds against the flash's 0.3 and grows to 2 against 5, so it stays
    // inside the flash and is gone first.
    AddFlash(effect, root, "Core", Unlit(Color(1.0f, 1.0f, 0.95f), true), 0.4f, 2.0f, 0.16f);
    AddBlastParticles(root, team);
    return root;
}

// --- Signs -----------------------------------------------------------------------------

// `count` is how many fighters the sign counts: 3 for a cup carrier.
SceneObject& BuildPlus(Transform* parent, const std::string& name, int count) {
    // The sign is a UI text and not a world object, so the parent it is built under has to belong
    // to a canvas. The count goes into the text alone; Plus1 receives just the offset and the
    // time.
    Text& text = UiText(name, parent, {{0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 180.0f}},
                        std::string(1, '+').append(std::to_string(count)), 90, kRed, true);
    text.outline = {true, Color::white, {6.0f, -6.0f}};
    text.shadow = {true, Color(0.45f, 0.05f, 0.1f, 0.45f), {0.0f, -9.0f}};
    Plus1& plus = text.gameObject().AddComponent<Plus1>();
    plus.offset = {0.0f, 160.0f};
    plus.time = 0.9f;
    return text.gameObject();
}

// A builder of the pool's objects with the one value (a colour, a count) its name stands for.
template <class Value>
Template Named(std::string name, SceneObject& (*build)(Transform*, const std::string&, Value),
               Value value) {
    // The name is captured by value as well as stored in the template, because the builder needs
    // it again each time an object is made.
    return {name, [name, build, value](Transform* parent) -> SceneObject& {
                return build(parent, name, value);
            }};
}

}  // namespace

std::vector<Template> MakePoolTemplates(float ballRange) {
    // The splash template refers to the mesh by id, so it has to be registered before the first
    // splash is built. The check keeps a second call from building and registering it again.
    if (!MeshLibrary::Contains(kSplatMeshId)) {
        MeshLibrary::Register(std::string(kSplatMeshId), MakeSplatMesh());
    }
    std::vector<Template> out = {
        Named("ball_red", BuildBall, ColorCode::kRed),
        Named("ball_green", BuildBall, ColorCode::kGreen),
        Named("blood_1", BuildBlood, ColorCode::kRed),
        Named("blood_2", BuildBlood, ColorCode::kGreen),
        Named("explosion_1", BuildExplosion, ColorCode::kRed),
        Named("explosion_2", BuildExplosion, ColorCode::kGreen),
        Named("plus1", BuildPlus, 1),
        Named("plus3", BuildPlus, 3),
    };
    // BuildColorPool needs the radius as well as the colour, which does not fit the single value
    // Named passes on, so its templates are written out here. The number in the name comes from
    // Code(color).
    for (ColorCode color : {ColorCode::kRed, ColorCode::kGreen}) {
        std::string name = "color_pool_" + std::to_string(Code(color));
        out.push_back({name, [name, color, ballRange](Transform* parent) -> SceneObject& {
                           return BuildColorPool(parent, name, color, ballRange);
                       }});
    }
    return out;
}

}  // namespace hb
