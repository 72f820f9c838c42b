/*
 * Turns a landing of colour into its consequences in the arena. A splash goes through
 * CreateColorPool, which colours grey fighters and bombs in reach. A bomb that gets its own colour
 * a second time calls back into CreateExplosion, which shakes the view and colours grey fighters
 * around the blast. The effects are drawn from the object pool and return to it by a timer. The
 * two hide routines at the end lower the map's boxes and bombs and then switch them off.
 */
#include <glm/gtx/norm.hpp>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/camera/camera_shake_control.h"
#include "framework/sound/sound_manager.h"
#include "match/bomb.h"
#include "match/game_manager.h"

namespace hb {

namespace {
// How hard a bomb blast shakes the view, in units of the shake's own strength.
constexpr float kBlastShake = 0.8f;
}  // namespace
namespace {

constexpr float kPoolLifetime = 5.0f;  // seconds splashes, bursts and blasts stay

// Drops the height, so standing higher or lower never takes a target out of reach: (0, 3, 0) and
// (3, 0, 4) are 5 apart.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Takes a pooled effect, places it and hands it back to the pool after its lifetime.
SceneObject* PlaceEffect(const std::string& name, Transform* parent, const glm::vec3& at) {
    ObjectPool& pool = ObjectPool::Required();
    SceneObject* effect = pool.GetObject(name, parent);
    // Callers that go on to scale the effect have to test for this null; the ones that drop the
    // result need not.
    if (!effect) return nullptr;
    effect->transform().SetPosition(at);
    pool.ReleaseObject(*effect, kPoolLifetime);
    return effect;
}

}  // namespace

Color GameManager::SideColor(ColorCode color) {
    switch (color) {
        case ColorCode::kRed:
            return Color::FromBytes(236, 64, 72);
        case ColorCode::kGreen:
            return Color::FromBytes(64, 196, 96);
        case ColorCode::kGrey:
            break;
    }
    // Grey leaves the switch to end up here, as would a value outside the enumeration, so there is
    // a result on every path.
    return Color::FromBytes(150, 152, 160);
}

void GameManager::CreateColorPool(ColorCode color, const glm::vec3& p) {
    const std::string digit = std::to_string(Code(color));
    PlaceEffect("blood_" + digit, refs.colorTrans.Get(), p + glm::vec3(0, 2, 0));
    if (SceneObject* splash = PlaceEffect("color_pool_" + digit, refs.colorTrans.Get(), p)) {
        // CreateExplosion takes objects of the same pool name and stretches them, so both write
        // the whole scale and neither relies on what the last use left behind.
        splash->transform().localScale = glm::vec3(color == ColorCode::kRed ? 1.5f : 1.0f);
    }
    // The player's splashes reach half as far again as the opponent's.
    const float r = tuning.ballRange * (color == ColorCode::kRed ? 1.5f : 1.0f);
    // Grey fighters on the ground in reach; box patrollers only take colour from box hits.
    // Indexed: a cup carrier coloured here adds fighters to the list.
    const std::vector<Handle<Fighter>>& crowd = FightManager::Required().fighters;
    // The size is read again on each turn, so fighters added midway are tested in this same pass.
    for (size_t i = 0; i < crowd.size(); ++i) {
        Fighter* f = crowd[i].Get();
        if (f && f->color == ColorCode::kGrey && !f->walkingOnBoxes &&
            HorizontalDistance(f->transform().position(), p) < r) {
            f->GetColored(color);
        }
    }
    // Bomb::GetColored may destroy its own object but leaves this list alone; nothing reached from
    // it may add to or erase from the list while the loop runs.
    for (const Handle<Bomb>& handle : bombs) {
        Bomb* bomb = handle.Get();
        if (bomb && HorizontalDistance(bomb->transform().position(), p) < r)
            bomb->GetColored(color);
    }
}

// Unlike a splash, a blast also colours grey fighters that patrol boxes, and it does not pass its
// colour on to other bombs.
void GameManager::CreateExplosion(ColorCode color, const glm::vec3& p) {
    const std::string digit = std::to_string(Code(color));
    PlaceEffect("explosion_" + digit, refs.colorTrans.Get(), p + glm::vec3(0, 2, 0));
    if (CameraShakeControl* shake = CameraShakeControl::Instance()) shake->Shake(kBlastShake);
    const std::vector<Handle<Fighter>>& crowd = FightManager::Required().fighters;
    for (size_t i = 0; i < crowd.size(); ++i) {
        Fighter* f = crowd[i].Get();
        if (f && f->color == ColorCode::kGrey &&
            HorizontalDistance(f->transform().position(), p) < tuning.bombRange)
            f->GetColored(color);
    }
    if (SceneObject* splash = PlaceEffect("color_pool_" + digit, refs.colorTrans.Get(), p)) {
        // Stretches the splash to match the blast's reach: a ballRange of 2 and a bombRange of 5
        // give 2.5 across, with the height left at 1. ballRange must not be zero.
        const float s = tuning.bombRange / tuning.ballRange;
        splash->transform().localScale = {s, 1.0f, s};
    }
}

// The first colour only paints the bomb; the same colour again sets it off, and a different one
// repaints it. Hits of red, green, green therefore end in a green blast.
void Bomb::GetColored(ColorCode newColor) {
    if (exploded_) return;
    if (newColor == color) {
        // Set before the blast, so that a further call reaching this bomb while it is on its way
        // out returns at once.
        exploded_ = true;
        GameManager::Required().CreateExplosion(newColor, transform().position());
        SoundManager::Play_SFX(SFX::thungvo);
        SoundManager::Play_SFX(SFX::nuoc_no);
        gameObject().scene().Destroy(gameObject());
        return;
    }
    color = newColor;
    // A colour that belongs to no side is stored, but the body and sparks keep their look.
    if (!IsSide(color)) return;
    if (MeshRenderer* body = ms.Get()) body->material().color = GameManager::SideColor(color);
    const Color sparks =
        color == ColorCode::kGreen ? Color::FromBytes(66, 255, 66) : Color::FromBytes(255, 66, 66);
    if (ParticleSystem* ps = idlePS0.Get()) ps->main.startColor = sparks;
    if (ParticleSystem* ps = idlePS1.Get()) ps->main.startColor = sparks;
}

namespace {

// Sinks a map container out of sight at the boxes' speed, then hides it.
Routine SinkContainer(Handle<Transform> container, float depth, float speed) {
    if (!container) co_return;
    const glm::vec3 q = container->position();
    float d = 0;
    // The handle is tested again after each wait, because the container can be destroyed between
    // two frames.
    while (container) {
        // Tested before moving, so the last step may pass the depth by a part of one frame's
        // travel. With a depth of 4 and steps of 0.5, eight moves are made and the ninth turn
        // hides the container.
        if (d >= depth) {
            container->gameObject().SetActive(false);
            co_return;
        }
        d += speed * Time::deltaTime();
        container->SetPosition(q - glm::vec3(0, d, 0));
        co_await EndOfFrame();
    }
}

}  // namespace

Routine GameManager::IHideBoxes() {
    Map* map = LevelBuilder::Required().map.Get();
    if (!map) co_return;
    // Four box heights is one more than the tallest stack a map file may hold.
    co_await SinkContainer(map->boxesTransf, 4.0f * LevelBuilder::Required().boxHeight,
                           tuning.boxSpeed);
}

Routine GameManager::IHideBombs() {
    Map* map = LevelBuilder::Required().map.Get();
    if (!map) co_return;
    co_await SinkContainer(map->bombsTransf, 2.0f * LevelBuilder::Required().boxHeight,
                           tuning.boxSpeed);
}

}  // namespace hb
