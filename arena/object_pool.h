#pragma once

#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class SceneObject;
class Transform;

// Hands out short-lived objects (balls, splashes, bursts, explosions, signs) by name,
// copying a template only when no hidden copy of that name is free. It never shrinks.
class ObjectPool : public SingletonMono<ObjectPool> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "ObjectPool";
    static constexpr const char* kBuiltBy = "BuildGameplayScene";

    std::vector<Template> templates;
    // Every object the pool has created, handed out or free.
    std::vector<Handle<SceneObject>> pool;

    // A free or new object named `type` under `parent`; null (and a log line) when no
    // template has that name.
    SceneObject* GetObject(std::string_view type, Transform* parent);
    void ReleaseObject(SceneObject& object);
    void ReleaseObject(SceneObject& object, float seconds);
    // Takes everything back, at the start of each stage.
    void StartLevel();
};

}  // namespace hb
