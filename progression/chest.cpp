/*
 * Takes one chest from the tap to the open lid and back to closed. Open starts a routine that has
 * the room credit the prize, waits while the closed model shakes, then swaps in the open model,
 * fires the bursts and lets the room show the prize. LateUpdate does the actual posing, reading
 * the animator's state for the shake and openedTime_ for the lid, so the routine just sets those
 * two.
 */
#include "progression/chest.h"

#include <cmath>
#include <string>

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/effects/effect_manager_base.h"
#include "framework/effects/pool_particle.h"
#include "progression/chestroom_manager.h"

namespace hb {
namespace {

constexpr float kPi = 3.14159265f;
// The tapped chest shakes and swells while "Pick" plays, then the lid swings back this far
// over this long, overshooting a little.
constexpr float kShakeDegrees = 9.0f;
constexpr float kShakeCycles = 5.0f;
constexpr float kSwell = 0.14f;
constexpr float kLidOpenDegrees = -112.0f;
constexpr float kLidOpenTime = 0.35f;

// Runs from 0 at t = 0 to 1 at t = 1 with a peak near 1.10 at about t = 0.58, so the lid reaches
// roughly -123 degrees before settling at -112.
float EaseOutBack(float t) {
    const float c = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void Chest::Open() {
    const ChestroomManager& room = ChestroomManager::Required();
    // Refuses a tap with no key left, during the cooldown GetChestPrize set for the previous
    // chest, or on a chest already opened this visit.
    if (room.KeysLeft() <= 0 || room.openTime > 0 || room.IsUnlocked(index)) return;
    StartRoutine(IOpen());
}

Routine Chest::IOpen() {
    ChestroomManager& room = ChestroomManager::Required();
    // Crediting comes before the wait, so a Reset during the wait drops the animation but not the
    // prize.
    room.GetChestPrize(*this);
    opened = true;
    if (Animator* a = anim.Get()) a->Play("Pick");
    co_await Seconds(kOpenDelay);
    if (Animator* a = anim.Get()) a->gameObject().SetActive(false);
    ShowOpened(true);
    for (const Template* burst : {&openPS1, &openPS2, &openPS3}) PlayBurst(*burst);
    room.PlayChestAnim(*this);
}

void Chest::PlayBurst(const Template& burst) {
    if (!burst) return;
    PoolParticle* p = EffectManagerBase::Create(
        burst.name, transform().TransformPoint(openPSOffset), nullptr, &transform());
    if (!p) return;
    // It leans back with the chest, so the spray leaves through the lid, at the chest's size.
    p->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    p->transform().localScale = glm::vec3(1.0f);
}

void Chest::ShowMoney(int sum) {
    if (Text* t = moneyText.Get()) t->text = std::string(1, '+').append(std::to_string(sum));
    SceneObject* label = moneyObj.Get();
    if (!label) return;
    if (const Camera* camera = Camera::main()) {
        const glm::vec3 p =
            camera->WorldToScreenPoint(transform().TransformPoint({0.0f, moneyLabelRise, 0.0f}));
        label->transform().SetPosition({p.x, p.y, 0.0f});
    }
    label->SetActive(true);
}

void Chest::Reset() {
    // Stopped first, or a pending IOpen would later hide the closed model again. Showing that
    // model is left to the caller: ResetToDefaultState activates it before calling here.
    StopAllRoutines();
    if (SceneObject* label = moneyObj.Get()) label->SetActive(false);
    ShowOpened(false);
    if (Animator* a = anim.Get()) {
        a->Play("Idle");
        a->transform().localScale = glm::vec3(1.0f);
        a->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

void Chest::ShowOpened(bool show) {
    if (SceneObject* open = openedObj.Get()) open->SetActive(show);
    // A negative time keeps LateUpdate off the lid, which then stays shut.
    openedTime_ = show ? Time::time() : -1.0f;
    if (Transform* lid = lidTransf.Get()) lid->SetLocalEulerAngles(glm::vec3(0.0f));
}

void Chest::LateUpdate() {
    // The chest models are plain meshes, so the animator's state and time drive them here.
    if (Animator* a = anim.Get(); a && a->gameObject().activeSelf()) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        Transform& body = a->transform();
        if (info.IsName("Pick")) {
            const float t = std::min(info.normalizedTime, 1.0f);
            const float fade = 1.0f - t;
            // Five sine swings that fade to nothing: at t = 0.05 the sine is 1 and the fade 0.95,
            // giving 8.55 degrees.
            const float shake = kShakeDegrees * fade * std::sin(2.0f * kPi * kShakeCycles * t);
            body.SetLocalEulerAngles({0.0f, 0.0f, shake});
            const float swell = 1.0f + kSwell * std::sin(kPi * t);
            // The height loses what the width gains: at t = 0.5 the body is 1.14 wide and 0.86
            // high.
            body.localScale = {swell, 2.0f - swell, swell};
        }
    }
    if (openedTime_ >= 0) {
        const float t = std::min((Time::time() - openedTime_) / kLidOpenTime, 1.0f);
        if (Transform* lid = lidTransf.Get())
            lid->SetLocalEulerAngles({kLidOpenDegrees * EaseOutBack(t), 0.0f, 0.0f});
    }
}

}  // namespace hb
