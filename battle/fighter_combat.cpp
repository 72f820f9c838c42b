// Engaging, the fight routine that counts blows, the blow sounds and death.
#include <algorithm>

#include "arena/match_view.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "engine/random.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/effects/effect_manager_base.h"
#include "framework/sound/sound_manager.h"
#include "record/g_system.h"

namespace hb {
namespace {

// Where the spark of a landed blow shows on the target: at the chest of our figure, a
// little in front of it.
constexpr glm::vec3 kHitSparkOffset{0.0f, 0.78f, 0.3f};
// The current move has all but finished when its normalised time passes this.
constexpr float kBlowLandsAt = 0.95f;
constexpr float kMaxFirstBlowDelay = 0.7f;

bool InFightPhases() {
    const MatchView::Phase phase = MatchView::Required().phase;
    return phase >= MatchView::kThrowing && phase <= MatchView::kFight;
}

// The slot of the opposing list a fighter in line slot p engages when that side has `a`
// members: the same slot while there is one, else the surplus is spread alternately over
// the last two.
int OppositeIndex(int p, int a) {
    if (p < a) return p;
    if ((p - a) % 2 == 1) return a <= 0 ? 0 : a - 1;
    return a < 2 ? 0 : a - 2;
}

}  // namespace

void Fighter::EngageOpposite() {
    target.Reset();
    if (!IsSide(color)) return;
    const FightManager& fm = FightManager::Required();
    const int a = color == ColorCode::kRed ? fm.GreenCount() : fm.RedCount();
    const auto& list = fm.indexedFighters[SideIndex(Opposite(color))];
    // An empty side has no one to engage, and a fighter outside the line-up (a boss of a
    // normal stage has no slot) engages from the first slot.
    if (list.empty()) return;
    const int i = OppositeIndex(std::max(linePosition, 0), a);
    target = list[static_cast<size_t>(std::min(i, static_cast<int>(list.size()) - 1))];
}

void Fighter::EngageNearest() {
    SetState(kChasing);
    target.Reset();
    const glm::vec3 p = transform().position();
    float best = 0;
    for (const Handle<Fighter>& handle : FightManager::Required().fighters) {
        Fighter* o = handle.Get();
        if (!o || o->color == color || o->dead) continue;
        const float dist = glm::distance(p, o->transform().position());
        if (!target || dist < best) {
            target = o;
            best = dist;
        }
    }
}

Routine Fighter::IFight() {
    co_await Seconds(Random::Range(0.0f, kMaxFirstBlowDelay) / attackSpeed);
    PlayRandomMove();
    const FightManager& fm = FightManager::Required();
    for (;;) {
        Fighter* t = target.Get();
        if (!t || t->dead) {
            if (fm.RedCount() != 0 && fm.GreenCount() != 0 && InFightPhases()) EngageNearest();
            co_return;
        }
        const float reach = boss ? 2.0f * fm.tuning.attackRange : fm.tuning.attackRange;
        if (glm::distance(transform().position(), t->transform().position()) > reach ||
            t->color == color) {
            EngageNearest();
            co_return;
        }
        const Animator* a = anim.Get();
        if (a && a->GetCurrentAnimatorStateInfo(0).normalizedTime > kBlowLandsAt) LandBlow(*t);
        co_await EndOfFrame();
    }
}

void Fighter::LandBlow(Fighter& on) {
    FightManager& fm = FightManager::Required();
    on.hit += 1;
    if (on.hit > on.BlowsToFall() - 1 && !fm.fightersFalling) {
        fm.LetFightersFall();
        // The sequence's first fall happens at once and may be this very fighter.
        if (dead) return;
    }
    if (fm.assets.fighterHitPS) {
        EffectManagerBase::Create(fm.assets.fighterHitPS.name,
                                  on.transform().TransformPoint(kHitSparkOffset), nullptr,
                                  &on.transform());
    }
    PlayRandomMove();
}

void Fighter::PlayRandomMove() {
    if (outfit.hasWeapon) {
        PlayState(movesWeapon[static_cast<size_t>(Random::Range(0, 2))]);
        Sound_Weapon();
    } else {
        PlayState(moves[static_cast<size_t>(Random::Range(0, 3))]);
        Sound_Punch();
    }
}

void Fighter::Sound_Punch() {
    if (Time::realtimeSinceStartup() - timeplayPunch <= kBlowSoundInterval) return;
    SoundManager::Play_kick_punch();
    timeplayPunch = Time::realtimeSinceStartup();
}

void Fighter::Sound_Weapon() {
    if (Time::realtimeSinceStartup() - timeplayPunch <= kBlowSoundInterval) return;
    SoundManager::Play_weapon();
    timeplayPunch = Time::realtimeSinceStartup();
}

void Fighter::Die() {
    if (dead) return;
    StopAllRoutines();
    fightingCor = {};
    dead = true;
    PlayState("SweepFall");
    SoundManager::Play_Voice_hurt();

    FightManager& fm = FightManager::Required();
    fm.NoteFall();
    if (color == ColorCode::kGreen) {
        fm.SetGreenCount(fm.GreenCount() - 1);
    } else if (color == ColorCode::kRed) {
        fm.SetRedCount(fm.RedCount() - 1);
    }
    MatchView& gm = MatchView::Required();
    // Only a side's member can empty it, and a battle ends once.
    if (IsSide(color) && gm.phase < MatchView::kResult) {
        if (fm.RedCount() == 0) {
            gm.EndLevel(MatchView::kLoss, 0.5f, 1.3f);
        } else if (fm.GreenCount() == 0) {
            gm.EndLevel(MatchView::kWin, 0.5f, 1.3f);
        }
    }

    // Grey-out. Our body draws every part from its first material slot once it has one, so
    // a single grey slot greys any skin, the two-slot skin 3 included.
    SetBodyMaterial(ColorCode::kGrey);
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!assets) return;
    std::vector<MeshRenderer*> parts;
    for (const Handle<SceneObject>& item : outfit.itemObjs) {
        if (!item) continue;
        parts.clear();
        item->GetComponentsInChildren(parts, true);
        for (MeshRenderer* part : parts) part->materials.assign(1, assets->greyMaterial);
    }
}

}  // namespace hb
