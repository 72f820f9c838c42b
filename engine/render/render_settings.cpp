/*
 * Restores the shared lighting and fog values, and turns a distance from the eye into the share of
 * surface colour that survives the fog, using the fog values set at the moment of the call.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace hb {

// These values repeat the initialisers in the header, so change both together.
void RenderSettings::Reset() {
    ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = Color::grey;
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    sunDirection = glm::vec3(-0.3f, -1.0f, 0.4f);
    sunColor = Color::white;
    sunIntensity = 1.0f;
}

float RenderSettings::FogVisibility(float distance) {
    if (!fog) return 1.0f;
    distance = std::max(0.0f, distance);
    float f = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // A span of zero or less becomes a hard step at fogEndDistance, which avoids dividing
            // by zero.
            f = span > 0 ? (fogEndDistance - distance) / span
                         : (distance < fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace hb
