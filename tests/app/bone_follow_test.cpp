// Items held by a figure are drawn where its posed bones are, not where the rest pose put
// them.
#include "app/render/bone_follow.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/render/humanoid_poses.h"
#include "engine/engine_fixture.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/bone_attachment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace hb::test {
namespace {

glm::vec3 Translation(const glm::mat4& m) {
    return glm::vec3(m[3]);
}

class BoneFollowTest : public EngineTest {
protected:
    BoneFollowTest() {
        auto controller = std::make_shared<AnimatorController>("test");
        controller->AddState("Celebrate1", 1.0f);
        body = &Make("Body");
        body->transform().SetPosition({3, 0, 1});
        body->AddComponent<Animator>(controller);
        figure = &body->AddComponent<SkinnedMeshRenderer>();
        Frames(2);
    }
    // A mesh hung `below` levels under an anchor at the rest position of the right hand.
    MeshRenderer& Held(bool attached) {
        SceneObject& anchor = Make("Anchor", &body->transform());
        anchor.transform().localPosition = RestHand();
        if (attached) anchor.AddComponent<BoneAttachment>("Hand.R");
        SceneObject& item = Make("Item", &anchor.transform());
        return item.AddComponent<MeshRenderer>(Mesh::Box(), Material{});
    }
    glm::vec3 RestHand() {
        std::array<glm::mat4, gfx::kHumanoidBoneCount> rest;
        gfx::PoseBoneMatrices(gfx::HumanoidPose{}, glm::mat4(1.0f), rest);
        return Translation(rest[gfx::kHandR]);
    }
    glm::vec3 PosedHand() {
        std::array<glm::mat4, gfx::kHumanoidBoneCount> posed;
        gfx::PoseBoneMatrices(
            gfx::PoseOfAnimator(body->GetComponent<Animator>(), gfx::FigurePhase(*body)),
            body->transform().localToWorldMatrix(), posed);
        return Translation(posed[gfx::kHandR]);
    }

    SceneObject* body = nullptr;
    SkinnedMeshRenderer* figure = nullptr;
    gfx::BoneFollow follow;
};

TEST_F(BoneFollowTest, AnItemOnTheHandIsDrawnAtThePosedHand) {
    MeshRenderer& item = Held(true);
    const glm::vec3 drawn = Translation(follow.ModelOf(item));
    const glm::vec3 hand = PosedHand();
    EXPECT_NEAR(glm::distance(drawn, hand), 0.0f, 1e-4f);
    // A cheer raises the hands well away from where they hang at rest.
    EXPECT_GT(glm::distance(hand, Translation(item.transform().localToWorldMatrix())), 0.2f);
    // The transform itself keeps its rest placement.
    EXPECT_NEAR(glm::distance(item.transform().position(), RestHand() + glm::vec3(3, 0, 1)), 0,
                1e-5f);
}

TEST_F(BoneFollowTest, AnythingElseIsDrawnWhereItsTransformIs) {
    MeshRenderer& loose = Held(false);
    EXPECT_EQ(follow.ModelOf(loose), loose.transform().localToWorldMatrix());
    // An attachment naming no bone of the rig, or with no body above it, changes nothing.
    MeshRenderer& unknown = Held(true);
    unknown.transform().parent()->GetComponent<BoneAttachment>()->bone = "Tail";
    EXPECT_EQ(follow.ModelOf(unknown), unknown.transform().localToWorldMatrix());
    SceneObject& stray = Make("Stray");
    stray.AddComponent<BoneAttachment>("Hand.R");
    MeshRenderer& orphan =
        Make("Orphan", &stray.transform()).AddComponent<MeshRenderer>(Mesh::Box(), Material{});
    EXPECT_EQ(follow.ModelOf(orphan), orphan.transform().localToWorldMatrix());
}

}  // namespace
}  // namespace hb::test
