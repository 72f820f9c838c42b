#include "battle/boss.h"

#include "engine/random.h"
#include "engine/render/animator.h"

namespace hb {

void Boss::Start() {
    if (Animator* a = anim.Get()) a->Play("SwordAndShieldIdle");
}

void Boss::PlayRandomMove() {
    // The boss's blows make no sound of their own; the crowd's are loud enough.
    if (Animator* a = anim.Get()) a->Play(bossMoves[static_cast<size_t>(Random::Range(0, 3))]);
}

}  // namespace hb
