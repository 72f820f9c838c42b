/*
 * Builds the fighter's body mesh and turns a pose into one world matrix per bone. The bone table
 * ties both together: BuildHumanoidMesh makes capsules in each bone's own joint space and tags
 * their vertices with the bone index, and PoseBoneMatrices walks the table to place those spaces
 * in the world. PoseBones repacks the result as rows. Because vertices are already relative to
 * their joint, no inverse bind matrix is involved. The only shared state is the constant table, so
 * calls may come in any order.
 */
#include "app/render/humanoid_rig.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace hb::gfx {
namespace {

constexpr float kPi = 3.14159265f;

// Tessellation of every rounded part: low enough that thousands of fighters stay cheap,
// high enough that silhouettes read as round at phone sizes.
constexpr int kSegments = 10;
// With 3 here and 10 segments, a capsule has 2 * (3 + 1) = 8 rings of 11 vertices, 88 in all, and
// 7 * 10 * 2 = 140 triangles.
constexpr int kHemisphereRings = 3;

// A rounded part of one bone: a capsule from a to b (a sphere when they meet), squashed
// by scale around a, tinted by colour (the eyes are the only dark vertices).
struct PartShape {
    int bone;
    glm::vec3 a;
    glm::vec3 b;
    float radius;
    glm::vec3 scale{1.0f};
    Color color = Color::white;
};

// Completes the unit vector axis to a right-handed frame (u x v = axis). The helper switches from
// Y to X once the axis is within about 26 degrees of vertical, because the cross product of nearly
// parallel vectors shrinks towards zero and cannot be normalised.
void Basis(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

void AddCapsule(MeshData& m, const PartShape& s) {
    glm::vec3 axis = s.b - s.a;
    float length = glm::length(axis);
    // A sphere has a == b and so no direction to normalise; its poles are put on Y instead.
    axis = length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
    glm::vec3 u, v;
    Basis(axis, u, v);
    const auto first = static_cast<uint32_t>(m.positions.size());
    const int rings = 2 * (kHemisphereRings + 1);
    for (int ring = 0; ring < rings; ++ring) {
        // The bottom hemisphere around a, then the top one around b; the two equators
        // bound the cylinder between them.
        bool top = ring > kHemisphereRings;
        int step = top ? ring - (kHemisphereRings + 1) : ring;
        // Ring 0 lies at -90 degrees and ring 3 at 0; ring 4 starts again at 0 and ring 7 ends at
        // 90.
        float lat =
            (static_cast<float>(step) / kHemisphereRings - (top ? 0.0f : 1.0f)) * 0.5f * kPi;
        glm::vec3 center = top ? s.b : s.a;
        // The last segment repeats the first one's position, so the index loop below never has to
        // wrap around.
        for (int seg = 0; seg <= kSegments; ++seg) {
            float lon = 2.0f * kPi * static_cast<float>(seg) / kSegments;
            glm::vec3 dir =
                std::cos(lat) * (std::cos(lon) * u + std::sin(lon) * v) + std::sin(lat) * axis;
            // The offset from a is scaled as a whole, so b moves too while a stays put. An eye of
            // radius 0.024 with a z scale of 0.5 reaches only 0.012 forward.
            glm::vec3 p = s.a + (center - s.a + dir * s.radius) * s.scale;
            m.positions.push_back(p);
            // Normals divide by the scale where positions multiply, which keeps them perpendicular
            // to the squashed surface. No component of scale may be zero.
            m.normals.push_back(glm::normalize(dir / s.scale));
            m.uvs.emplace_back(static_cast<float>(s.bone), static_cast<float>(s.bone));
            m.colors.push_back(s.color);
        }
    }
    const int stride = kSegments + 1;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int seg = 0; seg < kSegments; ++seg) {
            // Counting from first lets several capsules share one mesh. At the poles a ring is a
            // single point, so one triangle of each quad there has no area.
            uint32_t i0 = first + static_cast<uint32_t>(ring * stride + seg);
            uint32_t i1 = i0 + 1;
            uint32_t i2 = i0 + static_cast<uint32_t>(stride);
            uint32_t i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// Each rotate multiplies on the right, so a vector is turned about X first, then Z, then Y.
glm::mat4 JointRotation(glm::vec3 degrees) {
    glm::mat4 r(1.0f);
    r = glm::rotate(r, glm::radians(degrees.y), glm::vec3(0, 1, 0));
    r = glm::rotate(r, glm::radians(degrees.z), glm::vec3(0, 0, 1));
    r = glm::rotate(r, glm::radians(degrees.x), glm::vec3(1, 0, 0));
    return r;
}

}  // namespace

// Row i must describe bone i of the enum, since poses, matrices and vertices are indexed by it.
// Offsets add up along a chain: at rest the foot joint stands at 0.50 - 0.03 - 0.21 - 0.20 = 0.06.
const std::array<HumanoidBoneDef, kHumanoidBoneCount>& HumanoidBones() {
    // Parents come before their children, so one pass in order poses the whole body.
    static const std::array<HumanoidBoneDef, kHumanoidBoneCount> bones{{
        {"Hips", -1, {0.0f, 0.50f, 0.0f}, false},
        {"Spine", kHips, {0.0f, 0.05f, 0.0f}, false},
        {"Head", kSpine, {0.0f, 0.31f, 0.0f}, false},
        {"UpperArm.L", kSpine, {-0.185f, 0.25f, 0.0f}, true},
        {"LowerArm.L", kUpperArmL, {0.0f, -0.17f, 0.0f}, true},
        {"Hand.L", kLowerArmL, {0.0f, -0.15f, 0.0f}, true},
        {"UpperArm.R", kSpine, {0.185f, 0.25f, 0.0f}, false},
        {"LowerArm.R", kUpperArmR, {0.0f, -0.17f, 0.0f}, false},
        {"Hand.R", kLowerArmR, {0.0f, -0.15f, 0.0f}, false},
        {"UpperLeg.L", kHips, {-0.08f, -0.03f, 0.0f}, true},
        {"LowerLeg.L", kUpperLegL, {0.0f, -0.21f, 0.0f}, true},
        {"Foot.L", kLowerLegL, {0.0f, -0.20f, 0.0f}, true},
        {"UpperLeg.R", kHips, {0.08f, -0.03f, 0.0f}, false},
        {"LowerLeg.R", kUpperLegR, {0.0f, -0.21f, 0.0f}, false},
        {"Foot.R", kLowerLegR, {0.0f, -0.20f, 0.0f}, false},
    }};
    return bones;
}

// Angles are mixed as plain numbers, not along the shortest turn: halfway from 170 to -170 degrees
// is 0. t is not clamped, so values outside 0..1 extrapolate.
HumanoidPose BlendPoses(const HumanoidPose& a, const HumanoidPose& b, float t) {
    HumanoidPose out;
    for (size_t i = 0; i < out.angles.size(); ++i)
        out.angles[i] = glm::mix(a.angles[i], b.angles[i], t);
    out.rootOffset = glm::mix(a.rootOffset, b.rootOffset, t);
    return out;
}

void PoseBoneMatrices(const HumanoidPose& pose, const glm::mat4& objectToWorld,
                      std::array<glm::mat4, kHumanoidBoneCount>& world) {
    const auto& bones = HumanoidBones();
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        const HumanoidBoneDef& bone = bones[i];
        glm::vec3 angles = pose.angles[i];
        // Negating y and z mirrors the rotation across the body's middle plane, while x swings
        // both sides alike. A z of 30 turns the right arm by 30 and the left by -30, both
        // outwards.
        if (bone.left) angles = {angles.x, -angles.y, -angles.z};
        glm::vec3 offset = bone.offset + (bone.parent < 0 ? pose.rootOffset : glm::vec3(0));
        glm::mat4 local = glm::translate(glm::mat4(1.0f), offset) * JointRotation(angles);
        // Translation stands left of rotation, so a bone turns about its own joint and carries its
        // children along.
        world[i] = (bone.parent < 0 ? objectToWorld : world[bone.parent]) * local;
    }
}

void PoseBones(const HumanoidPose& pose, const glm::mat4& objectToWorld,
               std::array<glm::vec4, kHumanoidBoneCount * 3>& rows) {
    std::array<glm::mat4, kHumanoidBoneCount> world;
    PoseBoneMatrices(pose, objectToWorld, world);
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        for (int r = 0; r < 3; ++r) {
            // glm indexes the column first, so this gathers row r across the columns. The dropped
            // fourth row is 0, 0, 0, 1 as long as objectToWorld is affine.
            rows[i * 3 + r] = {world[i][0][r], world[i][1][r], world[i][2][r], world[i][3][r]};
        }
    }
}

int FindHumanoidBone(std::string_view name) {
    const auto& bones = HumanoidBones();
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        if (name == bones[i].name) return i;
    }
    return -1;
}

// Part sizes and bone offsets must be changed together. At rest the head's top is at 0.50 + 0.05 +
// 0.31 + 0.13 + 0.135 = 1.125, and the soles are at 0.06 - 0.015 - 0.055 * 0.75, just above 0.
MeshData BuildHumanoidMesh() {
    const Color eye = Color::FromBytes(28, 30, 40);
    // Shapes in each bone's own space (origin at its joint), sized so neighbouring parts
    // overlap at the joints and no gap opens when a limb bends.
    const PartShape parts[] = {
        {kHips, {-0.06f, 0.0f, 0.0f}, {0.06f, 0.0f, 0.0f}, 0.105f, {1.0f, 0.9f, 0.85f}},
        {kSpine, {0.0f, 0.08f, 0.0f}, {0.0f, 0.20f, 0.0f}, 0.135f, {1.0f, 1.0f, 0.78f}},
        {kHead, {0.0f, 0.13f, 0.0f}, {0.0f, 0.13f, 0.0f}, 0.135f},
        {kHead,
         {-0.052f, 0.145f, 0.115f},
         {-0.052f, 0.145f, 0.115f},
         0.024f,
         {0.8f, 1.25f, 0.5f},
         eye},
        {kHead,
         {0.052f, 0.145f, 0.115f},
         {0.052f, 0.145f, 0.115f},
         0.024f,
         {0.8f, 1.25f, 0.5f},
         eye},
        {kUpperArmL, {0.0f, 0.0f, 0.0f}, {0.0f, -0.16f, 0.0f}, 0.055f},
        {kLowerArmL, {0.0f, 0.0f, 0.0f}, {0.0f, -0.14f, 0.0f}, 0.05f},
        {kHandL, {0.0f, -0.035f, 0.0f}, {0.0f, -0.035f, 0.0f}, 0.06f},
        {kUpperArmR, {0.0f, 0.0f, 0.0f}, {0.0f, -0.16f, 0.0f}, 0.055f},
        {kLowerArmR, {0.0f, 0.0f, 0.0f}, {0.0f, -0.14f, 0.0f}, 0.05f},
        {kHandR, {0.0f, -0.035f, 0.0f}, {0.0f, -0.035f, 0.0f}, 0.06f},
        {kUpperLegL, {0.0f, 0.0f, 0.0f}, {0.0f, -0.20f, 0.0f}, 0.072f},
        {kLowerLegL, {0.0f, 0.0f, 0.0f}, {0.0f, -0.19f, 0.0f}, 0.062f},
        {kFootL, {0.0f, -0.015f, -0.02f}, {0.0f, -0.015f, 0.08f}, 0.055f, {1.0f, 0.75f, 1.0f}},
        {kUpperLegR, {0.0f, 0.0f, 0.0f}, {0.0f, -0.20f, 0.0f}, 0.072f},
        {kLowerLegR, {0.0f, 0.0f, 0.0f}, {0.0f, -0.19f, 0.0f}, 0.062f},
        {kFootR, {0.0f, -0.015f, -0.02f}, {0.0f, -0.015f, 0.08f}, 0.055f, {1.0f, 0.75f, 1.0f}},
    };
    MeshData m;
    for (const PartShape& part : parts) AddCapsule(m, part);
    m.OrientToNormals();
    // Positions are still in separate joint spaces here, with the parts piled around one origin,
    // so their extent is not that of a standing figure.
    m.RecalculateBounds();
    return m;
}

}  // namespace hb::gfx
