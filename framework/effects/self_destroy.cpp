/*
 * Both components remove their object through its scene, either at once or through a delayed
 * Invoke. A delay of 0 or less skips Invoke, so the destroy is requested within the call itself.
 */
#include "framework/effects/self_destroy.h"

#include "engine/scene.h"
#include "engine/scene_object.h"

namespace hb {

void SelfDestroy::Start() {
    if (lifeTime > 0) {
        selfDestroy(lifeTime);
    } else {
        destroy();
    }
}

void SelfDestroy::selfDestroy(float seconds) {
    Invoke([this] { destroy(); }, seconds);
}

void SelfDestroy::destroy() {
    gameObject().scene().Destroy(gameObject());
}

void TimerDestroy::DestroyIn(float lifeTime) {
    if (lifeTime > 0) {
        Invoke([this] { destroy(); }, lifeTime);
    } else {
        destroy();
    }
}

void TimerDestroy::destroy() {
    gameObject().scene().Destroy(gameObject());
}

}  // namespace hb
