/*
 * Supplies the one animator controller that fighters share and assembles a body that uses it: a
 * scene object with an animator, a skinned mesh and its own coloured material.
 */
#include "scenes/gameplay/fighter_body.h"

#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb {

std::shared_ptr<const AnimatorController> FighterController() {
    // Built on the first call and kept for the rest of the run, so every body shares one const
    // controller, and a length changed here changes the pace of all of them.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("fighter");
        c->AddState("Idle", 2.0f);
        c->AddState("Walk", 1.0f);
        c->AddState("Run", 0.6f);
        for (const char* taunt : {"Taunt1", "Taunt2", "Taunt3"}) c->AddState(taunt, 2.0f);
        for (const char* cheer : {"Celebrate1", "Celebrate2", "Celebrate3"}) {
            c->AddState(cheer, 1.4f);
        }
        c->AddState("SweepFall", 1.2f, false);
        c->AddState("MmaKick", 0.9f, false);
        c->AddState("MmaKick2", 1.0f, false);
        c->AddState("Punch", 0.7f, false);
        c->AddState("SwordAndShieldSlash", 0.9f, false);
        c->AddState("SwordAndShieldSlash2", 1.0f, false);
        c->AddState("SwordAndShieldIdle", 1.5f);
        c->AddState("Throw", 0.8f, false);
        c->SetDefaultState("Idle");
        return c;
    }();
    return controller;
}

SceneObject& BuildFighterBody(Transform* parent, const Color& color) {
    SceneObject& body = Scene::Current().CreateObject("Body", parent);
    body.AddComponent<Animator>(FighterController());
    auto& renderer = body.AddComponent<SkinnedMeshRenderer>();
    Material skin;
    skin.name = "fighter";
    skin.color = color;
    // Fills the first material slot, which the renderer must already have, since front() on an
    // empty list is undefined. The material is made anew in each call, so two bodies can differ in
    // colour.
    renderer.materials.front() = skin;
    return body;
}

}  // namespace hb
