#pragma once

#include <glm/glm.hpp>

#include "engine/render/color.h"

namespace hb {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog that the renderer reads each frame. Plain static values the
// game sets (a theme sets ambient, fog and the camera's background per stage). Reset puts
// back the defaults below; call it when a scene is built from scratch.
class RenderSettings {
public:
    // The flat ambient colour every lit surface receives, whatever ambientIntensity says.
    static inline Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
    // Strength of an extra soft sky-to-ground fill (tinted by the camera's background) on
    // top of ambientLight. Themes set 0: their ambient colour alone is the fill they want.
    static inline float ambientIntensity = 1.0f;

    static inline bool fog = false;
    static inline Color fogColor = Color::grey;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;       // exponential modes, per world unit
    static inline float fogStartDistance = 0.0f;  // linear mode, world units from the eye
    static inline float fogEndDistance = 300.0f;

    // One directional light. The direction is the way the light travels (from the sun
    // towards the ground), in world space; the renderer normalises it.
    static inline glm::vec3 sunDirection = glm::vec3(-0.3f, -1.0f, 0.4f);
    static inline Color sunColor = Color::white;
    static inline float sunIntensity = 1.0f;

    static void Reset();

    // Fraction of the surface colour kept at `distance` from the eye, 0..1 (1 without fog).
    static float FogVisibility(float distance);
};

}  // namespace hb
