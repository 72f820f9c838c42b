/*
 * Registers the crate, bomb and scenery models and checks the size, facing and index layout of the
 * meshes they leave in MeshLibrary. The tests register first and look up afterwards, since a mesh
 * is found only by its id. The crate, bomb and scenery tests then pass the mesh to
 * ExpectFacesOutward, which compares the winding of the triangles with the stored normals. The
 * last kind of check is on registration itself: doing it twice must leave the revision of the mesh
 * alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh.h"
#include "scenes/content/bomb_model.h"
#include "scenes/content/crate_model.h"
#include "scenes/content/terrain_props.h"

namespace hb {
namespace {

// Every triangle must face the way its normals point, by the engine's front-face rule
// (cross(p2 - p0, p1 - p0) points out), or the renderer culls the visible side.
void ExpectFacesOutward(const MeshData& m, const std::string& id) {
    // The loop below indexes normals with position indices, so the sizes must match first. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(m.normals.size(), m.positions.size()) << id;
    ASSERT_EQ(m.colors.size(), m.positions.size()) << id;
    ASSERT_FALSE(m.indices.empty()) << id;
    int wrong = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3& p0 = m.positions[m.indices[t]];
        const glm::vec3& p1 = m.positions[m.indices[t + 1]];
        const glm::vec3& p2 = m.positions[m.indices[t + 2]];
        // The sum is not normalised because only the sign of the dot product counts.
        const glm::vec3 n =
            m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // With p0 at the origin, p1 = (1,0,0) and p2 = (0,1,0), the cross product is (0,0,-1), so
        // the normals must lean towards -z. A triangle without area gives 0 and counts as wrong.
        if (glm::dot(glm::cross(p2 - p0, p1 - p0), n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << id;
}

TEST(ContentModels, TheCrateIsAUnitBoxFacingOut) {
    RegisterCrateModel();
    const MeshData* crate = MeshLibrary::Find(kCrateMeshId);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->bounds.min, glm::vec3(-0.5f));
    EXPECT_EQ(crate->bounds.max, glm::vec3(0.5f));
    ExpectFacesOutward(*crate, "crate");
    // Light colours keep a tint true; the darkest seam still shows its material.
    for (const Color& c : crate->colors) EXPECT_GE(c.r, 0.5f);
}

TEST(ContentModels, TheBombBodyIsItsOwnSubMesh) {
    RegisterBombModel();
    const MeshData* bomb = MeshLibrary::Find(kBombMeshId);
    ASSERT_NE(bomb, nullptr);
    ExpectFacesOutward(*bomb, "bomb_body");
    ASSERT_EQ(bomb->subMeshes.size(), 2u);
    EXPECT_EQ(bomb->subMeshes[0].firstIndex, 0u);
    // The second range starts where the first ends, and together they cover the index buffer, so
    // no triangle is skipped or drawn twice.
    EXPECT_EQ(bomb->subMeshes[1].firstIndex, bomb->subMeshes[0].indexCount);
    EXPECT_EQ(bomb->subMeshes[0].indexCount + bomb->subMeshes[1].indexCount, bomb->indices.size());
    EXPECT_NEAR(bomb->bounds.min.y, -0.5f, 1e-4f);
    EXPECT_NEAR(bomb->bounds.min.x, -0.5f, 1e-4f);
    EXPECT_GT(bomb->bounds.max.y, 0.6f);  // the fuse
}

TEST(ContentModels, RegisteringAgainKeepsTheMesh) {
    RegisterCrateModel();
    const uint64_t revision = MeshLibrary::Revision(kCrateMeshId);
    RegisterCrateModel();
    EXPECT_EQ(MeshLibrary::Revision(kCrateMeshId), revision);
}

TEST(ContentModels, PropsStandOnTheGroundFacingOut) {
    terrain_props::RegisterAll();
    for (std::string_view id :
         {terrain_props::kTree, terrain_props::kBush, terrain_props::kRock, terrain_props::kFence,
          terrain_props::kStand, terrain_props::kCactus, terrain_props::kMesa, terrain_props::kPine,
          terrain_props::kSnowman, terrain_props::kPalm, terrain_props::kUmbrella,
          terrain_props::kDeadTree, terrain_props::kVolcano}) {
        const MeshData* m = MeshLibrary::Find(id);
        ASSERT_NE(m, nullptr) << id;
        ExpectFacesOutward(*m, std::string(id));
        EXPECT_NEAR(m->bounds.min.y, 0.0f, 0.35f) << id;  // rocks sink in a little
    }
}

}  // namespace
}  // namespace hb
