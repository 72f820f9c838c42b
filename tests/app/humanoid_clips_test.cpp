// Every animation state the game plays on a figure has a clip in the renderer's table; a
// missing one would silently pose as "Idle".
#include <gtest/gtest.h>

#include "app/render/humanoid_poses.h"
#include "battle/boss.h"
#include "engine/render/animator_controller.h"
#include "scenes/shared/fighter_body.h"

namespace hb::test {
namespace {

TEST(HumanoidClips, EveryStateTheFiguresPlayIsPosed) {
    for (const auto& controller : {FighterController(), FighterCupController()}) {
        for (const AnimatorState& state : controller->states())
            EXPECT_TRUE(gfx::HasHumanoidClip(state.name))
                << controller->name() << " " << state.name;
    }
    for (std::string_view move : Boss().bossMoves) EXPECT_TRUE(gfx::HasHumanoidClip(move)) << move;
    for (const char* played : {"SwordAndShieldIdle", "Throw"})
        EXPECT_TRUE(gfx::HasHumanoidClip(played)) << played;
    EXPECT_FALSE(gfx::HasHumanoidClip("Moonwalk"));
}

}  // namespace
}  // namespace hb::test
