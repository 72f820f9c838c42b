/*
 * Runs the camera helpers in a small scene, stepping frames and reading back transforms and camera
 * settings. It covers linking a canvas to the main camera, shaking, following a target, sizing an
 * orthographic view and swapping markers for template copies. Most expectations rest on frames of
 * a sixtieth of a second, so half a second is 30 frames. Helpers that act on their first frame
 * have their fields set before Frames is called.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/templates.h"
#include "engine/ui/canvas.h"
#include "framework/camera/camera_follow.h"
#include "framework/camera/camera_shake_control.h"
#include "framework/camera/follow.h"
#include "framework/camera/scene_helpers.h"

namespace hb {
namespace {

using CameraHelpersTest = test::EngineTest;

TEST_F(CameraHelpersTest, ALinkerGivesItsCanvasTheMainCameraBeforeItsFirstFrame) {
    // An untagged camera made first, so taking the first camera found would link the wrong one.
    Make("other camera").AddComponent<Camera>();
    SceneObject& main = Make("Main Camera");
    main.tag = "MainCamera";
    Camera& camera = main.AddComponent<Camera>();
    Canvas& canvas = Canvas::Create("hud");
    auto& linker = Make("linker").AddComponent<CanvasAutoLinkMainCamera>();
    linker.canvas = canvas;
    Make("idle linker").AddComponent<CanvasAutoLinkMainCamera>();  // no canvas: nothing to do
    EXPECT_EQ(canvas.worldCamera.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
    EXPECT_EQ(CanvasAutoLinkMainCamera::mainCamera(), &camera);
}

TEST_F(CameraHelpersTest, ShakesAddUpInLengthAndCapTheirAmplitude) {
    auto& shake = Make("cam").AddComponent<CameraShakeControl>();
    EXPECT_EQ(CameraShakeControl::Instance(), &shake);
    // Two shakes leave an amplitude of 0.1 and a time of 1. At that rate ten would reach 0.5, but
    // the amplitude stops at 0.25.
    shake.Shake(1);
    shake.Shake(1);
    EXPECT_FLOAT_EQ(shake.richter, 0.1f);
    EXPECT_FLOAT_EQ(shake.time, 1.0f);
    for (int i = 0; i < 8; ++i) shake.Shake(1);
    EXPECT_FLOAT_EQ(shake.richter, 0.25f);
}

TEST_F(CameraHelpersTest, ShakeMovesTheCameraThenSettlesWhereItBegan) {
    SceneObject& cam = Make("cam");
    cam.transform().localPosition = {0, 5, -10};
    auto& shake = cam.AddComponent<CameraShakeControl>();
    shake.Shake(2);
    float furthest = 0;
    // Keeps the largest distance from the starting height over half a second, because a single
    // sample could fall where the shake crosses its rest position.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        furthest = std::max(furthest, std::abs(cam.transform().localPosition.y - 5.0f));
    }
    EXPECT_GT(furthest, 0.01f);
    // Two more seconds outlast the shake, so what remains is the position it settles on.
    Frames(120);
    EXPECT_NEAR(cam.transform().localPosition.y, 5.0f, 1e-3f);
}

TEST_F(CameraHelpersTest, FollowerOfAGoneTargetRemovesItselfOrStays) {
    SceneObject& target = Make("target");
    auto& leaving = Make("leaving").AddComponent<Follow>();
    auto& staying = Make("staying").AddComponent<Follow>();
    for (Follow* f : {&leaving, &staying}) {
        f->target = target;
        f->offset = {0, 1, 0};
        f->TimeDestroy = 0.5f;
    }
    // The flag reads the other way round from its name: the follower with it set is the one that
    // stays.
    staying.isDestroy = true;
    target.transform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_EQ(staying.transform().position(), glm::vec3(3, 1, 0));
    // Handles become empty when their object is destroyed, while the reference `leaving` must not
    // be used after that point.
    Handle<SceneObject> leavingObj(leaving.gameObject()), stayingObj(staying.gameObject());
    scene->DestroyImmediate(target);
    // The wait is 0.5 seconds, or 30 frames: the follower is still there after 25 and gone by 35.
    Frames(25);
    EXPECT_TRUE(leavingObj);
    Frames(10);
    EXPECT_FALSE(leavingObj);
    ASSERT_TRUE(stayingObj);
    EXPECT_EQ(stayingObj->transform().position(), glm::vec3(3, 1, 0));
}

TEST_F(CameraHelpersTest, OrthographicSizeKeepsTheWidthForEveryAspect) {
    // The size grows with height over width, so the visible width stays the same. From 41 at 9:16,
    // a 1080 x 2340 screen gives 41 * 2340 / 1920 = 49.97, and a 3:4 screen gives 41 * (4/3) /
    // (16/9) = 30.75.
    EXPECT_NEAR(CameraSizeDependOnScreenSize::SizeFor(1080, 1920, 0), 41.0f, 1e-3f);
    EXPECT_NEAR(CameraSizeDependOnScreenSize::SizeFor(1080, 2340, 0), 49.97f, 1e-2f);
    EXPECT_NEAR(CameraSizeDependOnScreenSize::SizeFor(1536, 2048, 0), 30.75f, 1e-2f);
    EXPECT_FLOAT_EQ(CameraSizeDependOnScreenSize::SizeFor(1536, 2048, 35.0f), 35.0f);
    SceneObject& o = Make("cam");
    auto& sizer = o.AddComponent<CameraSizeDependOnScreenSize>();
    sizer.cam = o.AddComponent<Camera>();
    Frames(1);
    EXPECT_NEAR(sizer.cam->orthographicSize, 41.0f, 1e-3f);  // 540 x 960 is 9:16 too
}

TEST_F(CameraHelpersTest, ReplaceWithTemplateLeavesCopiesInItsPlace) {
    int built = 0;
    // The builder counts its calls through a reference to `built`, so the template must not be
    // used after this test ends.
    Template crate{"crate", [&](Transform* parent) -> SceneObject& {
                       ++built;
                       return scene->CreateObject("crate", parent);
                   }};
    SceneObject& holder = Make("holder");
    SceneObject& marker = Make("marker", &holder.transform());
    marker.transform().SetPosition({2, 0, 1});
    marker.AddComponent<ReplaceWithTemplate>().templ = crate;
    SceneObject& off = Make("off", &holder.transform());
    auto& disabled = off.AddComponent<ReplaceWithTemplate>();
    disabled.templ = crate;
    disabled.enable = false;
    Frames(2);
    EXPECT_EQ(built, 2);
    ASSERT_EQ(holder.transform().childCount(), 3);  // "off" and the two crates
    // The marker is gone, which moves "off" up to index 0, and a crate after it stands at the
    // marker's world position.
    EXPECT_EQ(holder.transform().GetChild(1).position(), glm::vec3(2, 0, 1));
    EXPECT_EQ(holder.transform().GetChild(0).gameObject().name, "off");
}

TEST_F(CameraHelpersTest, SmoothFollowSettlesOnTheTargetWithoutPassingIt) {
    SceneObject& target = Make("target");
    target.transform().SetPosition({10, 0, 0});
    auto& follow = Make("cam").AddComponent<SmoothFollow>();
    follow.target = &target.transform();
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float x = follow.transform().position().x;
        // Comparing with the previous frame catches any step backwards, and the next check catches
        // overshoot past the target at 10.
        EXPECT_GE(x, last);
        EXPECT_LE(x, 10.0f);
        last = x;
    }
    EXPECT_NEAR(last, 10.0f, 1e-2f);
}

}  // namespace
}  // namespace hb
