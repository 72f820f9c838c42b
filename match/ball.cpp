#include "match/ball.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/level_builder.h"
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

Routine Ball::IThrow(glm::vec3 v) {
    SoundManager::Play_SFX(Random::Value() < 0.5f ? SFX::nembong1 : SFX::nembong2);
    transf = &transform();
    const glm::vec3 p = transform().position();
    float h = p.y;
    const float t0 = Time::time();
    const float g = Player::Instance()->g;
    const float floor = LevelBuilder::Instance()->y;
    while (true) {
        if (h <= floor - kLostDepth) {
            Release();
            co_return;
        }
        const float t = (Time::time() - t0) * tMultiplier;
        h = p.y + t * (2.0f * v.y - t * g) / 2.0f;
        transform().SetPosition({p.x + t * v.x, h, p.z + t * v.z});
        co_await EndOfFrame();
    }
}

void Ball::OnTriggerEnter(Collider& other) {
    SceneObject& hit = other.gameObject();
    if (hit.CompareTag("Ground")) {
        const glm::vec3 at = transform().position();
        GameManager::Instance()->CreateColorPool(color, {at.x, LevelBuilder::Instance()->y, at.z});
        PlaySplat();
        Release();
    } else if (hit.CompareTag("Box")) {
        HitBox(hit);
        PlaySplat();
        SoundManager::Play_SFX(SFX::bongtrungcoc);
        Release();
    }
}

// The stack takes the ball's colour.
void Ball::HitBox(SceneObject& box) {
    const auto& children = box.transform().children();
    if (children.empty()) return;
    if (auto* look = children.front()->gameObject().GetComponent<MeshRenderer>()) {
        look->material().color = GameManager::SideColor(color);
    }
}

}  // namespace hb
