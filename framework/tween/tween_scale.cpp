/*
 * Blends the local scale per axis, unclamped, so overshooting factors carry through.
 */
#include "framework/tween/tween_scale.h"

#include "engine/transform.h"

namespace hb {

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) {
    transform().localScale = from + (to - from) * factor;
}

}  // namespace hb
