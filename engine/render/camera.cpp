/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * World points pass through WorldToView, then are scaled by HalfExtent into viewport range and by
 * the pixel size into screen range; the reverse functions undo these steps. The z component
 * carries the forward distance throughout, which is what makes the way back possible. The matrices
 * describe the same view with the forward axis flipped.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace hb {
namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* camera) {
    auto& cameras = Registry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// Keeps divisions by a view depth finite for points in the camera's own plane.
float SafeDepth(float z) {
    // The sign is kept, so a depth of -1e-9 becomes -1e-6 and the point still counts as behind the
    // camera.
    constexpr float kMin = 1e-6f;
    return std::abs(z) < kMin ? (z < 0 ? -kMin : kMin) : z;
}

}  // namespace

// The registry holds raw pointers, so a dying camera must leave it even if OnDisable did not run.
Camera::~Camera() {
    Unregister(this);
}

void Camera::OnEnable() {
    // Removing first prevents duplicates and moves a re-enabled camera to the end of the order.
    Unregister(this);
    Registry().push_back(this);
}

void Camera::OnDisable() {
    Unregister(this);
}

Camera* Camera::main() {
    Camera* any = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::vec2 Camera::HalfExtent() const {
    // The tangent of half the angle is the half height at distance 1: about 0.577 for 60 degrees.
    float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToView(const glm::vec3& world) const {
    // For a unit quaternion the conjugate is the inverse rotation.
    return glm::conjugate(transform().rotation()) * (world - transform().position());
}

glm::vec3 Camera::ViewToWorld(const glm::vec3& view) const {
    return transform().position() + transform().rotation() * view;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    glm::mat4 unrotate = glm::mat4_cast(glm::conjugate(transform().rotation()));
    // Applied right to left: move the camera to the origin, undo its rotation, then flip z.
    // Another order would rotate about the wrong point.
    return flip * unrotate * glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        glm::vec2 e = HalfExtent();
        return glm::ortho(-e.x, e.x, -e.y, e.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// With a 90 degree view and aspect 1, view point (2, 0, 4) gives 2 / 1 / 4 = 0.5, so the viewport
// point is (0.75, 0.5, 4). Behind a perspective camera the negative depth mirrors x and y, so
// check z before using them.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToView(world);
    glm::vec2 e = HalfExtent();
    glm::vec2 ndc(v.x / e.x, v.y / e.y);
    if (!orthographic) ndc /= SafeDepth(v.z);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

// Inverse of the function above: (0.75, 0.5, 4) gives 0.5 * 1 * 4 = 2 for x. In perspective a z of
// 0 puts every point at the camera's position.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 e = HalfExtent();
    glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec2 xy = ndc * e;
    if (!orthographic) xy *= viewport.z;
    return ViewToWorld({xy.x, xy.y, viewport.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    // The minimum of 1 avoids dividing by zero when the screen has no size.
    return {screen.x / static_cast<float>(std::max(1, pixelWidth())),
            screen.y / static_cast<float>(std::max(1, pixelHeight())), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Perspective rays fan out from the camera's position, so nearClipPlane must not be 0 or there is
// no direction to normalise. Orthographic rays are parallel and differ only in origin.
Ray Camera::ViewportPointToRay(float x, float y) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({x, y, nearClipPlane});
    glm::vec3 direction =
        orthographic ? transform().forward() : glm::normalize(nearPoint - transform().position());
    return {nearPoint, direction};
}

Ray Camera::ScreenPointToRay(float x, float y) const {
    // The z given here is unused, as the ray starts at the near plane.
    glm::vec3 vp = ScreenToViewportPoint({x, y, 0.0f});
    return ViewportPointToRay(vp.x, vp.y);
}

}  // namespace hb
