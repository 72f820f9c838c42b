/*
 * Checks the pools of particle effects in the gameplay scene: how many copies they start with,
 * where a burst is placed, and that it returns when it has played. The tests set off real game
 * events, colouring a cup carrier or opening a chest, and then look through the copies held by the
 * one EffectManagerBase. A copy counts as lent out while its object is active. Cup bursts stay
 * under the manager, while chest bursts are moved under the chest and must come back to the
 * manager afterwards.
 */
#include "scenes/gameplay/effect_pools.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/effects/effect_manager_base.h"
#include "framework/effects/pool_particle.h"
#include "match/game_manager.h"
#include "progression/chest.h"
#include "progression/chestroom_manager.h"
#include "scenes/shared/gameplay_tuning.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

class EffectPoolsTest : public ScenesFixture {
protected:
    // The copies of a pool that are out, playing.
    static std::vector<PoolParticle*> Out(const std::string& pool) {
        std::vector<PoolParticle*> out;
        for (const Handle<PoolParticle>& h : EffectManagerBase::Instance()->copies()) {
            // The handle is tested first because a copy may have been destroyed; inactive copies
            // are waiting in the pool and are left out.
            if (h && h->poolName == pool && h->gameObject().activeSelf()) out.push_back(h.Get());
        }
        return out;
    }
};

TEST_F(EffectPoolsTest, TheSceneDeclaresItsPoolsWithTheStartingCopiesOfTheTuning) {
    // The expected counts come from the settings file, so changing a number there needs no change
    // here.
    GameplayTuning tuning;
    std::string error;
    ASSERT_TRUE(
        LoadGameplayTuning(std::filesystem::path(HB_TEST_ASSETS) / "gameplay.json", tuning, error))
        << error;
    LoadAt(1, 2);  // on the start panel: nothing has played yet
    const EffectManagerBase* fx = EffectManagerBase::Instance();
    ASSERT_NE(fx, nullptr);
    const FightManager& fm = *FightManager::Instance();
    // The battle controller's templates are the pools' own, so its names reach them.
    const struct {
        std::string pool;
        int copies;
    } pools[] = {{fm.assets.fighterHitPS.name, tuning.effects.hitSparks},
                 {fm.assets.cupHitPS0.name, tuning.effects.cupBursts},
                 {fm.assets.cupHitPS1.name, tuning.effects.cupBursts},
                 {"OpenPS1", tuning.effects.chestBursts},
                 {"OpenPS2", tuning.effects.chestBursts},
                 {"OpenPS3", tuning.effects.chestBursts}};
    size_t all = 0;
    for (const auto& p : pools) {
        SCOPED_TRACE(p.pool);
        ASSERT_TRUE(fx->dicPool.contains(p.pool));
        EXPECT_GT(p.copies, 0);
        EXPECT_EQ(fx->dicPool.at(p.pool).size(), static_cast<size_t>(p.copies));
        all += static_cast<size_t>(p.copies);
    }
    // The sum over the six pools must equal the total, which catches a pool the list above does
    // not name.
    EXPECT_EQ(fx->copies().size(), all);
}

TEST_F(EffectPoolsTest, AColouredCupCarrierBurstsFromThePoolsAboveItselfAndTheBurstsComeBack) {
    LoadAt(1, 3);
    GameManager& gm = *GameManager::Instance();
    gm.StartLevel(1, 3);
    Frames(2);
    Fighter* carrier = nullptr;
    for (const Handle<Fighter>& f : FightManager::Instance()->fighters) {
        // Grey means not yet coloured. If several fighters match, the last one is taken.
        if (f && f->carryingCup && f->color == ColorCode::kGrey) carrier = f.Get();
    }
    ASSERT_NE(carrier, nullptr) << "the third stage has a cup carrier";
    // Taken before the colouring, two units above the carrier, so later movement cannot shift the
    // expected place.
    const glm::vec3 at = carrier->transform().position() + glm::vec3(0, 2, 0);
    carrier->GetColored(ColorCode::kRed);
    for (const char* pool : {"CupHitPS0", "CupHitPS1"}) {
        SCOPED_TRACE(pool);
        const std::vector<PoolParticle*> out = Out(pool);
        // No frame has run since GetColored, so the burst must be handed out within that call.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_LT(glm::distance(out[0]->transform().position(), at), 1e-4f);
        EXPECT_EQ(out[0]->transform().parent(), &EffectManagerBase::Instance()->transform());
    }
    // The particles are counted only after the systems have had frames in which to emit.
    Frames(2);
    EXPECT_GT(Out("CupHitPS0").at(0)->particle->particleCount(), 0);
    // 150 frames are 2.5 seconds at 60 frames a second, enough for both bursts to end and go back.
    Frames(150);
    EXPECT_TRUE(Out("CupHitPS0").empty());
    EXPECT_TRUE(Out("CupHitPS1").empty());
}

TEST_F(EffectPoolsTest, AnOpeningChestLendsItsThreeBurstsLeaningWithItAndGetsThemBack) {
    LoadAt(1, 4);
    GameManager& gm = *GameManager::Instance();
    gm.HideStartPanels();
    gm.EnterChestroom();
    Frames(60);  // the chests have appeared
    Chest& chest = *ChestroomManager::Instance()->chests[4];
    chest.Open();
    // Turns the delay into frames at 60 a second. The cast rounds down and the extra frame makes
    // up for it: a delay of 0.5 s would give 31.
    Frames(static_cast<int>(Chest::kOpenDelay * 60) + 1);
    for (const char* pool : {"OpenPS1", "OpenPS2", "OpenPS3"}) {
        SCOPED_TRACE(pool);
        const std::vector<PoolParticle*> out = Out(pool);
        ASSERT_EQ(out.size(), 1u);
        const Transform& burst = out[0]->transform();
        // Placed as a child of the chest would be: on its lid, turned and sized with it.
        EXPECT_EQ(burst.parent(), &chest.transform());
        EXPECT_LT(glm::distance(burst.localPosition, chest.openPSOffset), 1e-4f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(burst.rotation(), chest.transform().rotation())), 1.0f,
                    1e-5f);
        EXPECT_LT(glm::distance(burst.lossyScale(), chest.transform().lossyScale()), 1e-4f);
        EXPECT_TRUE(out[0]->particle->IsAlive());
    }
    Frames(180);
    for (const char* pool : {"OpenPS1", "OpenPS2", "OpenPS3"}) {
        SCOPED_TRACE(pool);
        EXPECT_TRUE(Out(pool).empty());
        // Returned copies are inactive and Out skips them, so all the copies are searched here.
        // One left under the chest would share the chest's fate.
        for (const Handle<PoolParticle>& h : EffectManagerBase::Instance()->copies()) {
            if (h->poolName != pool) continue;
            EXPECT_EQ(h->transform().parent(), &EffectManagerBase::Instance()->transform());
        }
    }
}

}  // namespace
}  // namespace hb::test
