#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/render/color.h"
#include "engine/render/ray.h"

namespace hb {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// A view into the world, placed by its object's transform: it looks along the
// transform's forward (+Z) with its up (+Y) up and its right (+X) to the right of the
// screen. Scale on the transform is ignored.
//
// Screen points are in pixels of the hb::Screen, origin at the bottom-left, y up, with z
// the distance in world units from the camera along its forward axis (negative behind
// it). Viewport points are the same with x and y in 0..1.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    bool orthographic = false;
    float orthographicSize = 5.0f;       // half the view's height in world units (orthographic)
    int depth = 0;                       // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws objects of layer n

    ~Camera() override;

    // Width over height: the value given to SetAspect, else the screen's.
    float aspect() const;
    void SetAspect(float widthOverHeight) { aspectOverride_ = widthOverHeight; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // OpenGL conventions: the view looks down -Z in camera space (the world's +Z forward
    // is flipped, see MeshData on winding) and the projection maps the clip volume to
    // -1..1 on every axis.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    // From the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(float x, float y) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const {
        return ScreenPointToRay(screen.x, screen.y);
    }
    Ray ViewportPointToRay(float x, float y) const;

    // The first enabled camera on an active object tagged "MainCamera", else the first
    // enabled camera of any tag, else nullptr. First means first enabled. Valid for the
    // current frame only; keep a Handle<Camera> for longer.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space with +Z forward (the transform's own axes, before the OpenGL flip).
    glm::vec3 WorldToView(const glm::vec3& world) const;
    glm::vec3 ViewToWorld(const glm::vec3& view) const;
    // Half the view's width and height at distance 1 (perspective) or in world units
    // (orthographic).
    glm::vec2 HalfExtent() const;

    float aspectOverride_ = 0.0f;  // 0: follow the screen
};

}  // namespace hb
