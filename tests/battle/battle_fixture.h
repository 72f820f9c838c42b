/*
 * Assembles from code alone the scene a crowd battle runs in: fighters, bodies, items, emoji and
 * plus signs are put together by hand and wrapped in Templates that the managers build on demand.
 * BattleTest fills those templates and the crowd tuning in BeforeStart; StartStage then builds the
 * first map, which calls back into the derived test's MapFighters. Add puts further fighters
 * straight into the fight's list without going through GetColored. The objects belong to the
 * current Scene, so raw pointers to them last no longer than that scene.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arena/plus1.h"
#include "battle/default_skin.h"
#include "battle/emoji.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "match/match_fixture.h"

namespace hb::test {

// Every state a fighter plays; the moves last half a second, so a fighter in reach lands
// about two blows a second.
inline std::shared_ptr<const AnimatorController> TestFighterController() {
    // Built on first use and then shared as const by the test bodies; a test that needs one more
    // state copies the controller and adds to the copy.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("test_fighter");
        c->AddState("Idle", 1.0f);
        c->AddState("Walk", 1.0f);
        c->AddState("Run", 0.6f);
        for (const char* s :
             {"Taunt1", "Taunt2", "Taunt3", "Celebrate1", "Celebrate2", "Celebrate3"}) {
            c->AddState(s, 1.5f);
        }
        c->AddState("SweepFall", 1.0f, false);
        for (const char* s :
             {"MmaKick", "MmaKick2", "Punch", "SwordAndShieldSlash", "SwordAndShieldSlash2"}) {
            c->AddState(s, 0.5f, false);
        }
        c->SetDefaultState("Idle");
        return c;
    }();
    return controller;
}

// A body of template t: grey, one material slot, anchors for the three items; template 1
// has two slots of its own colour so a test can tell a new body from a recoloured one.
inline SceneObject& FighterBody(Transform* parent, int t) {
    SceneObject& body = Scene::Current().CreateObject("Body" + std::to_string(t), parent);
    body.AddComponent<Animator>(TestFighterController());
    auto& renderer = body.AddComponent<SkinnedMeshRenderer>();
    renderer.materials.front().name = "body" + std::to_string(t);
    // Any t above 0 gets the second slot, template 2 included. The copy is taken after the naming,
    // so both slots carry the same name, for example "body1" twice.
    if (t > 0) renderer.materials.push_back(renderer.materials.front());
    DefaultSkin& skin = body.AddComponent<DefaultSkin>();
    skin.meshRenderer = &renderer;
    for (int k = 0; k < 3; ++k) {
        skin.itemTransfs[k] = &Scene::Current()
                                   .CreateObject("anchor" + std::to_string(k), &body.transform())
                                   .transform();
    }
    return body;
}

// Wires by hand the links a Fighter needs to its feet, body, renderer and animator. The fighter
// comes out without a colour or state set and is not in the fight's list; the map's start or Add
// sees to that.
inline SceneObject& TestFighter(Transform* parent, bool cup) {
    SceneObject& root = Scene::Current().CreateObject(cup ? "cupFighter" : "fighter", parent);
    root.tag = "Fighter";
    Fighter& f = root.AddComponent<Fighter>();
    f.transf = &root.transform();
    f.carryingCup = cup;
    auto& volume = root.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    // Half the height as the centre puts the trigger's bottom at the root's y and its top 1.1
    // above, so the root's position is where the fighter stands.
    volume.center = {0, 0.55f, 0};
    volume.size = {0.6f, 1.1f, 0.6f};
    f.feetTrans = &Scene::Current().CreateObject("feet", &root.transform()).transform();
    SceneObject& body = FighterBody(&root.transform(), 0);
    f.outfit.defaultSkin = body.GetComponent<DefaultSkin>();
    f.meshRenderer = body.GetComponent<SkinnedMeshRenderer>();
    f.anim = body.GetComponent<Animator>();
    if (cup) f.cupObj = &Scene::Current().CreateObject("cup", &root.transform());
    return root;
}

// The function runs each time the template is built, possibly long after this call, so whatever it
// captures by reference or pointer must still be alive then.
inline Template Builder(std::string name, std::function<SceneObject&(Transform*)> build) {
    Template t;
    t.name = std::move(name);
    t.build = std::move(build);
    return t;
}

// An item of a slot: an object with a mesh renderer, named after its slot and index.
inline Template TestItem(const std::string& name) {
    // The name is captured by value because callers pass temporaries such as "weapon" +
    // std::to_string(i), which are gone by the time the template is built.
    return Builder(name, [name](Transform* parent) -> SceneObject& {
        SceneObject& o = Scene::Current().CreateObject(name, parent);
        o.AddComponent<MeshRenderer>();
        return o;
    });
}

// The gameplay managers of the match fixture plus the crowd's: the battle controller with
// its tuning, the asset holder, a ground and the pool's plus signs. The first stage's map
// holds whatever MapFighters puts in its fighters node.
class BattleTest : public MatchTest {
protected:
    // A derived fixture that overrides this calls it first and then adds its own templates, as the
    // boss stage's does.
    void BeforeStart() override {
        builder->y = 0;
        builder->boxHeight = 1;
        for (const Handle<SceneObject>& terrain : themes->terrainObjs) {
            SceneObject& ground = terrain->transform().GetChild(0).gameObject();
            ground.tag = "Ground";
            // A box one unit high, centred half a unit down, has its top at y 0, the height at
            // which the tests place fighters on the ground.
            ground.transform().localPosition = {0, -0.5f, 0};
            ground.AddComponent<BoxCollider>().size = {80, 1, 80};
        }
        // Capturing this makes MapFighters dispatch to the derived test when the map is built, so
        // the fields that override reads must be set before Build.
        builder->firstLevelMapTemplates[0] =
            Builder("crowd", [this](Transform* parent) -> SceneObject& {
                SceneObject& root = Scene::Current().CreateObject("crowd", parent);
                Map& map = root.AddComponent<Map>();
                SceneObject& node = Scene::Current().CreateObject("Fighters", &root.transform());
                map.fightersTransf = &node.transform();
                MapFighters(node.transform());
                return root;
            });

        assets = &Make("GlobalAssets").AddComponent<GlobalAssets>();
        assets->redMaterial.name = "red";
        assets->greenMaterial.name = "green";
        assets->greyMaterial.name = "grey";
        assets->charactersMaterial.name = "characters";
        for (int t = 0; t < 3; ++t) {
            assets->skinTemplates.push_back(
                Builder("body" + std::to_string(t),
                        [t](Transform* p) -> SceneObject& { return FighterBody(p, t); }));
        }
        // Meshes and items carry their list index in their name, so a test can tell from a name
        // which entry was picked.
        for (int i = 0; i < 23; ++i)
            assets->skinMeshes.push_back(Mesh::Custom("skin" + std::to_string(i)));
        for (int i = 0; i < 15; ++i)
            assets->weaponTemplates.push_back(TestItem("weapon" + std::to_string(i)));
        for (int i = 0; i < 16; ++i)
            assets->shieldTemplates.push_back(TestItem("shield" + std::to_string(i)));
        for (int i = 0; i < 19; ++i)
            assets->hatTemplates.push_back(TestItem("hat" + std::to_string(i)));
        assets->emojis.push_back(Builder("emoji", [](Transform* p) -> SceneObject& {
            RectTransform& rect = RectTransform::Create("emoji", p);
            Emoji& e = rect.gameObject().AddComponent<Emoji>();
            e.animTime0 = 0.2f;
            e.animTime1 = 0.5f;
            return rect.gameObject();
        }));

        // Tests work their distances out from these values: pairs standing 0.6 apart are within
        // attackRange 1, and a row spaced 0.8999 lies just under dSep. Changing one can leave a
        // test checking nothing.
        fight->tuning.center = {0, 0, 0};
        fight->tuning.lengthX = 10;
        fight->tuning.lengthZ = 12;
        fight->tuning.lineInterval = 1;
        fight->tuning.fDir = 1;
        fight->tuning.fSep = 0.35f;
        fight->tuning.fBox = 1.5f;
        fight->tuning.dSep = 0.9f;
        fight->tuning.dBox = 1.3f;
        fight->tuning.aMax = 0.6f;
        fight->tuning.fSteer = 540;
        fight->tuning.speed = 1.5f;
        fight->tuning.speedRunning = 4;
        fight->tuning.attackRange = 1;
        // Indexed from zero, so level 2 reads 2.0 and the last valid level is 3.
        fight->tuning.friendshipLevels = {0.5f, 1, 2, 3};
        fight->assets.fighterTemplate =
            Builder("fighter", [](Transform* p) -> SceneObject& { return TestFighter(p, false); });
        fight->assets.fighterCupTemplate = Builder(
            "cupFighter", [](Transform* p) -> SceneObject& { return TestFighter(p, true); });
        // A separate copy with the same states, so the cup carriers' controller is a different
        // object from the one the bodies share.
        fight->assets.fighterCupController =
            std::make_shared<AnimatorController>(*TestFighterController());

        auto sign = [](const std::string& name) {
            return Builder(name, [name](Transform* p) -> SceneObject& {
                SceneObject& o = Scene::Current().CreateObject(name, p);
                o.AddComponent<Plus1>();
                return o;
            });
        };
        pool->templates = {sign("plus1"), sign("plus3")};
        gm->refs.plusSignsTransf = &Make("signs").transform();
        gm->refs.canvas = &scene->Find("Canvas")->transform();
        // A static outlives the scene, so it is cleared here or one test's value would carry over
        // into the next.
        Fighter::timeplayPunch = 0;
    }

    // The fighters of the first stage's map, in child order.
    virtual void MapFighters(Transform& /*node*/) {}

    // A fighter added to the crowd after the stage started: grey and wandering, or on a
    // side in its line slot, counted.
    Fighter& Add(glm::vec3 pos, ColorCode color = ColorCode::kGrey) {
        // A test may clear builder->map; the fighter is then created without a parent.
        Map* map = builder->map.Get();
        SceneObject& o = TestFighter(map ? map->fightersTransf.Get() : nullptr, false);
        o.transform().SetPosition(pos);
        Fighter& f = *o.GetComponent<Fighter>();
        fight->fighters.emplace_back(&f);
        f.color = color;
        if (color == ColorCode::kGrey) {
            f.SetState(Fighter::kWandering);
        } else {
            fight->AssignPosition(f);
            // Set again after the slot is assigned, so the fighter stands at pos whatever
            // AssignPosition did to its place. The position is in world space, independent of the
            // map's node.
            f.transform().SetPosition(pos);
            if (color == ColorCode::kRed) fight->SetRedCount(fight->RedCount() + 1);
            if (color == ColorCode::kGreen) fight->SetGreenCount(fight->GreenCount() + 1);
            f.SetState(Fighter::kTaunting);
        }
        return f;
    }
    // Starts the stage at level 1 stage 1 and lets the crowd move (the throwing phase).
    void StartStage() {
        Build(1, 1);
        gm->phase = GameManager::kThrowing;
    }
    // Counts through handles, skipping empty ones; each match adds 1, as the condition converts to
    // 0 or 1.
    int Dead(ColorCode color) const {
        int n = 0;
        for (const Handle<Fighter>& f : fight->fighters) n += f && f->dead && f->color == color;
        return n;
    }

    // Null until BeforeStart runs; the scene owns the object.
    GlobalAssets* assets = nullptr;
};

}  // namespace hb::test
