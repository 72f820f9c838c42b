// The movement pass through the floor grid against the same pass comparing every pair: on
// seeded crowds of every moving state, each fighter must end each frame in the same place,
// at the same velocity, in the same state and after the same target, to the last bit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/random.h"

namespace hb::test {
namespace {

struct Snapshot {
    glm::vec3 position, velocity, des;
    Fighter::StateValue state;
    Fighter* target;
};

class CrowdGridTest : public BattleTest {
protected:
    // Wanderers, runners to both sides' lines, chasers and the dead, scattered over the
    // floor, with a row spaced a hair under the separation range so that near pairs straddle
    // the cells' edges, and a few fighters on top of each other.
    void MakeCrowd(int count) {
        Random::InitState(static_cast<uint32_t>(count));
        fight->totalCount = 1000000;  // no end of the line-up while the crowd runs
        std::vector<Fighter*> reds, greens;
        for (int i = 0; i < count; ++i) {
            glm::vec3 pos(Random::Range(-5.0f, 5.0f), 0, Random::Range(-6.0f, 6.0f));
            if (i % 7 == 0) pos = {-5.0f + 0.8999f * static_cast<float>(i % 12), 0, 1.0f};
            if (i % 97 == 0) pos = {2, 0, 2};
            switch (i % 6) {
                case 0:
                case 1:
                case 5:
                    Add(pos);
                    break;
                case 2:
                    Add(pos).GetColored(ColorCode{1 + i % 2});
                    break;
                case 3:
                    (i % 2 ? reds : greens)
                        .push_back(&Add(pos, i % 2 ? ColorCode::kRed : ColorCode::kGreen));
                    break;
                case 4: {
                    Fighter& f = Add(pos);
                    f.dead = true;
                    break;
                }
                default:
                    break;
            }
        }
        for (size_t i = 0; i < reds.size() && i < greens.size(); ++i) {
            reds[i]->target = greens[i];
            greens[i]->target = reds[(i + 1) % reds.size()];
            reds[i]->SetState(Fighter::kChasing);
            greens[i]->SetState(Fighter::kChasing);
        }
    }
    std::vector<Snapshot> Take() const {
        std::vector<Snapshot> all;
        for (const Handle<Fighter>& h : fight->fighters) {
            const Fighter& f = *h;
            all.push_back({f.transform().position(), f.velocity, f.des, f.state, f.target.Get()});
        }
        return all;
    }
    void Restore(const std::vector<Snapshot>& all) {
        for (size_t i = 0; i < all.size(); ++i) {
            Fighter& f = *fight->fighters[i];
            f.transform().SetPosition(all[i].position);
            f.velocity = all[i].velocity;
            f.des = all[i].des;
            f.state = all[i].state;
            f.target = all[i].target;
        }
    }
    // The crowd after `frames` passes of one kind, from the same start and random state.
    std::vector<std::vector<Snapshot>> Run(bool allPairs, int frames) {
        Random::InitState(99);
        fight->tauntingCount = 0;
        fight->allPairsSteering = allPairs;
        std::vector<std::vector<Snapshot>> out;
        for (int i = 0; i < frames; ++i) {
            fight->HandleMovement();
            out.push_back(Take());
        }
        return out;
    }
};

TEST_F(CrowdGridTest, TheGridPassMovesEveryFighterAsComparingEveryPairDoes) {
    struct Case {
        int count, frames;
    };
    StartStage();
    // Straight under the scene: comparing every pair of five thousand nested fighters
    // would take the sanitizer build minutes.
    builder->map = nullptr;
    for (const Case c : {Case{60, 30}, Case{600, 8}, Case{5000, 2}}) {
        SCOPED_TRACE(std::to_string(c.count) + " fighters");
        fight->fighters.clear();
        MakeCrowd(c.count);
        const std::vector<Snapshot> start = Take();
        const auto grid = Run(false, c.frames);
        Restore(start);
        const auto reference = Run(true, c.frames);
        int moved = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            for (size_t i = 0; i < start.size(); ++i) {
                const Snapshot& a = grid[static_cast<size_t>(frame)][i];
                const Snapshot& b = reference[static_cast<size_t>(frame)][i];
                ASSERT_TRUE(a.position == b.position && a.velocity == b.velocity &&
                            a.des == b.des && a.state == b.state && a.target == b.target)
                    << "fighter " << i << " frame " << frame;
                moved += a.position != start[i].position;
            }
        }
        EXPECT_GT(moved, c.count);  // the crowd did move
    }
}

}  // namespace
}  // namespace hb::test
