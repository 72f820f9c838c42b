/*
 * Blends the local position linearly, unclamped: a factor above 1 passes `to`.
 */
#include "framework/tween/tween_position.h"

#include "engine/transform.h"

namespace hb {

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) {
    transform().localPosition = from + (to - from) * factor;
}

}  // namespace hb
