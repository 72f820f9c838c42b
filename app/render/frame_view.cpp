/*
 * Gathers camera and render settings into plain values once per view, so that passes can cull,
 * sort and light without going back to the engine objects. FrameView::For supplies the matrix and
 * planes that Visible tests against, and Lighting::FromSettings supplies the light.
 * LitUniforms::Find must run on a built program before Apply sends both to it.
 */
#include "app/render/frame_view.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb::gfx {

FrameView FrameView::For(const Camera& camera) {
    FrameView v;
    const Transform& t = camera.transform();
    v.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    v.eye = t.position();
    v.right = t.right();
    v.up = t.up();
    v.forward = t.forward();
    v.cullingMask = camera.cullingMask;
    // Gribb and Hartmann: the planes are sums and differences of the matrix's rows.
    const glm::mat4& m = v.viewProjection;
    // glm indexes by column first, so each row is picked out across the four columns.
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    // Left, right, bottom, top, near, far. Row 3 plus row 0, for instance, is the clip test x >=
    // -w. The planes are not normalised.
    v.planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    return v;
}

bool FrameView::Visible(const Aabb& box) const {
    glm::vec3 c = box.center(), e = box.extents();
    for (const glm::vec4& p : planes) {
        // The box's reach along the plane normal, in the plane's own scale, so no normalising is
        // needed. For plane (1, 0, 0, 0) and half width 2, a centre at x = -3 is rejected and one
        // at x = -1 is kept.
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

Lighting Lighting::FromSettings(const glm::vec3& skyColor) {
    Lighting l;
    glm::vec3 dir = RenderSettings::sunDirection;
    // The setting points the way the light travels, so it is negated; a zero vector cannot be
    // normalised and becomes straight up.
    l.sunDirection = glm::dot(dir, dir) > 0 ? -glm::normalize(dir) : glm::vec3(0, 1, 0);
    glm::vec4 sun = RenderSettings::sunColor.ToVec4();
    l.sunColor = glm::vec3(sun) * RenderSettings::sunIntensity;
    l.ambient = glm::vec3(RenderSettings::ambientLight.ToVec4());
    // ambientIntensity scales only this extra fill (see RenderSettings).
    float fill = RenderSettings::ambientIntensity;
    l.skyFill = glm::mix(skyColor, glm::vec3(1.0f), 0.5f) * (0.30f * fill);
    l.groundFill = skyColor * (0.12f * fill);
    // Without fog the vector stays zero, so its mode is 0, distinct from the three modes below.
    if (RenderSettings::fog) {
        float mode = RenderSettings::fogMode == FogMode::Linear        ? 1.0f
                     : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                       : 3.0f;
        l.fog = {mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                 RenderSettings::fogEndDistance};
    }
    l.fogColor = glm::vec3(RenderSettings::fogColor.ToVec4());
    return l;
}

void LitUniforms::Find(const ShaderProgram& program) {
    viewProjection = program.Uniform("uViewProjection");
    sunDirection = program.Uniform("uSunDirection");
    sunColor = program.Uniform("uSunColor");
    ambient = program.Uniform("uAmbient");
    skyFill = program.Uniform("uSkyFill");
    groundFill = program.Uniform("uGroundFill");
    eye = program.Uniform("uEye");
    fog = program.Uniform("uFog");
    fogColor = program.Uniform("uFogColor");
}

void LitUniforms::Apply(const FrameView& view, const Lighting& light) const {
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(sunDirection, 1, glm::value_ptr(light.sunDirection));
    glUniform3fv(sunColor, 1, glm::value_ptr(light.sunColor));
    glUniform3fv(ambient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(skyFill, 1, glm::value_ptr(light.skyFill));
    glUniform3fv(groundFill, 1, glm::value_ptr(light.groundFill));
    glUniform3fv(eye, 1, glm::value_ptr(view.eye));
    glUniform4fv(fog, 1, glm::value_ptr(light.fog));
    glUniform3fv(fogColor, 1, glm::value_ptr(light.fogColor));
}

}  // namespace hb::gfx
