/*
 * Follow copies its target's position, and optionally its rotation, while the target exists, and
 * otherwise runs down a removal timer. KeepRotation reapplies a fixed rotation in LateUpdate.
 */
#include "framework/camera/follow.h"

#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {

void Follow::Destroy() {
    gameObject().scene().Destroy(gameObject());
}

void Follow::Update() {
    if (SceneObject* t = target.Get()) {
        transform().SetPosition(t->transform().position() + offset);
        if (FollowRotation) transform().SetRotation(t->transform().rotation());
        return;
    }
    // destroying_ keeps later updates from requesting the removal twice.
    if (isDestroy || destroying_) return;
    TimeDestroy -= Time::deltaTime();
    if (TimeDestroy <= 0) {
        destroying_ = true;
        Destroy();
    }
}

void KeepRotation::Awake() {
    beginRotation = transform().rotation();
}

void KeepRotation::LateUpdate() {
    transform().SetRotation(isUseConst ? constRotation : beginRotation);
}

}  // namespace hb
