/*
 * Moves a pooled sign in a straight line by its offset, a step per frame, then hides it for reuse.
 */
#include "arena/plus1.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {

void Plus1::MoveUp(glm::vec2 start) {
    transf = &transform();
    if (gameObject().activeInHierarchy()) StartRoutine(IMoveUp(start));
}

Routine Plus1::IMoveUp(glm::vec2 start) {
    float elapsed = 0;
    // A time of zero skips the loop, so the division below never sees it.
    while (elapsed < time) {
        const float f = elapsed / time;
        transf->SetPosition({start.x + offset.x * f, start.y + offset.y * f, 0.0f});
        elapsed += Time::deltaTime();
        co_await EndOfFrame();
    }
    Release();
}

}  // namespace hb
