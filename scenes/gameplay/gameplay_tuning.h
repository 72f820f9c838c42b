#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace hb {

// The gameplay scene's authored numbers, read from assets/gameplay.json when the scene is
// built so that they can be retuned without a rebuild.
struct GameplayTuning {
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraLookAt{0.0f};
    float fieldOfView = 0;
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};
    float sunIntensity = 1;
    float y = 0, boxHeight = 1;
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float ballRange = 0, bombRange = 0, boxSpeed = 0;
    glm::vec3 playerPosition{0.0f};
    struct Thrower {
        float g = 0;
        glm::vec3 vStart{0.0f};
        float weightX = 0, weightY = 0, minChange = 0, throwingCD = 0;
        glm::vec3 ballOffset{0.0f};
        float ballSlideTime = 0;
        float anchorHeight = 0, anchorSpacing = 0;
        float ballTimeScale = 1;  // the balls' flight-time units per second
    } player;
    glm::vec3 opponentPosition{0.0f};
};

// False with an error naming the file and the field when a value is missing or malformed.
bool LoadGameplayTuning(const std::filesystem::path& file, GameplayTuning& out, std::string& error);

}  // namespace hb
