/*
 * Builds the unit primitives as triangle lists and keeps custom meshes in a map by id. Round
 * shapes come from a profile of radii and heights that AddLathe turns about the Y axis; the box
 * and plane are laid out directly. BuildPrimitive then corrects winding and computes bounds.
 * Primitive caches its results on first request, Register stores custom data with a revision
 * count, and Resolve picks between the two stores for a given Mesh.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "engine/log.h"

namespace hb {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole on a sphere

struct Entry {
    MeshData data;
    uint64_t revision = 0;
};

// Map nodes stay put when other ids are added or erased, which lets Find hand out pointers. The
// transparent comparator looks up a string_view without making a string.
std::map<std::string, Entry, std::less<>>& Custom() {
    static std::map<std::string, Entry, std::less<>> meshes;
    return meshes;
}

uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Skips triangles with no area (at the poles of a lathe); OrientToNormals fixes winding.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, n) < 1e-14f) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

MeshData BuildBox() {
    MeshData m;
    // Each face: its normal and two in-plane axes; corners are n +- u +- v, halved.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    // Each face gets its own four vertices, 24 in all, because a corner shared by three faces
    // needs three normals.
    for (const auto& [n, u, v] : faces) {
        uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
            float sv = (k >= 2) ? 1.0f : -1.0f;
            uint32_t i = AddVertex(m, 0.5f * (n + su * u + sv * v), n,
                                   glm::vec2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f));
            if (k == 0) first = i;
        }
        AddTriangle(m, first, first + 1, first + 2);
        AddTriangle(m, first, first + 2, first + 3);
    }
    return m;
}

MeshData BuildPlane() {
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    AddVertex(m, {-0.5f, 0, -0.5f}, up, {0, 0});
    AddVertex(m, {0.5f, 0, -0.5f}, up, {1, 0});
    AddVertex(m, {0.5f, 0, 0.5f}, up, {1, 1});
    AddVertex(m, {-0.5f, 0, 0.5f}, up, {0, 1});
    AddTriangle(m, 0, 1, 2);
    AddTriangle(m, 0, 2, 3);
    return m;
}

// A profile point of a surface of revolution: radius, height and the normal's
// radial and vertical parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

// Turns the profile (bottom to top) around the Y axis into a closed band of quads.
void AddLathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
    // Earlier lathes may already be in the mesh, so indices count from here. The profile needs at
    // least two points, since v divides by its size less one.
    const auto ringStart = static_cast<uint32_t>(m.positions.size());
    const auto ringSize = static_cast<uint32_t>(kSegments + 1);  // the seam is duplicated for uvs
    for (size_t j = 0; j < profile.size(); ++j) {
        const ProfilePoint& p = profile[j];
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
            glm::vec3 radial(std::cos(a), 0, std::sin(a));
            glm::vec3 normal = glm::normalize(radial * p.normalRadial + glm::vec3(0, p.normalY, 0));
            AddVertex(m, radial * p.radius + glm::vec3(0, p.y, 0), normal,
                      {static_cast<float>(i) / kSegments,
                       static_cast<float>(j) / static_cast<float>(profile.size() - 1)});
        }
    }
    for (uint32_t j = 0; j + 1 < profile.size(); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(kSegments); ++i) {
            uint32_t a = ringStart + j * ringSize + i;
            uint32_t b = a + ringSize;
            // Where a ring has radius 0 its vertices coincide, so one triangle of each quad there
            // is flat and AddTriangle drops it.
            AddTriangle(m, a, a + 1, b + 1);
            AddTriangle(m, a, b + 1, b);
        }
    }
}

// Hemisphere rings from the equator (k = 0) to the pole, centred at height cy.
void AddHemisphereProfile(std::vector<ProfilePoint>& out, float cy, float r, bool top) {
    const int rings = kRings / 2;
    for (int k = 0; k <= rings; ++k) {
        // Keeps both halves rising in y, as AddLathe expects: the bottom one starts at step 8, its
        // pole, and ends at step 0, the equator.
        int step = top ? k : rings - k;
        float phi = 0.5f * kPi * static_cast<float>(step) / rings;  // 0 at the equator
        float s = top ? 1.0f : -1.0f;
        float c = step == rings ? 0.0f : std::cos(phi);  // exactly closed at the pole
        out.push_back({r * c, cy + s * r * std::sin(phi), c, s * std::sin(phi)});
    }
}

MeshData BuildSphere() {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AddHemisphereProfile(profile, 0, 0.5f, false);
    // Leaves 8 + 9 = 17 rings, hence 16 bands, with no flat band in the middle.
    profile.pop_back();  // the equator is shared by both halves
    AddHemisphereProfile(profile, 0, 0.5f, true);
    AddLathe(m, profile);
    return m;
}

MeshData BuildCapsule() {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AddHemisphereProfile(profile, -0.5f, 0.5f, false);
    // Both equators stay, at y = -0.5 and 0.5: the band AddLathe puts between them is the straight
    // wall.
    AddHemisphereProfile(profile, 0.5f, 0.5f, true);
    AddLathe(m, profile);
    return m;
}

MeshData BuildCylinder() {
    MeshData m;
    AddLathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
    // Caps are separate lathes so that their normals stay flat.
    AddLathe(m, {{0, -1, 0, -1}, {0.5f, -1, 0, -1}});
    AddLathe(m, {{0.5f, 1, 0, 1}, {0, 1, 0, 1}});
    return m;
}

MeshData BuildPrimitive(MeshKind kind) {
    MeshData m;
    switch (kind) {
        case MeshKind::Box:
            m = BuildBox();
            break;
        case MeshKind::Sphere:
            m = BuildSphere();
            break;
        case MeshKind::Cylinder:
            m = BuildCylinder();
            break;
        case MeshKind::Capsule:
            m = BuildCapsule();
            break;
        case MeshKind::Plane:
            m = BuildPlane();
            break;
        case MeshKind::Custom:
            break;
    }
    m.OrientToNormals();
    m.RecalculateBounds();
    return m;
}

}  // namespace

void MeshData::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds = {positions[0], positions[0]};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

// Compares each triangle's front with the sum of its corner normals and swaps two corners when
// they oppose. Without one normal per position nothing is changed. Indices are used unchecked, so
// they must lie within positions.
void MeshData::OrientToNormals() {
    if (normals.size() != positions.size()) return;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& p0 = positions[indices[t]];
        const glm::vec3& p1 = positions[indices[t + 1]];
        const glm::vec3& p2 = positions[indices[t + 2]];
        glm::vec3 front = glm::cross(p2 - p0, p1 - p0);
        glm::vec3 n = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
        if (glm::dot(front, n) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

// Primitive extents are constants, so asking for them builds no geometry; they have to change
// together with the builders above.
Aabb Mesh::localBounds() const {
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Sphere:
            return {glm::vec3(-0.5f), glm::vec3(0.5f)};
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            return {glm::vec3(-0.5f, -1, -0.5f), glm::vec3(0.5f, 1, 0.5f)};
        case MeshKind::Plane:
            return {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, 0.5f)};
        case MeshKind::Custom:
            break;
    }
    const MeshData* data = MeshLibrary::Find(id);
    return data ? data->bounds : Aabb{};
}

void MeshLibrary::Register(std::string id, MeshData data) {
    if (id.empty()) {
        Log::Error("MeshLibrary::Register: a custom mesh needs a non-empty id");
        return;
    }
    // Bounds supplied by the caller are overwritten. Winding is left as given, so a caller who
    // needs it corrected runs OrientToNormals first.
    data.RecalculateBounds();
    // Finds or creates the entry, then replaces its data in place, so pointers from Find see the
    // new geometry. A new entry starts at revision 0 and leaves here at 1.
    Entry& e = Custom()[std::move(id)];
    e.data = std::move(data);
    ++e.revision;
}

// Drops the revision along with the data, so the same id registered later counts from 1 again. An
// unknown id is ignored.
void MeshLibrary::Unregister(std::string_view id) {
    auto& meshes = Custom();
    if (auto it = meshes.find(id); it != meshes.end()) meshes.erase(it);
}

void MeshLibrary::Clear() {
    Custom().clear();
}

const MeshData* MeshLibrary::Find(std::string_view id) {
    auto& meshes = Custom();
    auto it = meshes.find(id);
    return it == meshes.end() ? nullptr : &it->second.data;
}

uint64_t MeshLibrary::Revision(std::string_view id) {
    auto& meshes = Custom();
    auto it = meshes.find(id);
    return it == meshes.end() ? 0 : it->second.revision;
}

const MeshData& MeshLibrary::Primitive(MeshKind kind) {
    static std::array<std::unique_ptr<MeshData>, 5> built;
    // The five slots match the enum's first five values; Custom, the sixth, falls outside and is
    // answered with the box. A built mesh is never replaced, so returned references last.
    auto slot = static_cast<size_t>(kind);
    if (slot >= built.size()) {
        Log::Error("MeshLibrary::Primitive: Custom is not a primitive; use Find(id)");
        slot = 0;
        kind = MeshKind::Box;
    }
    if (!built[slot]) built[slot] = std::make_unique<MeshData>(BuildPrimitive(kind));
    return *built[slot];
}

// Tests for Custom first, since Primitive would log an error and return a box.
const MeshData* MeshLibrary::Resolve(const Mesh& mesh) {
    if (mesh.kind == MeshKind::Custom) return Find(mesh.id);
    return &Primitive(mesh.kind);
}

}  // namespace hb
