#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Animator;
class Ball;
class Fighter;
class Map;
class Transform;

// The AI thrower at the far edge: picks a grey fighter, plays its throw, launches a green ball
// that lands on the target (leading it when it walks), spoils the aim by chance and pauses.
// Its aim sharpens when the player leads.
class Opponent : public SingletonMono<Opponent> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "Opponent";
    static constexpr const char* kBuiltBy = "BuildOpponent (part of BuildGameplayScene)";

    // How far a spoiled throw lands from its target, in world units.
    static constexpr float kSpoilDistance = 2.0f;

    Handle<Ball> ball;
    Handle<Transform> handTrans;
    Handle<Transform> greenBallsTransf;
    float throwingCDLower = 0, throwingCDUpper = 0;
    float vy = 0;
    float throwingAnimTime = 0;
    glm::vec3 ballPosition{0.0f};
    float ballFlyingTime = 0;
    std::array<float, 4> ballFlyingTimes{};
    float accuracy = 0;
    float accUpper = 0, accLower = 0, accLowest = 0;
    Handle<Animator> anim;
    glm::vec3 target{0.0f};
    float ballCD = 0;

    void StartLevel(const Map& map);
    void AutoThrow();
    // The flight times to the floor and to the tops of one, two and three boxes.
    void ComputeFlyingTimes();
    // The chance that a throw lands where it aims, from the two sides' counts.
    float AccuracyFor(int red, int green) const;
    // The grey fighter the throw loop has picked, or null.
    const Fighter* TargetFighter() const;
    // Game time at which the next ball leaves the hand if nothing holds it up; negative while
    // no throw is planned.
    double NextThrowTime() const { return nextThrowTime_; }

protected:
    void Start() override;

private:
    Routine IAutoThrow();
    void TakeBall();

    bool firstThrow_ = false;
    // A handle: the target's map may be replaced while the throw loop waits.
    Handle<Fighter> candidate_;
    double nextThrowTime_ = -1;
};

}  // namespace hb
