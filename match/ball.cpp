/*
 * Flies a thrown ball along a parabola and passes its colour to what it touches. Throw starts the
 * IThrow routine, which records the launch and then places the ball once a frame until it sinks
 * too far below the floor; Velocity works from the same launch record. Contacts arrive separately
 * through OnTriggerEnter, where ground and boxes release the ball and fighters do not.
 */
#include "match/ball.h"

#include <cmath>

#include "arena/level_builder.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/player.h"

namespace hb {
namespace {

void PlaySplat() {
    SoundManager::Play_SFX(Random::Value() < 0.5f ? SFX::bongvo1 : SFX::bongvo2);
}

}  // namespace

void Ball::Throw(const glm::vec3& v) {
    if (!gameObject().activeInHierarchy()) Log::Info(gameObject().name);
    StartRoutine(IThrow(v));
}

// The velocity is taken by value because the routine outlives the call that started it.
Routine Ball::IThrow(glm::vec3 v) {
    SoundManager::Play_SFX(Random::Value() < 0.5f ? SFX::nembong1 : SFX::nembong2);
    transf = &transform();
    const glm::vec3 p = transform().position();
    float h = p.y;
    const float t0 = Time::time();
    const float g = Player::Required().g;
    const float floor = LevelBuilder::Required().y;
    launchVelocity_ = v;
    launchTime_ = t0;
    inFlight_ = true;
    while (true) {
        if (h <= floor - kLostDepth) {
            Release();
            co_return;
        }
        const float t = (Time::time() - t0) * tMultiplier;
        // Height is p.y + v.y * t - g * t * t / 2, worked out from the launch point so that frame
        // length adds no drift. With v.y and g both 10, t = 1 gives a rise of 5.
        h = p.y + t * (2.0f * v.y - t * g) / 2.0f;
        transform().SetPosition({p.x + t * v.x, h, p.z + t * v.z});
        co_await EndOfFrame();
    }
}

glm::vec3 Ball::Velocity() const {
    if (!inFlight_) return glm::vec3(0.0f);
    const float g = Player::Required().g;
    const float t = (Time::time() - launchTime_) * tMultiplier;
    const glm::vec3 v = launchVelocity_;
    // The slope of the flight curve is per flight-time unit; tMultiplier turns it into a rate per
    // second.
    return tMultiplier * glm::vec3(v.x, v.y - t * g, v.z);
}

void Ball::OnTriggerEnter(Collider& other) {
    SceneObject& hit = other.gameObject();
    if (hit.CompareTag("Ground")) {
        const glm::vec3 at = transform().position();
        // The pool is put at floor height, whatever height the ball had at contact.
        GameManager::Required().CreateColorPool(color, {at.x, LevelBuilder::Required().y, at.z});
        PlaySplat();
        Release();
    } else if (hit.CompareTag("Box")) {
        // Runs before Release because HitBox still reads the ball's position and colour.
        HitBox(hit);
        PlaySplat();
        SoundManager::Play_SFX(SFX::bongtrungcoc);
        Release();
    } else if (hit.CompareTag("Fighter")) {
        // The ball flies on through, and may colour more fighters on its way.
        Fighter* f = hit.GetComponentInParent<Fighter>();
        if (f && f->color == ColorCode::kGrey) f->GetColored(color);
    }
}

// The stack takes the ball's colour, and so do the grey fighters standing on it.
void Ball::HitBox(SceneObject& box) {
    const FightManager& fm = FightManager::Required();
    const auto& children = box.transform().children();
    if (!children.empty()) {
        if (auto* look = children.front()->gameObject().GetComponent<MeshRenderer>()) {
            look->SetMaterial(color == ColorCode::kRed ? fm.assets.red : fm.assets.green);
        }
    }
    const glm::vec3 at = transform().position();
    const float h = LevelBuilder::Required().boxHeight;
    // Indexed: a cup carrier coloured here adds fighters to the list.
    for (size_t i = 0; i < fm.fighters.size(); ++i) {
        Fighter* f = fm.fighters[i].Get();
        if (!f || f->color != ColorCode::kGrey || !f->walkingOnBoxes) continue;
        const glm::vec3 q = f->transform().position();
        // The reach is twice as long in z as in x: a box height of 2 allows under 1 in x and under
        // 2 in z.
        if (std::abs(q.x - at.x) < h / 2.0f && std::abs(q.z - at.z) < h) {
            f->GetColored(color);
        }
    }
}

}  // namespace hb
