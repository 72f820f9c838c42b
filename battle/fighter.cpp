// The fighter's state setter and its own per-frame motion: standing on the ground or a box
// top, and falling when it is on neither.
#include "battle/fighter.h"

#include <cmath>

#include "arena/level_builder.h"
#include "arena/match_view.h"
#include "battle/global_assets.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

constexpr std::string_view kTaunts[] = {"Taunt1", "Taunt2", "Taunt3"};
constexpr std::string_view kCelebrations[] = {"Celebrate1", "Celebrate2", "Celebrate3"};

// Emoji chances on entering a state, for a crowd of one; ShowEmojiAtChance divides them by
// the crowd size.
constexpr float kWanderEmojiChance = 1.0f;
constexpr float kTauntEmojiChance = 0.7f;
constexpr float kChaseEmojiChance = 0.2f;
constexpr float kCelebrateEmojiChance = 1.0f;

}  // namespace

void Fighter::PlayState(std::string_view stateName) {
    if (Animator* a = anim.Get()) a->Play(stateName);
}

void Fighter::SetState(StateValue value) {
    if (dead || !anim) return;
    state = value;
    switch (value) {
        case kIdle:
            PlayState("Walk");
            break;
        case kWandering:
            PlayState("Walk");
            ShowEmojiAtChance(kWanderEmojiChance);
            break;
        case kRunningToLine:
            PlayState("Run");
            break;
        case kTaunting:
            transform().SetEulerAngles({0.0f, FacingYaw(color), 0.0f});
            PlayState(kTaunts[Random::Range(0, 3)]);
            ShowEmojiAtChance(kTauntEmojiChance);
            break;
        case kChasing:
            if (!fightingCor.IsNull()) StopRoutine(fightingCor);
            fightingCor = {};
            PlayState("Run");
            ShowEmojiAtChance(kChaseEmojiChance);
            break;
        case kFighting:
            // One fight routine per fighter, even if something sets 5 twice.
            if (!fightingCor.IsNull()) StopRoutine(fightingCor);
            fightingCor = StartRoutine(IFight());
            break;
        case kCelebrating:
            if (!fightingCor.IsNull()) StopRoutine(fightingCor);
            fightingCor = {};
            PlayState(kCelebrations[Random::Range(0, 3)]);
            ShowEmojiAtChance(kCelebrateEmojiChance);
            break;
    }
}

void Fighter::SetDes(const glm::vec3& value) {
    des = {value.x, transform().position().y, value.z};
}

bool Fighter::onGround() const {
    const Collider* ground = MatchView::Required().groundCollider.Get();
    if (!ground) return false;
    const Transform* feet = feetTrans.Get();
    return ground->bounds().Contains(feet ? feet->position() : transform().position());
}

bool Fighter::onBox() {
    const Transform* feet = feetTrans.Get();
    const glm::vec3 p = feet ? feet->position() : transform().position();
    for (const Handle<Collider>& handle : MatchView::Required().boxColliders) {
        const Collider* box = handle.Get();
        if (!box) continue;
        const Bounds bounds = box->bounds();
        if (bounds.Contains(p)) {
            // The top of the box volume: a stack's pivot is its middle, not one box below
            // its top, so the volume says where to stand whatever the stack's height.
            boxY = bounds.max().y;
            return true;
        }
    }
    return false;
}

void Fighter::Update() {
    const MatchView::Phase phase = MatchView::Required().phase;
    if (phase < MatchView::kThrowing || phase > MatchView::kFight) return;
    Transform& t = transform();
    glm::vec3 p = t.position();
    if (onGround()) {
        vy = 0;
        t.SetPosition({p.x, LevelBuilder::Required().y, p.z});
    } else if (onBox()) {
        vy = 0;
        t.SetPosition({p.x, boxY, p.z});
    } else {
        // vy is a per-frame displacement: the step is vy itself.
        vy -= g * Time::deltaTime();
        t.SetPosition(p + glm::vec3(0.0f, vy, 0.0f));
        if (glm::dot(des, des) >= 1e-10f) SetDes(des);
    }
}

void Fighter::Move(const glm::vec3& move) {
    Transform& t = transform();
    t.Translate(move);
    t.SetEulerAngles({0.0f, 90.0f - glm::degrees(std::atan2(move.z, move.x)), 0.0f});
}

void Fighter::SetBodyMaterial(ColorCode code) {
    SkinnedMeshRenderer* body = meshRenderer.Get();
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!body || !assets) return;
    // One slot colours every part of the rig, so a side colour covers a many-coloured skin.
    body->materials.assign(1, assets->SideMaterial(code));
}

}  // namespace hb
