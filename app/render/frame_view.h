#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "app/render/gl_objects.h"
#include "engine/render/aabb.h"

namespace hb {
class Camera;
}

namespace hb::gfx {

// What every world pass needs to know about the camera it draws for.
struct FrameView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // world directions of the screen's axes
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    std::array<glm::vec4, 6> planes{};  // frustum planes, inside where dot(plane, p) >= 0

    static FrameView For(const Camera& camera);
    bool Shows(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
    // Whether any part of the box may be on screen.
    bool Visible(const Aabb& box) const;
    // Distance along the view axis, for sorting.
    float Depth(const glm::vec3& p) const { return glm::dot(p - eye, forward); }
};

// Scene lighting for one camera, from RenderSettings.
struct Lighting {
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the sun
    glm::vec3 sunColor{1.0f};
    glm::vec3 ambient{0.2f};
    glm::vec3 skyFill{0.0f};
    glm::vec3 groundFill{0.0f};
    glm::vec4 fog{0.0f};
    glm::vec3 fogColor{0.5f};

    // The camera's background tints the soft sky fill, so the light on things matches the
    // sky behind them.
    static Lighting FromSettings(const glm::vec3& skyColor);
};

// Locations of the uniforms the lit shaders share.
struct LitUniforms {
    GLint viewProjection = -1, sunDirection = -1, sunColor = -1, ambient = -1, skyFill = -1,
          groundFill = -1, eye = -1, fog = -1, fogColor = -1;

    void Find(const ShaderProgram& program);
    // Program must be in use.
    void Apply(const FrameView& view, const Lighting& light) const;
};

}  // namespace hb::gfx
