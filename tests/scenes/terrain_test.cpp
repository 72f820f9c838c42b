/*
 * Builds the terrain of each shipped theme in the test scene and checks the objects that come out.
 * The fixture loads the themes before each test, and the tests pass them one at a time to
 * BuildTerrain. They rely on the returned root having the ground as child 0 and the props'
 * renderers below it. Terrains built earlier in a test stay in the scene, so the checks start from
 * the returned root and don't search the scene.
 */
#include "scenes/content/terrain_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "match/theme_data.h"

namespace hb {
namespace {

// The strip in front of the camera that the team agreed to keep clear: |x| < 7 short of z = 12.
bool HidesThePlay(const Aabb& b) {
    // Height plays no part, and z has no lower limit. A box at x -8..-6, z 5..8 counts as hiding
    // the play; one at x 7..9, or starting at z = 12, does not, because touching the edge is
    // allowed.
    return b.max.x > -7.0f && b.min.x < 7.0f && b.min.z < 12.0f;
}

class TerrainTest : public test::EngineTest {
protected:
    TerrainTest() {
        std::string error;
        std::vector<std::string> warnings;
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(LoadThemes(HB_TEST_ASSETS, themes, error, warnings)) << error;
        EXPECT_TRUE(warnings.empty());
    }
    std::vector<ThemeData> themes;
};

TEST_F(TerrainTest, GroundComesFirstWithItsTopAtTheFloor) {
    for (const ThemeData& theme : themes) {
        SceneObject& terrain = BuildTerrain(*scene, theme, nullptr);
        ASSERT_GT(terrain.transform().childCount(), 1) << theme.name;
        SceneObject& ground = terrain.transform().GetChild(0).gameObject();
        EXPECT_EQ(ground.name, "Ground") << theme.name;
        EXPECT_TRUE(ground.CompareTag("Ground")) << theme.name;
        auto* collider = ground.GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr) << theme.name;
        EXPECT_FALSE(collider->isTrigger);
        const Transform& t = ground.transform();
        // Opposite corners of the box in world space. They are its true minimum and maximum only
        // while the ground is unrotated and its scale positive.
        const glm::vec3 lo = t.TransformPoint(collider->center - collider->size * 0.5f);
        const glm::vec3 hi = t.TransformPoint(collider->center + collider->size * 0.5f);
        EXPECT_NEAR(hi.y, 0.0f, 1e-5f) << theme.name;
        EXPECT_LT(lo.y, hi.y);
        EXPECT_LE(lo.x, -40.0f);
        EXPECT_GE(hi.x, 40.0f);
        EXPECT_LE(lo.z, -30.0f);
        EXPECT_GE(hi.z, 80.0f);
        // What is drawn covers what collides, so a ball never lands on nothing visible.
        auto* look = ground.GetComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        const Aabb drawn = look->bounds();
        EXPECT_LE(drawn.min.x, lo.x);
        EXPECT_GE(drawn.max.x, hi.x);
        EXPECT_LE(drawn.min.z, lo.z);
        EXPECT_GE(drawn.max.z, hi.z);
    }
}

TEST_F(TerrainTest, PropsStayOutOfTheCamerasView) {
    for (const ThemeData& theme : themes) {
        SceneObject& terrain = BuildTerrain(*scene, theme, nullptr);
        const SceneObject& ground = terrain.transform().GetChild(0).gameObject();
        std::vector<MeshRenderer*> renderers;
        terrain.GetComponentsInChildren(renderers);
        int props = 0;
        for (const MeshRenderer* r : renderers) {
            // The ground spans the clear strip itself, so it would fail the check below.
            if (&r->gameObject() == &ground) continue;
            ++props;
            const Aabb b = r->bounds();
            EXPECT_FALSE(HidesThePlay(b))
                << theme.name << ": " << r->gameObject().name << " at x " << b.min.x << ".."
                << b.max.x << ", z " << b.min.z << ".." << b.max.z;
            // Searching backwards from position 0 can only match at the start, so a result of 0
            // means the id has this prefix.
            EXPECT_EQ(r->mesh.id.rfind("terrain_", 0), 0u) << r->mesh.id;
        }
        // Enough props that the check above means something, not so many the frame suffers.
        EXPECT_GT(props, 30) << theme.name;
        EXPECT_LT(props, 300) << theme.name;
    }
}

TEST_F(TerrainTest, SameThemeSameTerrain) {
    // Each call builds a new terrain, so comparing two calls compares two builds. Positions must
    // match exactly and in the same order.
    auto layout = [&](const ThemeData& theme) {
        std::vector<glm::vec3> at;
        std::vector<MeshRenderer*> renderers;
        BuildTerrain(*scene, theme, nullptr).GetComponentsInChildren(renderers);
        for (const MeshRenderer* r : renderers)
            at.push_back(r->gameObject().transform().position());
        return at;
    };
    for (const ThemeData& theme : themes) EXPECT_EQ(layout(theme), layout(theme)) << theme.name;
    EXPECT_NE(layout(themes[0]), layout(themes[1]));
}

TEST_F(TerrainTest, AnUnknownTerrainIsReportedAndStillHasGround) {
    LogCapture log;
    // A copy, so the loaded theme keeps its own terrain name.
    ThemeData theme = themes[0];
    theme.terrain = "moon";
    SceneObject& terrain = BuildTerrain(*scene, theme, nullptr);
    EXPECT_TRUE(log.Contains("unknown terrain \"moon\""));
    EXPECT_NE(terrain.transform().GetChild(0).gameObject().GetComponent<BoxCollider>(), nullptr);
}

}  // namespace
}  // namespace hb
