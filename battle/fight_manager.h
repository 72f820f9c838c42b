#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "arena/color_code.h"
#include "arena/execution_order.h"
#include "battle/crowd_grid.h"
#include "battle/crowd_tuning.h"
#include "engine/handle.h"
#include "engine/render/material.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class AnimatorController;
class Fighter;
class Transform;

// The crowd of a stage: it steers every fighter each frame, lines the coloured ones up in
// their side's formation, counts the sides, starts the fight and decides who falls.
//
// Steering (fight_steering.cpp) blends a seek towards the destination, a separation from
// nearby fighters and a repulsion from nearby boxes, then limits the change of velocity and
// the turn rate. The battle (fight_lifecycle.cpp) is not fought to the last blow: blows only
// raise each fighter's `hit`, and once any fighter has taken enough of them, fighters fall
// one at a time on the side that keeps fallen green / fallen red near `friendshipPowerup`.
class FightManager : public SingletonMono<FightManager> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "FightManager";
    static constexpr const char* kBuiltBy = "BuildFightManager (part of BuildGameplayScene)";

    // Set by the scene's builder.
    CrowdTuning tuning;
    CrowdAssets assets;
    // Derived by Startup.
    ArenaBounds bounds;

    // The movement pass finds each fighter's neighbours through a grid of the floor; set,
    // it compares every pair instead, the reference the grid is measured and tested against.
    bool allPairsSteering = false;

    std::array<int, 2> nextSlot{0, 0};
    std::array<std::vector<Handle<Fighter>>, 2> indexedFighters;
    std::vector<Handle<Fighter>> fighters;
    int totalCount = 0;
    int tauntingCount = 0;
    float friendshipPowerup = 1;
    bool fightersFalling = false;
    int fallenRed = 0, fallenGreen = 0;
    // The boss stage's waves of neutral fighters; the stage itself comes with the boss.
    int waves = 0, currentWave = 0, waveNeutralCount = 0;

    void Startup();
    void HandleMovement();
    glm::vec3 GetMove(Fighter& f, const glm::vec3& des, float moveSpeed);
    // The two pushes GetMove blends with the seek: away from every living fighter within
    // dSep of p, and away from the centre of every box within dBox.
    glm::vec3 Separation(const Fighter& f, const glm::vec3& p);
    glm::vec3 BoxRepulsion(const glm::vec3& p) const;
    glm::vec3 GetMoveWander(Fighter& f);
    // How fast a grey fighter wanders the floor: the boss stage's walkers quicken with every
    // wave released; a normal stage has no waves. The opponent leads its targets by it.
    float WanderSpeed() const;
    glm::vec3 GetMoveLine(Fighter& f);
    glm::vec3 GetMoveEngage(Fighter& f);
    glm::vec3 GetRandomDes() const;
    void AssignPosition(Fighter& f);

    void StartLevel();
    // The boss stage: the map's boss alone on the green side, then waves of neutral
    // fighters; `level` (the tournament) sets how many waves come.
    void StartLevelStage4(int level);
    Fighter* AddFighter(ColorCode color, const glm::vec3& pos, bool hasCup);
    int RedCount() const { return redCount_; }
    void SetRedCount(int value);
    int GreenCount() const { return greenCount_; }
    void SetGreenCount(int value);
    void SetFriendshipLevel(int level);
    void StartFight(float delay);
    // Told by every fighter that falls: a movement pass under way stops trusting the dead
    // flags it read when it placed the crowd.
    void NoteFall() { ++falls_; }
    void LetFightersFall();
    void LetNextFighterFall(ColorCode color);
    void Celebrate();
    // Releases the boss stage's next wave: a cup carrier and a plain fighter at opposite
    // edges.
    void NextWave();
    // A point on the left (0) or right (1) edge of the arena.
    glm::vec3 GetRandomPosition(int side) const;
    // Sends a neutral fighter to the nearest open spot no other stepping-out fighter holds
    // (and not the one it already holds); false, leaving it be, when there is none.
    bool StepOut(Fighter& f);
    // The line-up's time-out: every fighter waits in line from now on, in place or not.
    // It acts once per battle, however often the match asks.
    void StopLineUp();

    int ExecutionOrder() const override { return hb::ExecutionOrder::FightManager; }

protected:
    void Start() override;
    void Update() override;

private:
    Routine IStartFight(float delay);
    Routine ILetFightersFall();
    // The boss stage's falling sequence: the first two falls are red, then as usual.
    Routine ILetFightersFallStage4();
    // Runs to the slot and, on arrival, waits in line; may end the line-up.
    void StepRunner(Fighter& f);
    // Chases the target and starts fighting it once in reach; without a target it stays.
    void StepChaser(Fighter& f);
    void OnArrivedInLine();
    // Counts the throwing phase's seconds since a neutral fighter last took a colour and
    // sends the neutral ones left into the open once they reach `nudgeAfterSeconds`.
    void WatchForUnreachedFighters();
    bool IsOpenSpot(const glm::vec3& spot) const;
    bool IsClearWay(const glm::vec3& from, const glm::vec3& spot) const;
    glm::vec3 GetMoveStepOut(Fighter& f);
    // Bins the whole crowd where it stands, for the neighbour queries of this pass.
    void PlaceCrowd();
    // Follows fighter i of the list to where its step took it.
    void FollowMoved(size_t i);
    // The separation term of f at p: a push away from every living fighter within dSep.
    glm::vec3 SeparationAllPairs(const Fighter& f, const glm::vec3& p);
    glm::vec3 SeparationFromGrid(const Fighter& f, const glm::vec3& p);

    // The box term inside a pass: the boxes' centres as placed, boxes out of reach on the
    // floor passed over before any distance is taken. The caller checks that the match's
    // list is as long as it was when placed.
    glm::vec3 BoxRepulsionNear(const glm::vec3& p) const;

    struct Neighbour {
        size_t index;  // in `fighters`
        glm::vec3 offset;
        float d;
    };
    // Fighter i of the list as the grid holds it: where it stood when last placed, read
    // once instead of through its handle and transform at every query, and its id (null if
    // it was gone), which tells it from the fighter asking without resolving the handle.
    struct CrowdMember {
        glm::vec3 position;
        ObjectId id;
        bool dead;
    };
    struct PlacedBox {
        glm::vec3 position;
        size_t index;  // in the match's box colliders
    };
    CrowdGrid crowdGrid_;
    std::vector<CrowdMember> crowd_;
    std::vector<PlacedBox> boxes_;
    size_t placedBoxColliders_ = 0;  // the length of the match's list when placed
    // Falls and destructions when the crowd was placed; while both stand, the ids and dead
    // flags placed are the ones the handles would read.
    uint64_t falls_ = 0, placedFalls_ = 0, placedDestroyed_ = 0;
    std::vector<Neighbour> neighbours_;
    bool crowdPlaced_ = false;  // the grid holds where the crowd stands now: inside a pass

    int redCount_ = 0, greenCount_ = 0;
    bool lineUpStopped_ = false;
    float unreachedSeconds_ = 0;
    int colouredSeen_ = -1;  // red + green when last looked; -1 outside the throwing phase
};

}  // namespace hb
