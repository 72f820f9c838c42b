// Taking a side: colouring a neutral fighter, and the emoji bubbles over the crowd.
#include <algorithm>
#include <string>

#include "arena/match_view.h"
#include "arena/object_pool.h"
#include "arena/plus1.h"
#include "battle/emoji.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/effects/effect_manager_base.h"
#include "framework/sound/sound_manager.h"
#include "record/g_system.h"

namespace hb {
namespace {

// A cup carrier releases this many extra fighters of its new colour.
constexpr int kCupReleases = 2;
constexpr float kCupBurstHeight = 2.0f;

// Signs are pooled by name, "plus1" for a plain fighter and "plus3" for a cup carrier, so the pool
// needs an entry for each n in use. Without a sign or a camera nothing is shown, and the counts
// are unaffected.
void ShowPlusSign(int n, const glm::vec3& at) {
    MatchView& gm = MatchView::Required();
    SceneObject* sign = ObjectPool::Required().GetObject("plus" + std::to_string(n),
                                                         gm.ViewRefs().plusSignsTransf.Get());
    if (!sign) return;
    Plus1* plus = sign->GetComponent<Plus1>();
    const Camera* camera = Camera::main();
    if (!plus || !camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(at);
    plus->MoveUp({screen.x, screen.y});
}

}  // namespace

// Meant for a neutral fighter: the former colour is not checked, so a second call would count the
// same fighter again.
void Fighter::GetColored(ColorCode newColor) {
    FightManager& fm = FightManager::Required();
    color = newColor;
    SetState(kRunningToLine);
    fm.AssignPosition(*this);
    if (color == ColorCode::kRed) {
        ChangeAppearance(ColorCode::kRed);
        // Red is painted only over skin 0, so other skins keep their own look, while green covers
        // whatever skin it wears.
        if (GSystem::userData && GSystem::userData->itemIndices[3] == 0)
            SetBodyMaterial(ColorCode::kRed);
    } else {
        ChangeAppearance(ColorCode::kGreen);
        SetBodyMaterial(ColorCode::kGreen);
    }

    int n = 1;
    const glm::vec3 p = transform().position();
    if (carryingCup) {
        SoundManager::Play_SFX(SFX::bongtrungcoc);
        if (SceneObject* cup = cupObj.Get()) cup->SetActive(false);
        for (int k = 0; k < kCupReleases; ++k) fm.AddFighter(color, p, false);
        // The carrier plus its releases, 1 + 2 = 3. This one number feeds the plus sign, the
        // side's count and the wave's neutral count, so they stay in step.
        n = 1 + kCupReleases;
        const glm::vec3 burst = p + glm::vec3(0.0f, kCupBurstHeight, 0.0f);
        if (fm.assets.cupHitPS0) EffectManagerBase::Create(fm.assets.cupHitPS0.name, burst);
        if (fm.assets.cupHitPS1) EffectManagerBase::Create(fm.assets.cupHitPS1.name, burst);
    }

    if (color == ColorCode::kRed) {
        ShowPlusSign(n, p);
        fm.SetRedCount(fm.RedCount() + n);
    } else {
        fm.SetGreenCount(fm.GreenCount() + n);
    }
    // Tests for equality while the sum can jump by 3, so totalCount has to include the fighters
    // that cups release. With a total of 10, going from 9 to 12 would never match.
    if (fm.RedCount() + fm.GreenCount() == fm.totalCount) MatchView::Required().StartPhase3();

    if (GSystem::userData && GSystem::userData->stage == UserData::kBossStage) {
        // The same holds here: the wave's count must land exactly on 0 for the next wave to come.
        fm.waveNeutralCount -= n;
        if (fm.waveNeutralCount == 0) fm.NextWave();
    }
}

// For example, a chance of 0.7 in a crowd of 20 gives each fighter 0.035. The floor of 1 avoids
// dividing by zero while the crowd is empty.
void Fighter::ShowEmojiAtChance(float chance) {
    // A crowd's state change then shows about `chance` emojis in all, whatever its size.
    const int crowd = std::max(FightManager::Required().totalCount, 1);
    if (Random::Value() < chance / static_cast<float>(crowd)) ShowRandomEmoji();
}

void Fighter::ShowRandomEmoji() {
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!assets || assets->emojis.empty()) return;
    const int i = Random::Range(0, static_cast<int>(assets->emojis.size()));
    SceneObject& bubble = Instantiate(assets->emojis[static_cast<size_t>(i)],
                                      MatchView::Required().ViewRefs().canvas.Get());
    if (Emoji* emoji = bubble.GetComponent<Emoji>()) {
        // Set before Show, so the bubble knows its fighter from the start.
        emoji->fighter = this;
        emoji->Show();
    }
}

}  // namespace hb
