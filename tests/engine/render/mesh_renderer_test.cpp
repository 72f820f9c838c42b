/*
 * Checks the bounds that renderers report, the built-in and registered meshes, the winding of
 * primitive faces, the list of shown renderers and the link from a skinned mesh to its animator. A
 * renderer holds a Mesh, which names its geometry by kind or id, and MeshLibrary turns that into
 * MeshData with positions, normals, indices and bounds. Registered meshes live in the library,
 * outside any scene, so the test that adds one also removes it.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine_fixture.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace hb::test {
namespace {

class MeshRendererTest : public EngineTest {};

TEST_F(MeshRendererTest, BoundsFollowTheTransform) {
    SceneObject& o = Make("box");
    auto& r = o.AddComponent<MeshRenderer>(Mesh::Box());
    o.transform().localPosition = {1, 2, 3};
    o.transform().localScale = {2, 4, 6};
    // The box measures one unit on each axis, so its world size equals the scale.
    Aabb b = r.bounds();
    EXPECT_EQ(b.center(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.size(), glm::vec3(2, 4, 6));
    // A quarter turn about Y swaps the box's X and Z extents.
    o.transform().SetLocalEulerAngles({0, 90, 0});
    // The variable holds a copy, so the bounds must be read again after the turn. The comparison
    // now needs a tolerance, since the rotation is not exact in floats.
    b = r.bounds();
    EXPECT_NEAR(b.size().x, 6, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
}

TEST_F(MeshRendererTest, PrimitiveUnitSizes) {
    EXPECT_EQ(Mesh::Sphere().localBounds().size(), glm::vec3(1));
    EXPECT_EQ(Mesh::Cylinder().localBounds().size(), glm::vec3(1, 2, 1));
    EXPECT_EQ(Mesh::Plane().localBounds().size(), glm::vec3(1, 0, 1));
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule,
                       MeshKind::Plane}) {
        const MeshData& m = MeshLibrary::Primitive(k);
        // The bounds a Mesh reports and those stored with the library's geometry are obtained
        // separately and must agree at both corners, or a renderer's bounds would not fit the
        // shape it draws.
        Aabb unit = Mesh{k, {}}.localBounds();
        EXPECT_NEAR(glm::length(m.bounds.min - unit.min), 0, 1e-4f) << static_cast<int>(k);
        EXPECT_NEAR(glm::length(m.bounds.max - unit.max), 0, 1e-4f) << static_cast<int>(k);
    }
}

TEST_F(MeshRendererTest, CustomMeshesAreFoundByIdWithTheirBounds) {
    MeshData hat;
    // No bounds are filled in here; the (1, 2, 0) expected below is the largest x, y and z among
    // these three positions.
    hat.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    hat.indices = {0, 1, 2};
    MeshLibrary::Register("hat_test", hat);
    EXPECT_EQ(MeshLibrary::Revision("hat_test"), 1u);
    SceneObject& o = Make("hat");
    auto& r = o.AddComponent<MeshRenderer>(Mesh::Custom("hat_test"));
    EXPECT_EQ(r.bounds().max, glm::vec3(1, 2, 0));
    // Registering an id again raises its revision even though the data is identical.
    MeshLibrary::Register("hat_test", hat);
    EXPECT_EQ(MeshLibrary::Revision("hat_test"), 2u);
    MeshLibrary::Unregister("hat_test");
    // The renderer still names the removed id, which now resolves to null and gives bounds of zero
    // size.
    EXPECT_EQ(MeshLibrary::Resolve(r.mesh), nullptr);
    EXPECT_EQ(r.bounds().size(), glm::vec3(0));
}

// Every primitive's faces must appear counter-clockwise on screen from outside, OpenGL's
// default front face, once drawn through a camera's matrices.
TEST_F(MeshRendererTest, PrimitiveFrontFacesAreCounterClockwiseOnScreen) {
    SceneObject& c = Make("cam");
    // The eye sits above and off to one side, so it sees top faces, side faces and the upper side
    // of the plane.
    c.transform().localPosition = {0.3f, 2.5f, -4};
    c.transform().LookAt({0, 0, 0});
    Camera& cam = c.AddComponent<Camera>();
    glm::mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    glm::vec3 eye = c.transform().position();
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule,
                       MeshKind::Plane}) {
        const MeshData& m = MeshLibrary::Primitive(k);
        int facing = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            glm::vec3 p[3];
            glm::vec2 s[3];
            glm::vec3 n(0);
            for (int i = 0; i < 3; ++i) {
                p[i] = m.positions[m.indices[t + i]];
                // The sum of the three vertex normals stands for the face's outward direction; it
                // is normalized before use, so no division by 3 is needed.
                n += m.normals[m.indices[t + i]];
                glm::vec4 clip = vp * glm::vec4(p[i], 1);
                s[i] = glm::vec2(clip) / clip.w;
            }
            glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
            // Skip faces seen from behind or nearly edge-on.
            if (glm::dot(glm::normalize(n), glm::normalize(eye - centre)) < 0.2f) continue;
            // Twice the signed area, positive for counter-clockwise with y up: (0,0), (1,0), (0,1)
            // gives 1, and swapping the last two gives -1.
            float area =
                (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            EXPECT_GT(area, 0) << "kind " << static_cast<int>(k) << " triangle " << t / 3;
            ++facing;
        }
        // Without this, a primitive whose triangles were all skipped would pass unchecked.
        EXPECT_GT(facing, 0);
    }
}

TEST_F(MeshRendererTest, EnabledRenderersListsWhatIsShown) {
    // Reads the list afresh on each call, so it reflects the latest change, and compares addresses
    // only.
    auto listed = [](const Renderer* r) {
        const auto& all = Renderer::enabledRenderers();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    SceneObject& a = Make("a");
    auto& ra = a.AddComponent<MeshRenderer>(Mesh::Sphere());
    auto& rb = Make("b").AddComponent<MeshRenderer>(Mesh::Box());
    EXPECT_TRUE(listed(&ra));
    EXPECT_TRUE(listed(&rb));
    a.SetActive(false);
    EXPECT_FALSE(listed(&ra));
    EXPECT_TRUE(listed(&rb));
    a.SetActive(true);
    rb.SetEnabled(false);
    EXPECT_TRUE(listed(&ra));
    EXPECT_FALSE(listed(&rb));
    // The other renderer is still disabled, so the list must now be empty. The references to this
    // object and its renderer are dead from here on.
    scene->DestroyImmediate(a);
    EXPECT_EQ(Renderer::enabledRenderers().size(), 0u);
}

TEST_F(MeshRendererTest, SkinnedRendererFindsTheAnimatorThatPosesIt) {
    SceneObject& body = Make("body");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Walk", 1.0f);
    body.AddComponent<Animator>(controller);
    // The mesh is a child of the body and has no Animator of its own, so the lookup must reach the
    // parent.
    SceneObject& mesh = Make("mesh", &body.transform());
    auto& skinned = mesh.AddComponent<SkinnedMeshRenderer>();
    skinned.materials.resize(2);
    skinned.materials[1].color = Color::grey;
    // A fatal assertion, because the next line dereferences the pointer.
    ASSERT_NE(skinned.animator(), nullptr);
    EXPECT_TRUE(skinned.animator()->IsName("Walk"));
    // Nothing here sets the rig, so this pins its default.
    EXPECT_EQ(skinned.rig, "humanoid");
}

}  // namespace
}  // namespace hb::test
