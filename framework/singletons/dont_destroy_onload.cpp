/*
 * Marks its own object to survive scene loads once Start runs.
 */
#include "framework/singletons/dont_destroy_onload.h"

#include "engine/scene.h"

namespace hb {

void DontDestroyOnload::Start() {
    gameObject().scene().DontDestroyOnLoad(gameObject());
}

}  // namespace hb
