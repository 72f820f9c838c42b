/*
 * Builds a theme's surroundings: one ground object with a mesh and a flat box collider, and a
 * group of props around the play area. The theme's terrain name becomes a Kind, which then selects
 * colours, hills, water and props. The ground mesh is registered once per kind and reused, while
 * the props are placed anew on each call. HillHeight and WaterAmount serve both the ground and the
 * scattering, so props follow the hills and keep off the sea. One PropPlacer handles all the props
 * and remembers where each one stands.
 */
#include "scenes/content/terrain_builder.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "scenes/content/mesh_builder.h"
#include "scenes/content/terrain_props.h"

namespace hb {
namespace {

namespace tp = terrain_props;
using L = TerrainLayout;

// The order matters: KindName indexes its table by these values, and ScatterProps mixes them into
// its seed, so reordering changes the layouts.
enum class Kind { Meadow, Desert, Snow, Beach, Volcano };

// An unknown name is logged and treated as a meadow, so a scene still gets its ground.
Kind KindOf(const std::string& terrain) {
    if (terrain == "desert") return Kind::Desert;
    if (terrain == "snow") return Kind::Snow;
    if (terrain == "beach") return Kind::Beach;
    if (terrain == "volcano") return Kind::Volcano;
    if (terrain != "meadow") Log::Error("BuildTerrain: unknown terrain \"" + terrain + "\"");
    return Kind::Meadow;
}

// Ground colours: two tones the noise blends between, and the arena patch's checker.
struct GroundLook {
    Color field, fieldAlt, patch, patchAlt, rim;
};

GroundLook LookOf(Kind kind) {
    switch (kind) {
        case Kind::Desert:
            return {{0.93f, 0.76f, 0.5f},
                    {0.86f, 0.64f, 0.4f},
                    {0.98f, 0.86f, 0.62f},
                    {0.94f, 0.8f, 0.56f},
                    {0.8f, 0.56f, 0.36f}};
        case Kind::Snow:
            return {{0.9f, 0.94f, 0.98f},
                    {0.78f, 0.86f, 0.95f},
                    {0.8f, 0.9f, 0.96f},
                    {0.74f, 0.85f, 0.93f},
                    {0.6f, 0.72f, 0.86f}};
        case Kind::Beach:
            return {{0.96f, 0.88f, 0.66f},
                    {0.9f, 0.8f, 0.58f},
                    {0.9f, 0.8f, 0.6f},
                    {0.86f, 0.75f, 0.55f},
                    {0.72f, 0.6f, 0.42f}};
        case Kind::Volcano:
            return {{0.6f, 0.42f, 0.44f},
                    {0.48f, 0.32f, 0.38f},
                    {0.74f, 0.58f, 0.54f},
                    {0.68f, 0.52f, 0.5f},
                    {0.4f, 0.26f, 0.3f}};
        case Kind::Meadow:
            break;
    }
    return {{0.5f, 0.8f, 0.36f},
            {0.4f, 0.7f, 0.3f},
            {0.62f, 0.88f, 0.42f},
            {0.56f, 0.83f, 0.38f},
            {0.36f, 0.62f, 0.28f}};
}

const char* KindName(Kind kind) {
    constexpr const char* names[] = {"meadow", "desert", "snow", "beach", "volcano"};
    return names[static_cast<int>(kind)];
}

// The visible ground's height: flat where anyone plays or looks closely, rising into soft
// hills towards the sides and the far back so the horizon is not a ruler line. The collider
// only matters where the ground is flat.
float HillHeight(Kind kind, float x, float z) {
    // Both terms are 0 for x within 22 of the middle and z up to 40, which keeps that area at
    // height 0. At x = 50, z = 0 and noise 0.5 the height is 1 * 7 * 0.85 = 5.95. In the far
    // corners the two terms add up, doubling the hills.
    const float side = glm::smoothstep(22.0f, 50.0f, std::fabs(x));
    const float back = glm::smoothstep(40.0f, 95.0f, z);
    const float noise = Random::PerlinNoise(x * 0.07f + 3.1f, z * 0.07f + 7.7f);
    // The beach stays level everywhere, since its sea is only a colour on the ground.
    const float lift = kind == Kind::Beach ? 0.0f : 7.0f;
    return (side + back) * lift * (0.35f + noise);
}

// Beach water: the sea along the right side and far back, a shallow band at its shore.
float WaterAmount(float x, float z) {
    // Noise moves the shoreline along z: at 0.5 it adds 1.5, so water starts at x = 20.5 and is
    // full at 24.5. The two terms can add up to 2 where side and back sea overlap, so a caller
    // that needs a fraction must clamp.
    return glm::smoothstep(22.0f, 26.0f, x + 3.0f * Random::PerlinNoise(z * 0.1f, 1.3f)) +
           glm::smoothstep(55.0f, 60.0f, z);
}

Color FieldColor(Kind kind, const GroundLook& look, float x, float z) {
    const float n = Random::PerlinNoise(x * 0.09f + 11.0f, z * 0.09f + 5.0f);
    // Noise below 0.35 gives the pure first tone and above 0.65 the pure second; only the range
    // between is blended.
    Color c = Color::Lerp(look.field, look.fieldAlt, glm::smoothstep(0.35f, 0.65f, n));
    if (kind == Kind::Beach) {
        const float w = std::fmin(1.0f, WaterAmount(x, z));
        const Color sea = Color::Lerp({0.45f, 0.86f, 0.85f}, {0.25f, 0.66f, 0.86f}, w);
        // The blend starts at about 0.36 as soon as w passes 0.02, so the shore has a visible
        // edge, and reaches pure sea at w = 1. ScatterProps uses the same 0.02 limit.
        if (w > 0.02f) c = Color::Lerp({0.98f, 0.95f, 0.84f}, sea, 0.35f + 0.65f * w);
    }
    if (kind == Kind::Volcano) {
        // Thin glowing veins where the noise crosses its middle.
        const float vein = std::fabs(Random::PerlinNoise(x * 0.05f, z * 0.05f + 40.0f) - 0.5f);
        // Veins stay out of the area where x is within 9 of the middle and z is at most 14, so
        // they do not run up to the arena.
        if (vein < 0.025f && (std::fabs(x) > 9 || z > 14)) c = {1.0f, 0.55f, 0.2f};
    }
    return c;
}

void AddGroundCell(MeshBuilder& mb, Kind kind, float x0, float z0, float x1, float z1, Color color,
                   bool flat) {
    // Height depends only on position, so neighbouring cells in a strip meet at equal corners
    // without cracks.
    auto p = [&](float x, float z) {
        return glm::vec3(x, flat ? 0.0f : HillHeight(kind, x, z), z);
    };
    // A point far below the cell makes the normal face up on any slope.
    const glm::vec3 below((x0 + x1) / 2, -100.0f, (z0 + z1) / 2);
    mb.Quad(p(x0, z0), p(x1, z0), p(x1, z1), p(x0, z1), color, below);
}

// A strip of the field outside the patch, cut into cells of about `step` units.
void AddFieldStrip(MeshBuilder& mb, Kind kind, const GroundLook& look, float x0, float z0, float x1,
                   float z1, float step) {
    // Rounding up keeps cells no larger than the step: a width of 6 with step 2.5 gives 3 cells of
    // 2. At least one cell is made, so the divisions below never meet a zero.
    const int nx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / step)));
    const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / step)));
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            const float ax = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx);
            const float bx = x0 + (x1 - x0) * static_cast<float>(i + 1) / static_cast<float>(nx);
            const float az = z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(nz);
            const float bz = z0 + (z1 - z0) * static_cast<float>(j + 1) / static_cast<float>(nz);
            // The colour is sampled once, at the cell's centre, so each cell is a single flat
            // tone.
            AddGroundCell(mb, kind, ax, az, bx, bz,
                          FieldColor(kind, look, (ax + bx) / 2, (az + bz) / 2), false);
        }
    }
}

std::string RegisterGroundMesh(Kind kind) {
    const std::string id = std::string("terrain_ground_") + KindName(kind);
    if (MeshLibrary::Contains(id)) return id;
    const GroundLook look = LookOf(kind);
    MeshBuilder mb;
    // The patch is one cell per box cell, so its checker shows the grid the maps are laid on;
    // its outer ring is a shade darker to frame the arena.
    for (int x = -5; x <= 5; ++x) {
        for (int z = -6; z <= 6; ++z) {
            const bool rim = std::abs(x) == 5 || std::abs(z) == 6;
            const Color c = rim ? Color::Lerp(look.patchAlt, look.rim, 0.35f)
                                : ((x + z) % 2 == 0 ? look.patch : look.patchAlt);
            const float cx = static_cast<float>(x), cz = static_cast<float>(z);
            AddGroundCell(mb, kind, cx - 0.5f, cz - 0.5f, cx + 0.5f, cz + 0.5f, c, true);
        }
    }
    const float hx = L::kPatchHalfX, hz = L::kPatchHalfZ;
    constexpr float kStep = 2.5f;
    // The two side strips run the full depth and the other two fill only the width between them,
    // so no corner is covered twice.
    AddFieldStrip(mb, kind, look, L::kGroundMinX, L::kGroundMinZ, -hx, L::kGroundMaxZ, kStep);
    AddFieldStrip(mb, kind, look, hx, L::kGroundMinZ, L::kGroundMaxX, L::kGroundMaxZ, kStep);
    AddFieldStrip(mb, kind, look, -hx, L::kGroundMinZ, hx, -hz, kStep);
    AddFieldStrip(mb, kind, look, -hx, hz, hx, L::kGroundMaxZ, kStep);
    MeshLibrary::Register(id, mb.Finish());
    return id;
}

Material NamedMaterial(std::string name, Color color) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    return m;
}

SceneObject& BuildGround(Scene& scene, Kind kind, Transform& root) {
    SceneObject& ground = scene.CreateObject("Ground", &root);
    ground.tag = "Ground";
    // The white material lets the mesh's own vertex colours show unchanged.
    ground.AddComponent<MeshRenderer>(Mesh::Custom(RegisterGroundMesh(kind)),
                                      NamedMaterial("terrain_ground", Color::white));
    auto& collider = ground.AddComponent<BoxCollider>();
    // One unit thick, its top face the floor every fighter and splash stands on.
    collider.center = {(L::kGroundMinX + L::kGroundMaxX) / 2, -0.5f,
                       (L::kGroundMinZ + L::kGroundMaxZ) / 2};
    collider.size = {L::kGroundMaxX - L::kGroundMinX, 1.0f, L::kGroundMaxZ - L::kGroundMinZ};
    return ground;
}

// Seeded per terrain kind and separate from the game's generator, so dressing a scene never
// shifts the game's random stream.
class PropRandom {
public:
    explicit PropRandom(uint64_t seed) : state_(seed) {}
    // Each draw adds a fixed step to the state and mixes a copy of it, so one seed always replays
    // one sequence, and an extra draw changes every value after it. The top 24 bits, which a float
    // holds exactly, become a fraction from 0 to just under 1.
    float Range(float lo, float hi) {
        state_ += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<float>(z >> 40) / static_cast<float>(1 << 24);
    }

private:
    uint64_t state_;
};

struct PropKind {
    std::string_view mesh;
    // A share relative to the other kinds in the list; the weights need not add up to any set
    // total.
    float weight;
    Color tint;
    float minScale, maxScale;
};

struct Placed {
    glm::vec3 at;
    // Half the longer horizontal side of the prop's bounds, used as a circle round it.
    float radius;
};

// It only knows the props it placed itself, so set pieces and scattered props must share one
// placer to keep clear of each other. It holds references, so the scene and the parent must
// outlive it.
class PropPlacer {
public:
    PropPlacer(Scene& scene, Transform& parent) : scene_(scene), parent_(parent) {}

    // Places a copy unless its bounds would cross the keep-out strip or crowd another prop.
    bool Place(std::string_view mesh, const glm::vec3& at, float yawDegrees, float scale,
               Color tint, float spacing = 0) {
        // Scale, then yaw, then move: this must match the transform given to the object below, or
        // the checks would test a different place from where the prop ends up. All of it is in the
        // parent's space.
        const glm::mat4 m = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), {0, 1, 0}),
            glm::vec3(scale));
        const Aabb bounds = Mesh::Custom(std::string(mesh)).localBounds().Transformed(m);
        if (L::InKeepOut(bounds)) return false;
        const float radius = std::max(bounds.size().x, bounds.size().z) * 0.5f;
        for (const Placed& p : placed_) {
            const glm::vec2 d(p.at.x - at.x, p.at.z - at.z);
            // Props count as circles on the ground and height is ignored. With radii 1 and 1.5 and
            // spacing 0.8, centres closer than 3.3 are refused.
            if (glm::length(d) < p.radius + radius + spacing) return false;
        }
        // The object's name is the mesh id without its first eight characters; an id shorter than
        // that would throw.
        SceneObject& prop = scene_.CreateObject(std::string(mesh.substr(8)), &parent_);
        prop.transform().localPosition = at;
        prop.transform().SetLocalEulerAngles({0, yawDegrees, 0});
        prop.transform().localScale = glm::vec3(scale);
        prop.AddComponent<MeshRenderer>(Mesh::Custom(std::string(mesh)),
                                        NamedMaterial("terrain_prop", tint));
        // Recorded only on success, so a refused prop takes up no room.
        placed_.push_back({at, radius});
        return true;
    }

private:
    Scene& scene_;
    Transform& parent_;
    std::vector<Placed> placed_;
};

std::vector<PropKind> ScatterKinds(Kind kind) {
    const Color white = Color::white;
    switch (kind) {
        case Kind::Desert:
            return {{tp::kCactus, 5, white, 0.8f, 1.3f},
                    {tp::kRock, 3, {1.0f, 0.7f, 0.5f}, 0.8f, 1.6f},
                    {tp::kMesa, 1, white, 0.8f, 1.3f},
                    {tp::kBush, 1, {0.95f, 0.85f, 0.5f}, 0.7f, 1.0f}};
        case Kind::Snow:
            return {{tp::kPine, 7, white, 0.8f, 1.4f},
                    {tp::kRock, 2, {0.88f, 0.94f, 1.0f}, 0.8f, 1.4f},
                    {tp::kSnowman, 1, white, 0.9f, 1.1f}};
        case Kind::Beach:
            return {{tp::kPalm, 5, white, 0.85f, 1.3f},
                    {tp::kUmbrella, 2, white, 0.9f, 1.1f},
                    {tp::kRock, 1, {0.9f, 0.86f, 0.8f}, 0.6f, 1.0f}};
        case Kind::Volcano:
            return {{tp::kRock, 5, {0.55f, 0.42f, 0.48f}, 0.9f, 1.8f},
                    {tp::kDeadTree, 3, white, 0.8f, 1.2f},
                    {tp::kBush, 1, {0.8f, 0.6f, 0.4f}, 0.6f, 0.9f}};
        case Kind::Meadow:
            break;
    }
    return {{tp::kTree, 5, white, 0.8f, 1.3f},
            {tp::kBush, 3, white, 0.8f, 1.2f},
            {tp::kRock, 2, {0.82f, 0.84f, 0.86f}, 0.7f, 1.2f}};
}

// The stands come first so that scattered props leave room for them.
void PlaceSetPieces(PropPlacer& placer, Kind kind) {
    // The results are ignored here: a piece that Place refuses is simply left out.
    placer.Place(tp::kStand, {0, 0, 16.5f}, 0, 1.0f, Color::white);
    placer.Place(tp::kStand, {-11.5f, 0, 4.0f}, 90, 0.9f, Color::white);
    placer.Place(tp::kStand, {11.5f, 0, 4.0f}, -90, 0.9f, Color::white);
    if (kind == Kind::Meadow || kind == Kind::Desert) {
        for (float side : {-1.0f, 1.0f}) {
            // Ten pieces a side, 2 apart. Place refuses a piece when its radius and its
            // neighbour's add up to more than 2, so a longer fence mesh or a larger scale would
            // leave gaps.
            for (float z = -8.0f; z <= 10.0f; z += 2.0f) {
                placer.Place(tp::kFence, {side * 8.2f, 0, z}, 90, 1.0f,
                             kind == Kind::Desert ? Color{0.8f, 0.62f, 0.45f} : Color::white);
            }
        }
    }
    if (kind == Kind::Volcano) placer.Place(tp::kVolcano, {28.0f, 0, 88.0f}, 0, 1.0f, Color::white);
    if (kind == Kind::Desert) placer.Place(tp::kMesa, {-30.0f, 0, 60.0f}, 20, 2.2f, Color::white);
}

void ScatterProps(PropPlacer& placer, Kind kind) {
    const std::vector<PropKind> kinds = ScatterKinds(kind);
    float total = 0;
    for (const PropKind& k : kinds) total += k.weight;
    PropRandom random(0xC0FFEEULL + static_cast<uint64_t>(kind) * 7919ULL);
    constexpr int kAttempts = 260;
    // These are attempts, not props: a rejected spot is not tried again, so the final number is
    // lower when many are refused.
    for (int i = 0; i < kAttempts; ++i) {
        const glm::vec3 at(random.Range(-42.0f, 42.0f), 0, random.Range(-14.0f, 78.0f));
        // Keep the view behind the opponent open for the green line-up.
        if (std::fabs(at.x) < 5.0f && at.z < 22.0f) continue;
        // Nothing grows on the beach's sea.
        if (kind == Kind::Beach && WaterAmount(at.x, at.z) > 0.02f) continue;
        float pick = random.Range(0, total);
        // The last kind is the fallback should rounding leave the pick unmatched, so the list must
        // not be empty.
        const PropKind* chosen = &kinds.back();
        // Walks the weights, taking each from the pick until one covers it. In the meadow (5, 3,
        // 2) a pick of 6.2 passes the tree, leaves 1.2 and lands on the bush.
        for (const PropKind& k : kinds) {
            if (pick < k.weight) {
                chosen = &k;
                break;
            }
            pick -= k.weight;
        }
        // Far props grow so they still read against the fog.
        const float distance = std::max(0.0f, at.z - 25.0f) / 45.0f;
        const float scale = random.Range(chosen->minScale, chosen->maxScale) * (1 + distance);
        // The ground mesh is straight between cell corners, so it can lie slightly below the
        // computed height; sinking the prop a little hides small gaps under its base.
        const glm::vec3 grounded(at.x, HillHeight(kind, at.x, at.z) - 0.05f, at.z);
        placer.Place(chosen->mesh, grounded, random.Range(0, 360), scale, chosen->tint, 0.8f);
    }
}

}  // namespace

SceneObject& BuildTerrain(Scene& scene, const ThemeData& theme, Transform* parent) {
    // The prop meshes must be registered before any placing, because Place measures their bounds
    // to decide what fits.
    tp::RegisterAll();
    const Kind kind = KindOf(theme.terrain);
    SceneObject& root = scene.CreateObject("Terrain_" + theme.name, parent);
    BuildGround(scene, kind, root.transform());
    SceneObject& props = scene.CreateObject("Props", &root.transform());
    PropPlacer placer(scene, props.transform());
    PlaceSetPieces(placer, kind);
    ScatterProps(placer, kind);
    return root;
}

}  // namespace hb
