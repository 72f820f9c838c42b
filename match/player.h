#pragma once

#include <array>

#include <glm/glm.hpp>

#include "arena/execution_order.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Ball;
class ParticleSystem;
class Transform;

// The player's thrower: turns the drag into a launch velocity, shows the expected flight
// with particle trails, throws on release and fetches new balls after a cool-down.
class Player : public SingletonMono<Player> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "Player";
    static constexpr const char* kBuiltBy = "BuildPlayer (part of BuildGameplayScene)";

    static constexpr int kAnchors = 3;

    float g = 0;             // gravity of every ball's flight, per flight-time unit squared
    glm::vec3 vStart{0.0f};  // launch velocity at the start of each stage
    glm::vec3 v0{0.0f};      // current launch velocity
    std::array<Handle<Ball>, kAnchors> balls;
    std::array<Handle<Transform>, kAnchors> redBallTransfs;
    std::array<Handle<ParticleSystem>, kAnchors> aimingPSs;
    bool mouseDown = false;
    bool recharging = false;
    float weightX = 0, weightY = 0;
    float minChange = 0;  // squared pixels below which a drag step is ignored
    float x = 0, y = 0, dx = 0, dy = 0;
    float throwingCD = 0;
    int ballNum = 1;
    glm::vec3 ballOffset{0.0f};
    float ballSlideTime = 0;

    void PrepareLevel();
    void StartLevel();
    void HideBall();
    void ShowBall();
    void SetVelocity(const glm::vec3& v);
    void ThrowBall();
    void GetBall();
    void GetBallToPosition();

    int ExecutionOrder() const override { return hb::ExecutionOrder::Player; }

protected:
    void Update() override;

private:
    Routine IThrowBall();
    Routine IGetBall();
    void ShowAnchors(int count);

    RoutineHandle throwRoutine_;
    RoutineHandle fetchRoutine_;
};

}  // namespace hb
