#include "match/player.h"

#include "arena/object_pool.h"
#include "engine/input.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "match/ball.h"
#include "match/game_manager.h"
#include "record/g_system.h"

namespace hb {

void Player::PrepareLevel() {
    // A throw of the last stage still cooling down would fetch its balls into this stage's
    // hand on top of the ones StartLevel fetches, and they would never be thrown.
    StopAllRoutines();
    throwRoutine_ = {};
    fetchRoutine_ = {};
    recharging = false;
    HideBall();
    mouseDown = false;
}

void Player::StartLevel() {
    ballNum = GSystem::Record().powerup ? 3 : 1;
    ShowBall();
    GetBall();
    SetVelocity(vStart);
}

void Player::ShowAnchors(int count) {
    for (int i = 0; i < kAnchors; ++i) {
        if (Transform* anchor = redBallTransfs[i].Get()) anchor->gameObject().SetActive(i < count);
        if (ParticleSystem* trail = aimingPSs[i].Get()) trail->gameObject().SetActive(i < count);
    }
}

void Player::HideBall() {
    ShowAnchors(0);
}

void Player::ShowBall() {
    ShowAnchors(ballNum);
}

// The trails fly like the ball would, so they draw its path ahead of the throw.
void Player::SetVelocity(const glm::vec3& v) {
    v0 = v;
    for (int i = 0; i < ballNum && i < kAnchors; ++i) {
        ParticleSystem* trail = aimingPSs[i].Get();
        if (!trail) continue;
        trail->velocityOverLifetime.linear = v;
        trail->gameObject().SetActive(false);
        trail->gameObject().SetActive(true);
    }
}

void Player::Update() {
    if (GameManager::Required().phase != GameManager::kThrowing) return;
    const bool held = Input::GetMouseButton();
    const glm::vec2 pointer = Input::mousePosition();
    if (mouseDown && held) {
        dx = pointer.x - x;
        dy = pointer.y - y;
        // Steps below the threshold keep the reference point, so slow drags add up.
        if (dx * dx + dy * dy < minChange) return;
        x = pointer.x;
        y = pointer.y;
        const auto w = static_cast<float>(Screen::width());
        SetVelocity(v0 + glm::vec3(dx * weightX / w, 0.0f, dy * weightY / w));
    } else if (mouseDown) {
        mouseDown = false;
        if (!recharging) ThrowBall();
    } else if (held && !GameManager::IsPointerOverUIObject()) {
        // A drag begun on a button (the pause button) or a modal card is not an aim.
        mouseDown = true;
        x = pointer.x;
        y = pointer.y;
    }
}

void Player::ThrowBall() {
    throwRoutine_ = StartRoutine(IThrowBall());
}

void Player::GetBallToPosition() {
    if (!fetchRoutine_.IsNull()) StopRoutine(fetchRoutine_);
    fetchRoutine_ = {};
    for (const Handle<Ball>& ball : balls) {
        if (ball) ball->transform().localPosition = glm::vec3(0.0f);
    }
    if (balls[0]) balls[0]->transform().localPosition = glm::vec3(0.0f);
}

Routine Player::IThrowBall() {
    GetBallToPosition();
    recharging = true;
    for (int i = 0; i < ballNum && i < kAnchors; ++i) {
        // A ball in flight stays under its anchor, so hiding the anchors hides it too.
        if (Ball* ball = balls[i].Get()) ball->Throw(v0);
        balls[i].Reset();
    }
    co_await Seconds(throwingCD);
    GetBall();
}

void Player::GetBall() {
    fetchRoutine_ = StartRoutine(IGetBall());
}

Routine Player::IGetBall() {
    for (int i = 0; i < ballNum && i < kAnchors; ++i) {
        SceneObject* object = ObjectPool::Required().GetObject("ball_red", nullptr);
        if (!object) continue;
        balls[i] = object->GetComponent<Ball>();
        object->transform().SetParent(redBallTransfs[i].Get(), true);
        object->transform().localPosition = ballOffset;
    }
    recharging = false;
    float elapsed = 0;
    while (elapsed < ballSlideTime) {
        for (const Handle<Ball>& ball : balls) {
            if (ball)
                ball->transform().localPosition = ballOffset * (1.0f - elapsed / ballSlideTime);
        }
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    for (const Handle<Ball>& ball : balls) {
        if (ball) ball->transform().localPosition = glm::vec3(0.0f);
    }
    fetchRoutine_ = {};
}

}  // namespace hb
