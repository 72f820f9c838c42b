/*
 * Runs the green side's throws as one coroutine. StartLevel copies the map's tuning, puts a ball
 * in the hand and stops the running loop, so AutoThrow has to come after it. Each pass picks a
 * fighter, plays the swing, aims, launches and takes the next ball, until the match moves past the
 * throwing phase. The picked fighter and planned throw time are kept in members, where
 * TargetFighter and NextThrowTime read them.
 */
#include "match/opponent.h"

#include <cmath>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/animator.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "match/ball.h"
#include "match/game_manager.h"
#include "match/player.h"
#include "record/g_system.h"

namespace hb {

void Opponent::Start() {
    ComputeFlyingTimes();
}

// Adds the rise to the fall from the apex to height k. With g 10, vy 10 and the ball 1 above the
// floor, the rise takes 1 and the apex is 6 up, so k = 0 gives 1 + sqrt(1.2), about 2.1. The max
// keeps the root real when the apex is lower than k.
void Opponent::ComputeFlyingTimes() {
    const float g = Player::Required().g;
    const float floor = LevelBuilder::Required().y;
    const float c = vy / g;  // time to the top of the arc
    const float top = ballPosition.y + c * vy / 2.0f - floor;
    for (int k = 0; k < 4; ++k) {
        ballFlyingTimes[k] =
            c + std::sqrt(std::max(0.0f, 2.0f * (top - static_cast<float>(k)) / g));
    }
}

void Opponent::TakeBall() {
    SceneObject* object = ObjectPool::Required().GetObject("ball_green", nullptr);
    ball = object ? object->GetComponent<Ball>() : nullptr;
    if (!object) return;
    object->transform().SetParent(handTrans.Get(), true);
    object->transform().localPosition = glm::vec3(0.0f);
}

void Opponent::StartLevel(const Map& map) {
    throwingCDLower = map.opponentCDLowerBound;
    throwingCDUpper = map.opponentCDUpperBound;
    accUpper = map.accuracyUpper;
    accLower = map.accuracyLower;
    accLowest = map.accuracyLowest;
    TakeBall();
    if (Animator* model = anim.Get()) model->transform().localPosition = glm::vec3(0.0f);
    StopAllRoutines();
    candidate_.Reset();
    nextThrowTime_ = -1;
}

const Fighter* Opponent::TargetFighter() const {
    return candidate_.Get();
}

void Opponent::AutoThrow() {
    StartRoutine(IAutoThrow());
}

float Opponent::AccuracyFor(int red, int green) const {
    if (red > green) return accUpper;
    if (red + green == 0) return 1.0f;  // nothing to compare yet: no throw is spoiled for it
    const float b = static_cast<float>(red - green) / static_cast<float>(red + green);
    if (b < 0) return accLowest;
    return std::min(accLower, accLowest + (accUpper - accLowest) * b);
}

Routine Opponent::IAutoThrow() {
    const double now = Time::timeAsDouble();
    if (GSystem::Record().level == 1 && GSystem::Record().stage == 1) {
        firstThrow_ = true;
        nextThrowTime_ = now + 0.5 + throwingAnimTime;
        co_await Seconds(0.5);
    } else {
        const float wait = Random::Range(throwingCDLower, throwingCDUpper);
        nextThrowTime_ = now + wait + throwingAnimTime;
        co_await Seconds(wait);
    }
    FightManager& battle = FightManager::Required();
    int scanStart = 0;
    Handle<Fighter>& candidate = candidate_;
    candidate.Reset();
    // Fallback target for when the scan below finds no grey fighter.
    if (!battle.fighters.empty()) candidate = battle.fighters.front();
    while (true) {
        if (GameManager::Required().phase > GameManager::kThrowing) {
            nextThrowTime_ = -1;
            co_return;
        }
        const int n = static_cast<int>(battle.fighters.size());
        // Walks the ring once, starting after the last pick and leaving that one out. A grey cup
        // carrier ends the search; otherwise the last grey one wins. With four grey fighters and
        // scanStart 1 the order is 2, 3, 0, so 0 is picked, and the next pass picks 3.
        if (n >= 2) {
            int candidateIndex = scanStart;
            for (int i = 1; i < n; ++i) {
                const int k = (scanStart + i) % n;
                Fighter* f = battle.fighters[k].Get();
                if (!f || f->color != ColorCode::kGrey) continue;
                candidate = *f;
                candidateIndex = k;
                if (f->carryingCup) break;
            }
            scanStart = candidateIndex;
        }
        if (!ball || !candidate) {
            Log::Info("no ball");
            // Without this wait the loop would spin inside a single frame.
            co_await NextFrame();
            continue;
        }
        if (Animator* model = anim.Get()) {
            model->transform().localRotation = glm::quat(1, 0, 0, 0);
            model->Play("Throw");
        }
        nextThrowTime_ = Time::timeAsDouble() + throwingAnimTime;
        co_await Seconds(throwingAnimTime);
        if (!candidate) continue;  // the fighter left with its map while the arm swung

        const int red = battle.RedCount();
        // The boss stage counts two extra greens: 4 red against 3 green becomes 4 against 5, which
        // gives accLowest instead of accUpper.
        const int green =
            battle.GreenCount() + (GSystem::Record().stage == UserData::kBossStage ? 2 : 0);
        accuracy = AccuracyFor(red, green);
        target = candidate->transform().position();
        glm::vec3 toDes = candidate->Des() - target;
        toDes.y = 0;
        const float distance = glm::length(toDes);
        // A fighter already at its destination has no direction, and dividing by its zero distance
        // would give NaN.
        const glm::vec3 d = distance > 0.00001f ? toDes / distance : glm::vec3(0.0f);
        target += d * ballFlyingTime * battle.WanderSpeed() / ball->tMultiplier;
        if (Random::Value() > accuracy || firstThrow_) {
            const float angle = Random::Range(0.0f, 2.0f * 3.14159265f);
            target +=
                glm::vec3(kSpoilDistance * std::cos(angle), 0.0f, kSpoilDistance * std::sin(angle));
        }
        firstThrow_ = false;
        // The height rounds to a number of boxes, the index into the flight times: 1.8 gives 2,
        // and 3.7 is held at 3.
        const int j = std::clamp(
            static_cast<int>(std::nearbyint(candidate->transform().localPosition.y)), 0, 3);
        ballFlyingTime = ballFlyingTimes[j];
        const glm::vec3 s = ball->transform().position();
        ball->transform().SetParent(greenBallsTransf.Get(), true);
        ball->Throw({(target.x - s.x) / ballFlyingTime, vy, (target.z - s.z) / ballFlyingTime});
        TakeBall();
        const UserData& record = GSystem::Record();
        float pause = Random::Range(throwingCDLower, throwingCDUpper) / record.elo;
        // A stage lost last time is replayed against a slower arm.
        if (record.level == record.failedLevel && record.stage == record.failedStage) pause *= 1.2f;
        // The swing counts as part of the pause. With a pause of 3 and a swing of 1 the loop
        // sleeps 2; with a pause of 0.5 it swings at once and the ball leaves after 1.
        nextThrowTime_ = Time::timeAsDouble() + std::max(pause, throwingAnimTime);
        if (pause > throwingAnimTime) co_await Seconds(pause - throwingAnimTime);
    }
}

}  // namespace hb
