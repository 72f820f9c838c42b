#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
    struct OpponentThrower {
        float vy = 0;                // vertical launch speed of every green ball
        float throwingAnimTime = 0;  // seconds from the start of the throw to the release
        float handHeight = 0;
        float modelScale = 1;
    } opponent;
    glm::vec3 opponentPosition{0.0f};
    // The crowd: its arena, steering, line-up and fight, and its fighters' emoji bubbles.
    struct Battle {
        glm::vec3 center{0.0f};
        float lengthX = 0, lengthZ = 0;
        float lineInterval = 0;
        float fDir = 0, fSep = 0, fBox = 0;
        float dSep = 0, dBox = 0;
        float aMax = 0, fSteer = 0;
        float speed = 0, speedRunning = 0;
        float attackRange = 0;
        std::vector<float> friendshipLevels;  // at least four
        float attackSpeed = 1;
        float emojiGrowTime = 0, emojiHoldTime = 0;
        glm::vec3 emojiOffset{0.0f};  // screen pixels; z unused
        float emojiSize = 0;          // canvas units
        // Neutral fighters no throw reaches step out into the open (see FightManager).
        float nudgeAfterSeconds = 0;
        float nudgeClearance = 0, nudgeSightClearance = 0, nudgeRoam = 0;
    } battle;
    // The boss of the fourth stage.
    struct BossLook {
        float scale = 1;
        float attackSpeed = 1;
    } boss;
    // The chest room, laid out in the camera's own space (x right, y up, z ahead).
    struct Chestroom {
        float openCD = 0;            // seconds after an opening during which no chest opens
        float distance = 0;          // of the chest grid ahead of the camera
        glm::vec3 gridCenter{0.0f};  // x, y of the middle chest; z unused
        float spacingX = 0, spacingY = 0;
        float chestScale = 1;
        float chestTilt = 0;         // degrees the chests lean back to show their lids
        glm::vec3 bestReward{0.0f};  // where the best-reward preview floats, camera space
        float backdropDistance = 0;
    } chestroom;
    // Copies of each pooled effect made as the scene starts; a pool grows by one whenever a
    // request finds none idle, so these only spare the first busy moments the making.
    struct EffectPools {
        int hitSparks = 0;
        int cupBursts = 0;    // of each of the two cup bursts
        int chestBursts = 0;  // of each of the three opening bursts
    } effects;
};

// False with an error naming the file and the field when a value is missing or malformed.
bool LoadGameplayTuning(const std::filesystem::path& file, GameplayTuning& out, std::string& error);

}  // namespace hb
