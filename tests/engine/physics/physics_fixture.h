#pragma once

#include <functional>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene_object.h"

namespace hb::test {

// Writes "self>other" for each enter and "self<other" for each exit, then runs an optional
// reaction, which is how tests make callbacks change the world.
class ContactLog : public Component {
public:
    explicit ContactLog(Journal& journal) : journal_(journal) {}
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        journal_.Add(gameObject().name + ">" + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        journal_.Add(gameObject().name + "<" + other.gameObject().name);
    }

private:
    Journal& journal_;
};

class PhysicsTest : public EngineTest {
protected:
    SceneObject& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                         bool trigger = false) {
        SceneObject& o = Make(name);
        o.tag = name;
        o.transform().localPosition = position;
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<ContactLog>(j);
        return o;
    }
    // A thrown ball: a trigger sphere carried by a body, moved by the test between frames.
    SceneObject& MakeBall(const std::string& name, glm::vec3 position, float radius = 0.2f) {
        SceneObject& o = Make(name);
        o.transform().localPosition = position;
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = true;
        o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<ContactLog>(j);
        return o;
    }
    // One frame after placing the object where it will have been at the end of it.
    void MoveAndStep(SceneObject& o, glm::vec3 position) {
        o.transform().localPosition = position;
        Frames(1);
    }
};

}  // namespace hb::test
