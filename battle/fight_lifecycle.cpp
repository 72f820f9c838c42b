// The battle of one stage: its start, the side counts, the fight start, the falling
// sequence that decides it, and the celebration.
#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/match_view.h"
#include "battle/boss.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/sound/sound_manager.h"
#include "record/g_system.h"

namespace hb {
namespace {

Transform* FightersNode() {
    Map* map = LevelBuilder::Required().map.Get();
    return map ? map->fightersTransf.Get() : nullptr;
}

bool PlayerWearsSkin(int skin) {
    return GSystem::userData && GSystem::userData->itemIndices[3] == skin;
}

}  // namespace

// Rebuilds the battle from the map: the fighters are the direct children of its node that carry a
// Fighter, and without a map the list stays empty. The side lists start empty too; AssignPosition
// fills them as fighters get their slots.
void FightManager::StartLevel() {
    nextSlot = {0, 0};
    indexedFighters = {};
    fighters.clear();
    if (Transform* node = FightersNode()) {
        for (Transform* child : node->children()) {
            if (Fighter* f = child->gameObject().GetComponent<Fighter>()) fighters.emplace_back(f);
        }
    }
    totalCount = 0;
    for (const Handle<Fighter>& handle : fighters) {
        Fighter& f = *handle;
        f.color = f.boss ? ColorCode::kGreen : ColorCode::kGrey;
        // A boss of a normal stage is in no side list and never counted, so it is not
        // waited for either: the line-up starts once every other fighter is coloured.
        if (f.boss) continue;
        ++totalCount;
        // A cup carrier stands for three places in the line-up, so four plain fighters and one
        // carrier make 4 + 3 = 7. OnArrivedInLine ends the line-up only when `tauntingCount`
        // equals this total exactly.
        if (f.carryingCup) totalCount += 2;
    }
    // States only once the total is known: the emoji chance of a state is scaled by it.
    for (const Handle<Fighter>& handle : fighters) {
        handle->SetState(handle->boss ? Fighter::kTaunting : Fighter::kWandering);
    }
    tauntingCount = 0;
    SetRedCount(0);
    SetGreenCount(0);
    fightersFalling = false;
    fallenRed = fallenGreen = 0;
    lineUpStopped_ = false;
    // The waves are the boss stage's alone; the tournament after a boss must not inherit them.
    waves = currentWave = waveNeutralCount = 0;
}

// Returns null when the template is unset or has no Fighter. A grey fighter wanders and gets no
// slot; a coloured one runs to the slot AssignPosition gives it, which also enters it in its
// side's list. Neither `totalCount` nor the side counts change here.
Fighter* FightManager::AddFighter(ColorCode color, const glm::vec3& pos, bool hasCup) {
    const Template& templ = hasCup ? assets.fighterCupTemplate : assets.fighterTemplate;
    if (!templ) {
        Log::Error("FightManager.AddFighter: no fighter template set on the FightManager");
        return nullptr;
    }
    SceneObject& object = Instantiate(templ, FightersNode());
    object.transform().SetPosition(pos);
    Fighter* f = object.GetComponent<Fighter>();
    if (!f) {
        Log::Error("FightManager.AddFighter: template '" + templ.name + "' has no Fighter");
        return nullptr;
    }
    f->color = color;
    if (color == ColorCode::kGrey) {
        f->SetBodyMaterial(ColorCode::kGrey);
        f->SetState(Fighter::kWandering);
        fighters.emplace_back(f);
        return f;
    }
    f->SetState(Fighter::kRunningToLine);
    f->ChangeAppearance(color);
    // Green bodies are always painted, red ones only while the player wears skin 0.
    if (color == ColorCode::kGreen || PlayerWearsSkin(0)) f->SetBodyMaterial(color);
    fighters.emplace_back(f);
    AssignPosition(*f);
    return f;
}

// Past the line-up phase the count still changes, but the score board is no longer told.
void FightManager::SetRedCount(int value) {
    redCount_ = value;
    MatchView& gm = MatchView::Required();
    if (gm.phase <= MatchView::kLineUp) gm.UpdateScoreBoard(ColorCode::kRed, value);
}

void FightManager::SetGreenCount(int value) {
    greenCount_ = value;
    MatchView& gm = MatchView::Required();
    if (gm.phase <= MatchView::kLineUp) gm.UpdateScoreBoard(ColorCode::kGreen, value);
}

// A level outside the table is logged and leaves the previous ratio in force.
void FightManager::SetFriendshipLevel(int level) {
    if (level < 0 || level >= static_cast<int>(tuning.friendshipLevels.size())) {
        Log::Error("FightManager.SetFriendshipLevel: no friendship level " + std::to_string(level));
        return;
    }
    friendshipPowerup = tuning.friendshipLevels[static_cast<size_t>(level)];
}

void FightManager::StartFight(float delay) {
    StartRoutine(IStartFight(delay));
}

Routine FightManager::IStartFight(float delay) {
    co_await Seconds(delay);
    MatchView& gm = MatchView::Required();
    // The counts are read after the delay, so they are the ones standing when the fight would
    // begin. If a side is empty the level ends instead, and with both empty it is a win, as green
    // is tested first.
    if (GreenCount() != 0 && RedCount() != 0) {
        SoundManager::Play_SFX(SFX::Laovaonhau);
        gm.phase = MatchView::kFight;
        for (const Handle<Fighter>& handle : fighters) {
            Fighter* f = handle.Get();
            if (!f || f->dead) continue;
            // GetMove limits both the change of velocity and the turn against the old velocity.
            // From zero the turn limit does not apply, so a fighter can head straight for its
            // target.
            f->velocity = glm::vec3(0.0f);
            f->SetState(Fighter::kChasing);
            f->EngageOpposite();
        }
    } else {
        gm.EndLevel(GreenCount() == 0 ? MatchView::kWin : MatchView::kLoss, 0, 0);
    }
}

void FightManager::LetFightersFall() {
    if (GSystem::userData && GSystem::userData->stage == UserData::kBossStage) {
        StartRoutine(ILetFightersFallStage4());
    } else {
        StartRoutine(ILetFightersFall());
    }
}

// Picks the side of each fall from the ratio so far; the first is red, which also avoids dividing
// by zero. With `friendshipPowerup` 1.5, one red fallen lets two greens follow (ratios 0 and 1),
// then 2 / 1 exceeds 1.5 and red is next. A try that finds nobody leaves the tallies alone, so the
// same side is tried again after the wait.
Routine FightManager::ILetFightersFall() {
    fightersFalling = true;
    while (RedCount() != 0 && GreenCount() != 0) {
        ColorCode c = ColorCode::kRed;
        if (fallenRed != 0) {
            const float ratio = static_cast<float>(fallenGreen) / static_cast<float>(fallenRed);
            c = ratio > friendshipPowerup ? ColorCode::kRed : ColorCode::kGreen;
        }
        LetNextFighterFall(c);
        co_await Seconds(Random::Range(0.0f, 1.0f));
    }
}

// Fells the most battered fighter of `color`, looking only at those an opponent is fighting right
// now. Candidates come through the attackers' targets, so one that nobody is fighting cannot be
// chosen.
void FightManager::LetNextFighterFall(ColorCode color) {
    if (!IsSide(color)) return;
    Fighter* chosen = nullptr;
    int best = 0;
    for (const Handle<Fighter>& handle : indexedFighters[SideIndex(Opposite(color))]) {
        const Fighter* attacker = handle.Get();
        if (!attacker || attacker->dead || attacker->state != Fighter::kFighting) continue;
        Fighter* t = attacker->target.Get();
        if (!t || t->dead) continue;
        // Hits on a boss weigh a third as much: a boss with 7 hits weighs 7 and loses to a fighter
        // with 3, who weighs 9.
        const int weight = t->boss ? t->hit : 3 * t->hit;
        // Starting from zero, the strict comparison passes over targets not yet hit, and a tie
        // keeps the one found first.
        if (weight > best) {
            best = weight;
            chosen = t;
        }
    }
    if (!chosen) return;
    chosen->Die();
    if (color == ColorCode::kRed) {
        fallenRed += 1;
    } else {
        // A boss counts as three fallen fighters, whether it is known by its type or, like
        // everywhere else in the battle, by its flag.
        fallenGreen += chosen->boss || dynamic_cast<const Boss*>(chosen) ? 3 : 1;
    }
}

void FightManager::Celebrate() {
    for (const Handle<Fighter>& handle : fighters) {
        if (Fighter* f = handle.Get()) f->SetState(Fighter::kCelebrating);
    }
}

// HandleMovement does not move taunting fighters, so runners stop where they are and never reach
// OnArrivedInLine. `tauntingCount` is left as it was; StartLevel clears the flag for the next
// battle.
void FightManager::StopLineUp() {
    if (lineUpStopped_) return;
    lineUpStopped_ = true;
    for (const Handle<Fighter>& handle : fighters) {
        if (Fighter* f = handle.Get()) f->SetState(Fighter::kTaunting);
    }
}

glm::vec3 FightManager::GetRandomPosition(int side) const {
    return {side == 0 ? bounds.x0 : bounds.x1, bounds.y, Random::Range(bounds.z0, bounds.z1)};
}

void FightManager::NextWave() {
    // A normal stage has both numbers at zero, so this returns at once there.
    if (currentWave == waves) return;
    const int side = Random::Range(0, 2);
    AddFighter(ColorCode::kGrey, GetRandomPosition(side), true);
    AddFighter(ColorCode::kGrey, GetRandomPosition(1 - side), false);
    // WanderSpeed reads this, so each release also quickens the walkers already on the floor:
    // after two waves they move at 1.3 times `speed`.
    currentWave += 1;
    // Counted as in StartLevel: three for the cup carrier and one for the plain fighter.
    waveNeutralCount = 4;
}

}  // namespace hb
