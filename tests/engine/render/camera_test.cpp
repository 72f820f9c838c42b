/*
 * Checks how Camera converts between world, viewport and screen points and rays, that its matrices
 * agree with those conversions, and which camera counts as the main one. Screen points are in
 * pixels, with z holding the depth along the camera's forward axis in world units. The results
 * depend on the global Screen size, which the fixture sets before each test and puts back
 * afterwards.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine_fixture.h"
#include "engine/screen.h"

namespace hb::test {
namespace {

// The tolerance applies to each axis by itself, not to the distance, and a failure names the axis
// that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public EngineTest {
protected:
    CameraTest() {
        Screen::Set(540, 960);
        SceneObject& o = Make("Main Camera");
        o.tag = "MainCamera";
        o.transform().localPosition = {0, 8, -10};
        // LookAt aims from where the object stands, so the position is set first. The view drops 8
        // over a run of 12, so forward and up match no world axis.
        o.transform().LookAt({0, 0, 2});
        cam = &o.AddComponent<Camera>();
    }
    // Screen is global, and a test that resizes it would otherwise pass its size on to later
    // tests.
    ~CameraTest() override { Screen::Set(540, 960); }

    glm::vec3 centre() const { return {Screen::width() / 2.0f, Screen::height() / 2.0f, 0.0f}; }

    Camera* cam;
};

TEST_F(CameraTest, ScreenCentreIsTheForwardAxis) {
    glm::vec3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(ahead), centre() + glm::vec3(0, 0, 7), 1e-3f);
}

TEST_F(CameraTest, RightAndUpOfTheCameraLandRightOfAndAboveTheCentre) {
    const Transform& t = cam->transform();
    glm::vec3 ahead = t.position() + t.forward() * 10.0f;
    glm::vec3 right = cam->WorldToScreenPoint(ahead + t.right());
    glm::vec3 up = cam->WorldToScreenPoint(ahead + t.up());
    EXPECT_GT(right.x, centre().x + 1);
    EXPECT_NEAR(right.y, centre().y, 1e-3f);
    // The origin is bottom-left, so up on the screen is a larger y.
    EXPECT_GT(up.y, centre().y + 1);
    EXPECT_NEAR(up.x, centre().x, 1e-3f);
}

TEST_F(CameraTest, TopEdgeOfTheFieldOfViewIsTheTopPixelRow) {
    cam->fieldOfView = 60;
    const Transform& t = cam->transform();
    float d = 5;
    // The field of view is vertical, so half of it, 30 degrees, reaches 5 * tan(30°), about 2.89
    // units above the axis at distance 5. That is row 960 in the middle column, 270.
    glm::vec3 top = t.position() + t.forward() * d + t.up() * (d * std::tan(glm::radians(30.0f)));
    ExpectNear(cam->WorldToScreenPoint(top), {270, 960, 5}, 1e-2f);
}

TEST_F(CameraTest, WorldToScreenToWorldRoundTrips) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 4), glm::vec3(-2, 5, 20)}) {
            // The depth in z makes the way back unique; the pixel alone stands for a whole line of
            // points.
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f);
        }
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    Screen::Set(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // A set aspect wins over the screen until ResetAspect, which brings back 1000 / 500 = 2.
    cam->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, RayThroughTheCentreIsForward) {
    Ray ray = cam->ScreenPointToRay(centre().x, centre().y);
    ExpectNear(ray.direction, cam->transform().forward(), 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(ray.origin,
               cam->transform().position() + cam->transform().forward() * cam->nearClipPlane,
               1e-4f);
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughWhatIsDrawnThere) {
    glm::vec3 target(2, 0, 3);
    glm::vec3 s = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(s.x, s.y);
    glm::vec3 towards = glm::normalize(target - ray.origin);
    ExpectNear(towards, ray.direction, 1e-4f);
}

// The renderer draws with the matrices; they must agree with the conversions.
TEST_F(CameraTest, ViewProjectionMatchesWorldToViewport) {
    // The product applies right to left: world to camera first, then projection.
    glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 4), glm::vec3(-2, 5, 20)}) {
        glm::vec4 clip = vp * glm::vec4(p, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 viewport = cam->WorldToViewportPoint(p);
        // Viewport coordinates run from 0 to 1 and normalized device coordinates from -1 to 1, so
        // 0.5 maps to 0.
        EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.w, viewport.z, 1e-3f);  // perspective w is the view depth
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenAnyActiveOne) {
    SceneObject& other = Make("Other");
    Camera& untagged = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &untagged);
    untagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
    // The untagged camera is still disabled, so destroying this one leaves no candidate. The cam
    // pointer must not be used after this.
    scene->DestroyImmediate(cam->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hb::test
