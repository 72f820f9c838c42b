/*
 * Runs a bubble's short life as one routine: it grows for `animTime0` seconds, holds for
 * `animTime1`, then destroys its own object. It follows the fighter's screen position each frame
 * and ends early once that fighter is gone.
 */
#include "battle/emoji.h"

#include "battle/fighter.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {

void Emoji::Show() {
    if (gameObject().activeInHierarchy()) StartRoutine(IShow());
}

bool Emoji::Place() {
    Fighter* f = fighter.Get();
    if (!f) return false;
    const Camera* camera = Camera::main();
    glm::vec3 p = camera ? camera->WorldToScreenPoint(f->transform().position()) : glm::vec3(0);
    transform().SetPosition({p.x + offset.x, p.y + offset.y, 0.0f});
    return true;
}

Routine Emoji::IShow() {
    Place();
    float elapsed = 0;
    while (elapsed < animTime0) {
        if (!fighter) {
            gameObject().scene().Destroy(gameObject());
            co_return;
        }
        elapsed += Time::deltaTime();
        // The last step can overshoot: with `animTime0` 0.2, an elapsed 0.21 gives 1.05, which the
        // reset after the loop corrects. A zero `animTime0` skips the loop, so nothing divides by
        // it.
        const float t = elapsed / animTime0;
        // Depth keeps scale 1: a flat UI element needs none, and a zero would make its
        // matrix singular for anything placed under it.
        transform().localScale = {t, t, 1.0f};
        Place();
        co_await NextFrame();
    }
    transform().localScale = glm::vec3(1.0f);
    elapsed = 0;
    while (elapsed < animTime1 && fighter) {
        elapsed += Time::deltaTime();
        Place();
        co_await NextFrame();
    }
    gameObject().scene().Destroy(gameObject());
}

}  // namespace hb
