/*
 * Models the terrain props out of simple solids and stores the finished meshes in MeshLibrary.
 * RegisterAll walks a table of ids and build functions, gives a fresh MeshBuilder to each function
 * whose id is still missing, and passes the result to Register, which finishes and stores it. The
 * build functions share no changing state and work from fixed numbers, so a prop comes out the
 * same on each run. Tilted parts use a matrix from Place, which stays in force for the shapes that
 * follow until it is replaced or reset.
 */
#include "scenes/content/terrain_props.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "scenes/content/mesh_builder.h"

namespace hb::terrain_props {
namespace {

constexpr float kTau = 6.28318530718f;

constexpr Color kBark{0.55f, 0.36f, 0.22f};
constexpr Color kLeaf{0.42f, 0.74f, 0.3f};
constexpr Color kLeafLight{0.56f, 0.84f, 0.36f};
constexpr Color kLeafDark{0.3f, 0.6f, 0.26f};
constexpr Color kSnow{0.96f, 0.98f, 1.0f};
constexpr Color kWhitePaint{0.95f, 0.93f, 0.88f};

// Angles are in radians. The product rolls a point about z first, then pitches it about x, then
// yaws it about y, and moves it last, so a part is tilted in its own space before it is turned to
// its direction. Reordering the calls would change parts that use two angles, such as the dead
// tree's branches.
glm::mat4 Place(const glm::vec3& at, float yaw = 0, float pitch = 0, float roll = 0) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
    m = glm::rotate(m, pitch, glm::vec3(1, 0, 0));
    return glm::rotate(m, roll, glm::vec3(0, 0, 1));
}

void Register(std::string_view id, MeshBuilder& mb) {
    MeshLibrary::Register(std::string(id), mb.Finish());
}

void Tree(MeshBuilder& mb) {
    // The trunk ends at 1.3 while the main crown, centred at 2.0 with a vertical radius of 0.85,
    // reaches down to about 1.15, so the joint is hidden inside the leaves.
    mb.Frustum({0, 0, 0}, 0.22f, 0.14f, 1.3f, 6, kBark);
    mb.Ellipsoid({0, 2.0f, 0}, {0.95f, 0.85f, 0.95f}, 7, 5, kLeaf, 0.12f, 1);
    mb.Ellipsoid({0.45f, 1.65f, 0.2f}, {0.6f, 0.55f, 0.6f}, 6, 4, kLeafDark, 0.1f, 2);
    mb.Ellipsoid({-0.35f, 2.55f, -0.15f}, {0.55f, 0.5f, 0.55f}, 6, 4, kLeafLight, 0.1f, 3);
}

void Bush(MeshBuilder& mb) {
    // Each lump dips a little below y = 0 (here 0.35 - 0.45 = -0.1), so no gap shows where the
    // bush meets the ground. Rock does the same.
    mb.Ellipsoid({0, 0.35f, 0}, {0.6f, 0.45f, 0.6f}, 6, 4, kLeaf, 0.15f, 4);
    mb.Ellipsoid({0.5f, 0.28f, 0.1f}, {0.4f, 0.32f, 0.4f}, 6, 4, kLeafLight, 0.12f, 5);
    mb.Ellipsoid({-0.4f, 0.25f, -0.15f}, {0.38f, 0.3f, 0.38f}, 6, 4, kLeafDark, 0.12f, 6);
}

void Rock(MeshBuilder& mb) {
    mb.Ellipsoid({0, 0.45f, 0}, {0.9f, 0.6f, 0.75f}, 6, 4, {0.86f, 0.86f, 0.88f}, 0.22f, 7);
    mb.Ellipsoid({0.65f, 0.15f, 0.35f}, {0.4f, 0.3f, 0.35f}, 5, 3, {0.78f, 0.78f, 0.8f}, 0.2f, 8);
}

void Fence(MeshBuilder& mb) {
    // The rails run from -1 to 1, so copies set 2 units apart join into one line.
    for (float x : {-1.0f, 1.0f}) mb.Box({x * 0.95f, 0.4f, 0}, {0.14f, 0.8f, 0.14f}, kWhitePaint);
    mb.Box({0, 0.55f, 0}, {2.0f, 0.1f, 0.06f}, kWhitePaint);
    mb.Box({0, 0.28f, 0}, {2.0f, 0.1f, 0.06f}, kWhitePaint);
}

// Three steps rising away from the arena, a tiny crowd on each and team pennants at the ends.
void Stand(MeshBuilder& mb) {
    constexpr int kSteps = 3;
    constexpr float kWidth = 9.0f, kDepth = 1.0f, kRise = 0.6f;
    const Color shirts[] = {{0.95f, 0.35f, 0.3f}, {0.3f, 0.75f, 0.35f},  {0.3f, 0.55f, 0.95f},
                            {1.0f, 0.82f, 0.25f}, {0.85f, 0.45f, 0.85f}, {1.0f, 0.6f, 0.2f}};
    const Color skins[] = {{1.0f, 0.84f, 0.7f}, {0.86f, 0.64f, 0.46f}, {0.6f, 0.42f, 0.3f}};
    uint32_t pick = 17;
    for (int s = 0; s < kSteps; ++s) {
        // Each step is a solid block from the ground up, its centre at half its height: the tops
        // lie at 0.6, 1.2 and 1.8.
        const float top = kRise * static_cast<float>(s + 1);
        const float z = kDepth * static_cast<float>(s);
        mb.Box({0, top * 0.5f, z}, {kWidth, top, kDepth},
               s % 2 ? Color{0.72f, 0.76f, 0.84f} : Color{0.84f, 0.87f, 0.93f});
        for (float x = -kWidth * 0.5f + 0.45f; x < kWidth * 0.5f - 0.3f; x += 0.62f) {
            // A small fixed-start generator that relies on unsigned wrap-around. It advances
            // before the empty-seat test, so a skipped seat still uses up a number, and different
            // bits of the same number choose the gap, the shift, the shirt and the skin.
            pick = pick * 1103515245u + 12345u;
            if ((pick >> 16) % 5 == 0) continue;  // a few empty seats look livelier
            // The shift stays below 0.16. Seats are 0.62 apart and bodies 0.3 wide, so neighbours
            // keep at least about 0.16 between them.
            const float jitter = static_cast<float>((pick >> 8) % 100) / 100.0f * 0.16f;
            const float px = x + jitter;
            mb.Box({px, top + 0.22f, z}, {0.3f, 0.44f, 0.24f}, shirts[(pick >> 20) % 6]);
            mb.Ellipsoid({px, top + 0.56f, z}, glm::vec3(0.13f), 5, 3, skins[(pick >> 12) % 3]);
        }
    }
    const Color pennants[] = {{0.95f, 0.25f, 0.25f}, {0.25f, 0.8f, 0.3f}};
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1 : 1) * (kWidth * 0.5f - 0.1f);
        mb.Box({x, 1.6f, kDepth * 2}, {0.08f, 3.2f, 0.08f}, kWhitePaint);
        // The last point tells the builder which side the face turns away from. The same triangle
        // is added twice with that point on opposite sides, so the pennant shows from front and
        // back. Both pennants point inwards, over the crowd.
        mb.Triangle({x, 3.15f, kDepth * 2}, {x, 2.65f, kDepth * 2},
                    {x + (side == 0 ? 0.9f : -0.9f), 2.9f, kDepth * 2}, pennants[side],
                    {x, 2.9f, kDepth * 2 + 0.1f});
        mb.Triangle({x, 3.15f, kDepth * 2}, {x, 2.65f, kDepth * 2},
                    {x + (side == 0 ? 0.9f : -0.9f), 2.9f, kDepth * 2}, pennants[side],
                    {x, 2.9f, kDepth * 2 - 0.1f});
    }
}

void Cactus(MeshBuilder& mb) {
    const Color green{0.4f, 0.68f, 0.34f};
    mb.Frustum({0, 0, 0}, 0.26f, 0.24f, 2.0f, 7, green);
    mb.Ellipsoid({0, 2.0f, 0}, {0.24f, 0.2f, 0.24f}, 7, 3, green);
    for (float side : {-1.0f, 1.0f}) {
        const float h = side < 0 ? 0.9f : 1.25f;
        // The arm spans 0.15 to 0.65 from the axis, so its inner end is buried in the trunk, whose
        // radius is about 0.25. The upright part and its rounded cap share the radius 0.14 where
        // they meet.
        mb.Box({side * 0.4f, h, 0}, {0.5f, 0.28f, 0.28f}, green);
        mb.Frustum({side * 0.58f, h, 0}, 0.15f, 0.14f, 0.6f, 6, green);
        mb.Ellipsoid({side * 0.58f, h + 0.6f, 0}, {0.14f, 0.12f, 0.14f}, 6, 3, green);
    }
    mb.Ellipsoid({0.05f, 2.18f, 0}, glm::vec3(0.09f), 5, 3, {1.0f, 0.5f, 0.65f});  // a flower
}

void Mesa(MeshBuilder& mb) {
    const Color bands[] = {{0.86f, 0.5f, 0.32f}, {0.95f, 0.66f, 0.42f}, {0.8f, 0.44f, 0.3f}};
    float y = 0, r = 3.2f;
    for (int i = 0; i < 3; ++i) {
        const float h = 1.4f - 0.2f * static_cast<float>(i);
        // Each layer starts slightly narrower than the top of the one below, which leaves a thin
        // ledge: the first tapers from 3.2 to about 2.82 and the second starts at about 2.75.
        mb.Frustum({0, y, 0}, r, r * 0.88f, h, 7, bands[i]);
        y += h;
        r *= 0.86f;
    }
}

void Pine(MeshBuilder& mb) {
    const Color needles{0.2f, 0.52f, 0.38f};
    mb.Frustum({0, 0, 0}, 0.18f, 0.12f, 0.7f, 6, kBark);
    float y = 0.5f, r = 1.1f;
    for (int i = 0; i < 3; ++i) {
        // Tiers are 1.3 high but only 0.8 apart, so each one covers the tip of the tier below. At
        // 0.75 up, a tier has narrowed to about 0.42 of r; the snow starts at 0.44 of r and ends
        // 0.02 above the tip, which keeps it just outside the needles.
        mb.Frustum({0, y, 0}, r, 0, 1.3f, 7, needles);
        // Snow sits on the upper part of each tier.
        mb.Frustum({0, y + 0.75f, 0}, r * 0.44f, 0, 0.57f, 7, kSnow);
        y += 0.8f;
        r *= 0.76f;
    }
}

void Snowman(MeshBuilder& mb) {
    mb.Ellipsoid({0, 0.5f, 0}, glm::vec3(0.55f), 8, 6, kSnow, 0, 0, true);
    mb.Ellipsoid({0, 1.25f, 0}, glm::vec3(0.4f), 8, 6, kSnow, 0, 0, true);
    mb.Ellipsoid({0, 1.82f, 0}, glm::vec3(0.28f), 8, 6, kSnow, 0, 0, true);
    // A quarter turn back about x carries the frustum's +y axis to -z. The base lies inside the
    // head, whose radius is 0.28.
    mb.SetTransform(Place({0, 1.8f, -0.25f}, 0, -kTau / 4));
    mb.Frustum({0, 0, 0}, 0.06f, 0, 0.3f, 6, {1.0f, 0.55f, 0.15f});  // the carrot, towards -z
    // Without the reset, the eyes and hat below would be turned along with the carrot.
    mb.ResetTransform();
    for (float x : {-0.1f, 0.1f}) {
        mb.Ellipsoid({x, 1.9f, -0.24f}, glm::vec3(0.035f), 4, 3, {0.15f, 0.15f, 0.18f});
    }
    mb.Box({0, 2.12f, 0}, {0.5f, 0.05f, 0.5f}, {0.9f, 0.25f, 0.3f});  // a red hat
    mb.Frustum({0, 2.12f, 0}, 0.2f, 0.18f, 0.3f, 8, {0.9f, 0.25f, 0.3f});
}

void Palm(MeshBuilder& mb) {
    const Color trunk{0.78f, 0.6f, 0.4f};
    glm::vec3 at(0);
    float lean = 0;
    for (int i = 0; i < 6; ++i) {
        mb.SetTransform(Place(at, 0, 0, lean));
        mb.Frustum({0, 0, 0}, 0.2f - 0.015f * static_cast<float>(i),
                   0.18f - 0.015f * static_cast<float>(i), 0.62f, 6, i % 2 ? trunk : trunk * 0.88f);
        // Steps along the segment's own axis, which a roll of `lean` has turned to (-sin, cos).
        // The step of 0.6 is shorter than the 0.62 segment, so the pieces overlap and the bend
        // shows no cracks.
        at += glm::vec3(-std::sin(lean), std::cos(lean), 0) * 0.6f;
        lean += 0.06f;
    }
    for (int i = 0; i < 7; ++i) {
        const float yaw = kTau * static_cast<float>(i) / 7.0f;
        // Read from the right: the frond is tipped so its outer end droops, pushed out by 0.75,
        // then swung round the trunk top by yaw. Its inner end lands close to the trunk's axis.
        mb.SetTransform(Place(at, yaw, 0, 0) * Place({0.75f, -0.15f, 0}, 0, 0, -0.45f));
        mb.Box({0, 0, 0}, {1.6f, 0.06f, 0.42f}, i % 2 ? kLeaf : kLeafLight);
    }
    mb.ResetTransform();
    for (int i = 0; i < 3; ++i) {
        const float a = kTau * static_cast<float>(i) / 3.0f;
        mb.Ellipsoid(at + glm::vec3(std::cos(a) * 0.2f, -0.2f, std::sin(a) * 0.2f),
                     glm::vec3(0.13f), 5, 4, {0.5f, 0.33f, 0.2f});
    }
}

void Umbrella(MeshBuilder& mb) {
    mb.Box({0, 1.1f, 0}, {0.07f, 2.2f, 0.07f}, kWhitePaint);
    constexpr int kPanels = 8;
    const glm::vec3 tip(0, 2.5f, 0);
    for (int i = 0; i < kPanels; ++i) {
        const float a0 = kTau * static_cast<float>(i) / kPanels;
        const float a1 = kTau * static_cast<float>(i + 1) / kPanels;
        const glm::vec3 p0(std::cos(a0) * 1.4f, 1.95f, std::sin(a0) * 1.4f);
        const glm::vec3 p1(std::cos(a1) * 1.4f, 1.95f, std::sin(a1) * 1.4f);
        const Color c = i % 2 ? kWhitePaint : Color{0.95f, 0.32f, 0.35f};
        // Here the reference point lies under the canopy, so the face looks up and out. An even
        // panel count keeps the two colours alternating all the way round.
        mb.Triangle(p0, p1, tip, c, {0, 1.5f, 0});
        mb.Triangle(p0, p1, tip, c, {0, 3.5f, 0});  // seen from below too
    }
    mb.Box({0.9f, 0.08f, 0.4f}, {1.6f, 0.04f, 0.8f}, {0.35f, 0.7f, 0.95f});  // a towel
}

void DeadTree(MeshBuilder& mb) {
    const Color wood{0.42f, 0.3f, 0.28f};
    mb.Frustum({0, 0, 0}, 0.2f, 0.1f, 2.2f, 5, wood);
    const float branches[3][3] = {{1.1f, 0.0f, 0.7f}, {1.5f, 2.3f, -0.6f}, {1.85f, 4.2f, 0.8f}};
    for (const auto& b : branches) {
        // Each row holds the height on the trunk, the yaw and the roll. The roll's sign decides
        // which way the branch leans before the yaw turns it.
        mb.SetTransform(Place({0, b[0], 0}, b[1], 0, b[2]));
        mb.Frustum({0, 0, 0}, 0.08f, 0.03f, 0.8f, 4, wood);
    }
}

void Volcano(MeshBuilder& mb) {
    mb.Frustum({0, 0, 0}, 26.0f, 7.0f, 18.0f, 9, {0.5f, 0.34f, 0.4f});
    mb.Frustum({0, 18.0f, 0}, 7.0f, 5.6f, 1.5f, 9, {0.36f, 0.24f, 0.3f});
    mb.Frustum({0, 19.2f, 0}, 5.4f, 0, 0.4f, 9, {1.0f, 0.55f, 0.15f});  // glowing crater
    // Lava streaks lie along the flank: turned to face out, then leant in by the slope.
    const float slope = std::atan2(19.0f, 18.0f);
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * (static_cast<float>(i) + 0.3f) / 4.0f;
        // The flank narrows by 19 over a height of 18, so at height 11 its radius is about 14.4;
        // the extra 0.2 lifts the streak off the surface.
        const float r = 26.0f - 19.0f * (11.0f / 18.0f) + 0.2f;
        // A yaw of -a turns local +x to point outwards at angle a, and the positive roll then tips
        // the top of the box inwards, along the flank.
        mb.SetTransform(Place({std::cos(a) * r, 11.0f, std::sin(a) * r}, -a, 0, slope));
        mb.Box({0, 0, 0}, {0.5f, 12.0f, 1.3f}, {1.0f, 0.5f, 0.18f});
    }
}

}  // namespace

void RegisterAll() {
    struct Entry {
        std::string_view id;
        void (*build)(MeshBuilder&);
    };
    const Entry entries[] = {{kTree, Tree},      {kBush, Bush},         {kRock, Rock},
                             {kFence, Fence},    {kStand, Stand},       {kCactus, Cactus},
                             {kMesa, Mesa},      {kPine, Pine},         {kSnowman, Snowman},
                             {kPalm, Palm},      {kUmbrella, Umbrella}, {kDeadTree, DeadTree},
                             {kVolcano, Volcano}};
    for (const Entry& e : entries) {
        // Makes repeated calls harmless: a stored mesh is neither rebuilt nor replaced.
        if (MeshLibrary::Contains(e.id)) continue;
        // A new builder for each prop also keeps a transform left set, as in DeadTree, from
        // reaching the next one.
        MeshBuilder mb;
        e.build(mb);
        Register(e.id, mb);
    }
}

}  // namespace hb::terrain_props
