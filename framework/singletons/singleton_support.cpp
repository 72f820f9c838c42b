#include "framework/singletons/singleton_support.h"

#include <string>

#include "engine/log.h"

namespace hb::singleton_detail {
namespace {

// Short enough to fall due at the end of the very next frame whatever its step or time scale
// (the engine counts a delay as elapsed within its time epsilon), yet above zero so that the
// engine queues the destruction rather than running it now.
constexpr float kNextFrameEnd = 1e-9f;

// Inside a frame or a routine step the engine keeps destroyed memory until the frame's end, so
// destroying from a creation step is safe there.
bool EngineDefersRelease(Scene& scene) { return scene.Ticking() || scene.routines().InsideStep(); }

void SwitchOffUntilNextFrameEnd(Scene& scene, SceneObject& object) {
    object.SetActive(false);
    scene.Destroy(object, kNextFrameEnd);
}

}  // namespace

void DestroyFromCreation(SceneObject& object) {
    Scene& scene = object.scene();
    if (EngineDefersRelease(scene)) {
        scene.Destroy(object);
    } else {
        SwitchOffUntilNextFrameEnd(scene, object);
    }
}

void DestroyImmediateFromCreation(SceneObject& object) {
    Scene& scene = object.scene();
    if (EngineDefersRelease(scene)) {
        scene.DestroyImmediate(object);
    } else {
        SwitchOffUntilNextFrameEnd(scene, object);
    }
}

void LogMissing(std::string_view typeName) {
    Log::Info("Don't have " + std::string(typeName) + " on Scene");
}

void LogMoreThanOne(std::string_view typeName) {
    Log::Error("There is more than one " + std::string(typeName) + " in the scene.");
}

}  // namespace hb::singleton_detail
