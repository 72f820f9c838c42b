#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/ball.h"
#include "match/opponent.h"

namespace hb::test {
namespace {

Template GreenBall() {
    return Builder("ball_green", [](Transform* parent) -> SceneObject& {
        SceneObject& o = Scene::Current().CreateObject("ball", parent);
        Ball& b = o.AddComponent<Ball>();
        b.color = ColorCode::kGreen;
        b.tMultiplier = 1.0f;
        return o;
    });
}

// A row of grey fighters on the ground and an opponent at the far edge.
class OpponentTest : public BattleTest {
protected:
    void BeforeStart() override {
        BattleTest::BeforeStart();
        pool->templates.push_back(GreenBall());
        player->g = 9.8f;
        opponent->vy = 6;
        opponent->throwingAnimTime = 0.4f;
        opponent->ballPosition = {0, 1.5f, 0};
        opponent->transform().SetPosition({0, 0, 10});
        opponent->handTrans = &Make("hand", &opponent->transform()).transform();
        opponent->handTrans->localPosition = {0, 1.5f, 0};
        opponent->greenBallsTransf = &Make("greenBalls").transform();
        // A boss map of one boss, and normal maps that hold the same row as the first stage.
        builder->bossMapTemplate = Builder("bossMap", [](Transform* parent) -> SceneObject& {
            SceneObject& root = Scene::Current().CreateObject("bossMap", parent);
            Map& map = root.AddComponent<Map>();
            SceneObject& node = Scene::Current().CreateObject("Fighters", &root.transform());
            map.fightersTransf = &node.transform();
            TestFighter(&node.transform(), false).GetComponent<Fighter>()->boss = true;
            return root;
        });
        for (Template& t : builder->normalMapTemplates) t = builder->firstLevelMapTemplates[0];
        GSystem::userData->failedLevel = failedLevel_;
        GSystem::userData->failedStage = failedStage_;
        GSystem::SaveUserData();
    }
    void MapFighters(Transform& node) override {
        for (int i = 0; i < count_; ++i) {
            SceneObject& f = TestFighter(&node, i == cupAt_);
            f.transform().localPosition = {static_cast<float>(i) - 2.0f, 0, 0};
        }
    }
    // Flying green balls, newest last.
    std::vector<Ball*> Thrown() {
        std::vector<Ball*> balls;
        for (Transform* t : opponent->greenBallsTransf->children()) {
            if (t->gameObject().activeSelf()) balls.push_back(t->gameObject().GetComponent<Ball>());
        }
        return balls;
    }
    // Grey index whose position is nearest the opponent's aim point.
    int AimedAt() {
        int best = -1;
        float bestD = 1e9f;
        for (size_t i = 0; i < fight->fighters.size(); ++i) {
            glm::vec3 d = fight->fighters[i]->transform().position() - opponent->target;
            d.y = 0;
            if (glm::length(d) < bestD) bestD = glm::length(d), best = static_cast<int>(i);
        }
        return best;
    }

    void StandStill() {
        for (const Handle<Fighter>& f : fight->fighters) {
            f->SetState(Fighter::kIdle);
            f->SetDes(f->transform().position());  // no lead on a fighter that stays put
        }
    }
    // Lets the opponent throw `throws` times and returns the fighters aimed at, the opening
    // throw (spoiled on purpose) left out.
    std::vector<int> Targets(size_t throws) {
        StandStill();
        opponent->throwingCDLower = opponent->throwingCDUpper = 0.5f;
        opponent->accUpper = opponent->accLower = opponent->accLowest = 1.0f;
        opponent->AutoThrow();
        std::vector<int> targets;
        for (int i = 0; i < 60 * 6 && targets.size() < throws; ++i) {
            const size_t before = Thrown().size();
            Frames(1);
            if (Thrown().size() > before) targets.push_back(AimedAt());
        }
        if (!targets.empty()) targets.erase(targets.begin());
        return targets;
    }

    int count_ = 5;
    int cupAt_ = -1;
    int failedLevel_ = 0, failedStage_ = 0;
};

TEST_F(OpponentTest, FlightTimesReachTheFloorAndTheBoxTops) {
    StartStage();
    const float c = 6 / 9.8f;
    const float top = 1.5f + c * 3;
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(opponent->ballFlyingTimes[k], c + std::sqrt(2 * (top - k) / 9.8f), 1e-5f) << k;
    }
}

TEST_F(OpponentTest, AccuracyFollowsTheScore) {
    StartStage();
    opponent->accUpper = 0.8f;
    opponent->accLower = 0.5f;
    opponent->accLowest = 0.2f;
    struct Case {
        int red, green;
        float accuracy;
    };
    // (0, 2) is the boss stage's start: the boss counts for two, so the worst aim applies.
    for (const Case& c : {Case{3, 1, 0.8f}, Case{1, 3, 0.2f}, Case{2, 2, 0.2f}, Case{0, 0, 1.0f},
                          Case{0, 2, 0.2f}}) {
        EXPECT_FLOAT_EQ(opponent->AccuracyFor(c.red, c.green), c.accuracy)
            << c.red << "-" << c.green;
    }
}

TEST_F(OpponentTest, FirstThrowOfTheGameLeavesAfterTheOpeningAndMissesByTwo) {
    StartStage();
    StandStill();
    gm->phase = GameManager::kAimPrompt;
    Input::QueuePress({100, 100});
    Frames(1);  // the press that begins the throwing
    ASSERT_EQ(gm->phase, GameManager::kThrowing);
    Frames(static_cast<int>((0.5f + 0.4f) * 60) - 2);
    EXPECT_TRUE(Thrown().empty());
    Frames(3);
    ASSERT_EQ(Thrown().size(), 1u);
    // The first candidate is the last fighter; the throw lands two units beside it.
    glm::vec3 d = opponent->target - fight->fighters[count_ - 1]->transform().position();
    d.y = 0;
    EXPECT_NEAR(glm::length(d), 2.0f, 1e-3f);
}

TEST_F(OpponentTest, TargetsWalkTheListBackwards) {
    StartStage();
    EXPECT_EQ(Targets(3), (std::vector<int>{3, 2}));
}

TEST_F(OpponentTest, AGreyCupCarrierIsTakenFirstSearchingOnFromTheLastTarget) {
    cupAt_ = 2;
    StartStage();
    // Opening: the scan from 0 stops at the carrier; from there it walks on to the last grey
    // fighter before it in the ring (1), and from 1 finds the carrier again.
    EXPECT_EQ(Targets(3), (std::vector<int>{1, 2}));
}

TEST_F(OpponentTest, TheLandingHeightFollowsTheTargetsStandingHeight) {
    count_ = 2;
    StartStage();
    StandStill();
    opponent->throwingCDLower = opponent->throwingCDUpper = 0.5f;
    Fighter& target = *fight->fighters[1];
    target.transform().localPosition.y = 3.4f;  // on top of a three-box stack
    gm->phase = GameManager::kAimPrompt;        // no falling before the throwing phase
    opponent->AutoThrow();
    for (int i = 0; i < 60 && Thrown().empty(); ++i) Frames(1);
    ASSERT_EQ(Thrown().size(), 1u);
    EXPECT_EQ(opponent->ballFlyingTime, opponent->ballFlyingTimes[3]);
}

TEST_F(OpponentTest, AStageLostLastTimeIsReplayedAgainstASlowerArm) {
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        scene.reset();
        scene = std::make_unique<Scene>();
        failedLevel_ = lost ? 1 : 0;
        failedStage_ = lost ? 1 : 0;
        StartStage();
        StandStill();
        opponent->throwingCDLower = opponent->throwingCDUpper = 0.5f;
        opponent->AutoThrow();
        std::vector<int> releases;
        for (int i = 0; i < 60 * 4 && releases.size() < 3; ++i) {
            const size_t before = Thrown().size();
            Frames(1);
            if (Thrown().size() > before) releases.push_back(i);
        }
        ASSERT_EQ(releases.size(), 3u);
        EXPECT_NEAR((releases[2] - releases[1]) / 60.0f, lost ? 0.6f : 0.5f, 1.5f / 60);
    }
}

TEST_F(OpponentTest, AfterABossTheNextTournamentLeadsItsWalkersAtWalkingSpeed) {
    StartStage();
    // The level-2 boss played to its last wave, whose walkers had quickened by then.
    GSystem::userData->level = 2;
    GSystem::userData->stage = 4;
    gm->PrepareLevel(2, 4);
    gm->StartLevel(2, 4);
    gm->phase = GameManager::kThrowing;
    for (int w = 0; w < fight->waves; ++w) {
        std::vector<Fighter*> grey;
        for (const Handle<Fighter>& f : fight->fighters) {
            if (f && f->color == ColorCode::kGrey) grey.push_back(f.Get());
        }
        for (Fighter* f : grey) f->GetColored(ColorCode::kRed);
    }
    ASSERT_EQ(fight->currentWave, 5);
    EXPECT_FLOAT_EQ(fight->WanderSpeed(), 1.5f * 1.75f);

    // Level 3 stage 1, prepared and started as the chest room's exit does.
    GSystem::userData->level = 3;
    GSystem::userData->stage = 1;
    gm->PrepareLevel(3, 1);
    gm->StartLevel(3, 1);
    gm->phase = GameManager::kThrowing;
    EXPECT_EQ(fight->currentWave, 0);
    // Every fighter is about to walk along x; the first target is the last of the row.
    for (const Handle<Fighter>& f : fight->fighters) {
        f->SetState(Fighter::kIdle);
        f->SetDes(f->transform().position() + glm::vec3(5, 0, 0));
    }
    opponent->throwingCDLower = opponent->throwingCDUpper = 0.5f;
    opponent->accUpper = opponent->accLower = opponent->accLowest = 1.0f;
    opponent->ballFlyingTime = 1.0f;  // left by an earlier throw
    opponent->AutoThrow();
    for (int i = 0; i < 120 && Thrown().empty(); ++i) Frames(1);
    ASSERT_EQ(Thrown().size(), 1u);
    // One flight of 1 at the walking speed of 1.5, not a wave-quickened one.
    const glm::vec3 lead = opponent->target - fight->fighters[count_ - 1]->transform().position();
    EXPECT_NEAR(lead.x, 1.5f, 1e-3f);
    EXPECT_NEAR(lead.z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace hb::test
