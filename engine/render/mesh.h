#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/aabb.h"
#include "engine/render/color.h"

namespace hb {

// The procedural primitives every renderer can draw, plus custom meshes registered by id.
// Unit sizes (local space, centred on the origin unless said otherwise):
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (y from -1 to 1), capped
//   Capsule   diameter 1, height 2 including the two hemispheres
//   Plane     1 x 1 in the XZ plane, facing +Y, no thickness
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane, Custom };

// Which mesh a renderer draws: a primitive kind, or a custom mesh by its registered id.
// A plain value; the geometry itself lives in the MeshLibrary.
struct Mesh {
    MeshKind kind = MeshKind::Box;
    std::string id;  // the registered id, for kind Custom only

    static Mesh Box() { return {MeshKind::Box, {}}; }
    static Mesh Sphere() { return {MeshKind::Sphere, {}}; }
    static Mesh Cylinder() { return {MeshKind::Cylinder, {}}; }
    static Mesh Capsule() { return {MeshKind::Capsule, {}}; }
    static Mesh Plane() { return {MeshKind::Plane, {}}; }
    static Mesh Custom(std::string meshId) { return {MeshKind::Custom, std::move(meshId)}; }

    // Local bounds: the unit size above, or the registered mesh's bounds. A custom id that
    // is not registered (yet) has empty bounds at the origin.
    Aabb localBounds() const;

    friend bool operator==(const Mesh&, const Mesh&) = default;
};

// Triangles [firstIndex, firstIndex + indexCount) drawn with the renderer's material slot
// of the same position in MeshData::subMeshes.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Geometry of one mesh. Winding: the renderer's view matrix mirrors the world's
// left-handed axes (forward +Z, right +X, up +Y) into OpenGL's, so a front face must be
// stored such that cross(p2 - p0, p1 - p0) points out of the surface; it then appears
// counter-clockwise on screen, OpenGL's default front face. OrientToNormals fixes a mesh
// whose normals are right but whose winding is not.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, or empty for flat shading
    std::vector<glm::vec2> uvs;      // optional, one per position
    std::vector<Color> colors;       // optional, multiplied with the material colour
    std::vector<uint32_t> indices;   // triangle list
    std::vector<SubMesh> subMeshes;  // empty: every triangle uses material slot 0
    Aabb bounds;                     // computed by MeshLibrary::Register and the primitives

    void RecalculateBounds();
    void OrientToNormals();
};

// Geometry by name: the primitives (built on first use) and custom meshes that content
// code (procedural models) registers once at load. Main thread only. Pointers returned
// stay valid until that id is unregistered; re-registering an id keeps the pointer and
// raises its revision so a renderer knows to upload it again.
class MeshLibrary {
public:
    static void Register(std::string id, MeshData data);
    static void Unregister(std::string_view id);
    static void Clear();  // every custom mesh; the primitives stay
    static const MeshData* Find(std::string_view id);
    static bool Contains(std::string_view id) { return Find(id) != nullptr; }
    // Starts at 1 for a new id and grows with each re-registration; 0 for an unknown id.
    static uint64_t Revision(std::string_view id);

    static const MeshData& Primitive(MeshKind kind);  // kind must not be Custom
    // The geometry a Mesh names, or nullptr for an unregistered custom id.
    static const MeshData* Resolve(const Mesh& mesh);
};

}  // namespace hb
