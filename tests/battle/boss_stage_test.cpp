// The boss stage: its waves, its line-up, its falling sequence and the boss itself.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/boss.h"

namespace hb::test {
namespace {

// A boss built like the test fighters, standing on nothing at `height`.
SceneObject& TestBoss(Transform* parent, float height) {
    SceneObject& root = Scene::Current().CreateObject("boss", parent);
    root.tag = "Fighter";
    Boss& b = root.AddComponent<Boss>();
    b.boss = true;
    b.transf = &root.transform();
    b.feetTrans = &Scene::Current().CreateObject("feet", &root.transform()).transform();
    SceneObject& body = FighterBody(&root.transform(), 0);
    b.outfit.defaultSkin = body.GetComponent<DefaultSkin>();
    b.meshRenderer = body.GetComponent<SkinnedMeshRenderer>();
    b.anim = body.GetComponent<Animator>();
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>(*TestFighterController());
        c->AddState("SwordAndShieldIdle", 1.5f);
        return c;
    }();
    b.anim->runtimeAnimatorController = controller;
    root.transform().localPosition = {0, height, 4};
    return root;
}

class BossStageTest : public BattleTest {
protected:
    static constexpr float kBossHeight = 0.7f;

    void BeforeStart() override {
        BattleTest::BeforeStart();
        builder->bossMapTemplate = Builder("bossMap", [](Transform* parent) -> SceneObject& {
            SceneObject& root = Scene::Current().CreateObject("bossMap", parent);
            Map& map = root.AddComponent<Map>();
            SceneObject& node = Scene::Current().CreateObject("Fighters", &root.transform());
            map.fightersTransf = &node.transform();
            TestBoss(&node.transform(), kBossHeight);
            return root;
        });
    }
    void StartBossStage(int level) {
        Build(level, 4);
        gm->StartLevel(level, 4);
        gm->phase = GameManager::kThrowing;
    }
    Fighter& TheBoss() { return *fight->fighters.front(); }
    // The wave's grey fighters, cup carrier first.
    std::vector<Fighter*> Neutrals() {
        std::vector<Fighter*> out;
        for (const Handle<Fighter>& f : fight->fighters) {
            if (f && f->color == ColorCode::kGrey) out.push_back(f.Get());
        }
        if (out.size() == 2 && out[1]->carryingCup) std::swap(out[0], out[1]);
        return out;
    }
};

TEST_F(BossStageTest, WavesAndTotalGrowWithTheLevel) {
    struct Case {
        int level, waves, total;
    };
    for (const Case c : {Case{1, 4, 17}, Case{3, 6, 25}, Case{4, 7, 29}, Case{9, 7, 29}}) {
        SCOPED_TRACE(c.level);
        scene.reset();
        GSystem::userData.reset();
        scene = std::make_unique<Scene>();
        StartBossStage(c.level);
        EXPECT_EQ(fight->waves, c.waves);
        EXPECT_EQ(fight->totalCount, c.total);
        // The boss is green, in line and counted; the first wave is out at once.
        EXPECT_TRUE(dynamic_cast<Boss*>(&TheBoss()));
        EXPECT_EQ(TheBoss().color, ColorCode::kGreen);
        EXPECT_EQ(TheBoss().linePosition, 0);
        EXPECT_EQ(fight->GreenCount(), 1);
        EXPECT_EQ(fight->tauntingCount, 1);
        EXPECT_EQ(fight->currentWave, 1);
        EXPECT_EQ(fight->waveNeutralCount, 4);
        ASSERT_EQ(Neutrals().size(), 2u);
        EXPECT_NE(Neutrals()[0]->carryingCup, Neutrals()[1]->carryingCup);
    }
}

TEST_F(BossStageTest, TheNextWaveWaitsForThePlainFighter) {
    StartBossStage(1);
    std::vector<Fighter*> wave = Neutrals();
    wave[0]->GetColored(ColorCode::kRed);  // the cup carrier: three units
    EXPECT_EQ(fight->waveNeutralCount, 1);
    EXPECT_EQ(fight->currentWave, 1);
    EXPECT_EQ(Neutrals().size(), 1u);
    wave[1]->GetColored(ColorCode::kGreen);
    EXPECT_EQ(fight->currentWave, 2);
    EXPECT_EQ(fight->waveNeutralCount, 4);
    EXPECT_EQ(Neutrals().size(), 2u);
    // A green fighter lines up behind the boss, never in its slot.
    EXPECT_EQ(wave[1]->linePosition, 1);
}

TEST_F(BossStageTest, TheLastWaveStartsTheLineUpAndReleasesNothing) {
    StartBossStage(1);
    for (int w = 1; w <= fight->waves; ++w) {
        ASSERT_EQ(gm->phase, GameManager::kThrowing) << "wave " << w;
        for (Fighter* f : Neutrals()) f->GetColored(ColorCode{w % 2 + 1});
    }
    EXPECT_EQ(gm->phase, GameManager::kLineUp);
    EXPECT_EQ(fight->RedCount() + fight->GreenCount(), 17);
    EXPECT_EQ(fight->currentWave, 4);
    EXPECT_TRUE(Neutrals().empty());
}

TEST_F(BossStageTest, FirstTwoFallsAreRedAndTheBossWeighsThree) {
    StartBossStage(1);
    gm->phase = GameManager::kFight;
    Fighter& boss = TheBoss();
    std::vector<Fighter*> reds;
    for (int i = 0; i < 4; ++i) reds.push_back(&Add({-2.0f + i, 0, -2}, ColorCode::kRed));
    Fighter& green = Add({3, 0, 2}, ColorCode::kGreen);
    // Every red fights the boss, the boss and a green fighter fight the reds.
    for (Fighter* r : reds) {
        r->state = Fighter::kFighting;
        r->target = &boss;
        r->hit = 5;
    }
    boss.state = green.state = Fighter::kFighting;
    boss.target = reds[0];
    green.target = reds[1];
    boss.hit = 40;
    // A friendship that would make the second fall green in any other stage.
    fight->friendshipPowerup = 0.01f;
    fight->LetFightersFall();
    for (int i = 0; i < 240 && fight->fallenRed + fight->fallenGreen < 2; ++i) Frames(1);
    EXPECT_EQ(fight->fallenRed, 2);
    EXPECT_EQ(fight->fallenGreen, 0);
    // Then the ratio rules again: the boss, the most beaten green, falls for three.
    for (int i = 0; i < 240 && fight->fallenGreen == 0; ++i) Frames(1);
    EXPECT_TRUE(boss.dead);
    EXPECT_EQ(fight->fallenGreen, 3);
}

TEST_F(BossStageTest, TheBossKeepsItsHeight) {
    StartBossStage(1);
    Fighter& boss = TheBoss();
    Fighter& plain = Add({2, kBossHeight, 0}, ColorCode::kGrey);
    Frames(30);
    EXPECT_FLOAT_EQ(boss.transform().position().y, kBossHeight);
    // Walking away from its spot does not bring it down either.
    boss.transform().SetPosition({-3, kBossHeight, 1});
    Frames(30);
    EXPECT_FLOAT_EQ(boss.transform().position().y, kBossHeight);
    // Any other fighter on nothing falls.
    EXPECT_LT(plain.transform().position().y, kBossHeight - 0.1f);
}

TEST_F(BossStageTest, TheBossPlaysItsOwnMoves) {
    Build(1, 4);
    Frames(1);
    Fighter& boss = *builder->map->fightersTransf->GetChild(0).gameObject().GetComponent<Fighter>();
    EXPECT_TRUE(boss.anim->IsName("SwordAndShieldIdle"));
    for (int i = 0; i < 20; ++i) {
        boss.PlayRandomMove();
        const std::string_view name = boss.anim->GetCurrentAnimatorStateInfo(0).name;
        EXPECT_TRUE(name == "SwordAndShieldSlash" || name == "SwordAndShieldSlash2" ||
                    name == "Punch")
            << name;
    }
}

}  // namespace
}  // namespace hb::test
