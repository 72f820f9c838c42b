/*
 * Builds the fighters, the boss and their items out of simple meshes, and wraps the builders as
 * templates. Each figure has a root with the gameplay component and hit volume, and a body below
 * it with the animator, the renderer and a DefaultSkin whose three anchors follow bones.
 * BuildFighterBody makes the bare figure, BuildSkinBody adds the skin and anchors, and
 * BuildFighter and BuildBoss wire the result into their component. Registering a template or
 * listing a catalogue creates no scene objects; that happens when a template's build function is
 * called. The two animator controllers are made once and shared by the bodies.
 */
#include "scenes/shared/fighter_body.h"

#include <array>
#include <cmath>
#include <string>

#include "battle/boss.h"
#include "battle/default_skin.h"
#include "battle/fighter.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/bone_attachment.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "scenes/content/mesh_part.h"

namespace hb {
namespace {

constexpr Color kGreyBody = Color::FromBytes(150, 152, 160);
// BossColors and the boss's material list are both sized by this, so their entries must stay in
// the rig's part order.
constexpr int kRigParts = 15;  // the humanoid rig's body parts, one material slot each

// Rig parts by index: hips, spine, head, then the left arm (upper, lower, hand), the right
// arm, the left leg (upper, lower, foot) and the right leg.
using PartColors = std::array<Color, kRigParts>;

// Where items hang on the figure (about 1.12 units tall, facing +Z, its right hand on +X):
// the weapon in the right hand, tipped forward; the shield on the left forearm, facing
// forward; the hat on the crown of the head.
constexpr glm::vec3 kWeaponAnchor{0.2f, 0.47f, 0.06f};
// A turn of 60 degrees about X takes a weapon's +Y direction to about (0, 0.5, 0.87), so it points
// more forward than up.
constexpr glm::vec3 kWeaponTilt{60.0f, 0.0f, 0.0f};
// Negative X is the figure's left side, since its right hand is on +X.
constexpr glm::vec3 kShieldAnchor{-0.25f, 0.56f, 0.1f};
constexpr glm::vec3 kHatAnchor{0.0f, 1.02f, 0.0f};
// The cup is held in both hands in front of the chest.
constexpr glm::vec3 kCupPlace{0.0f, 0.6f, 0.24f};
// The volume a ball touches, around a standing figure.
constexpr glm::vec3 kHitVolumeCenter{0.0f, 0.56f, 0.0f};
// With its centre at 0.56 and a height of 1.12, the volume runs from the feet at 0 to the top of
// the figure at 1.12.
constexpr glm::vec3 kHitVolumeSize{0.6f, 1.12f, 0.6f};

// Fills either controller with the same state names, so code that plays a state by name works with
// or without the cup. Only the walk's length differs between the two callers.
void AddStates(AnimatorController& c, float walkLength) {
    c.AddState("Idle", 2.0f);
    c.AddState("Walk", walkLength);
    c.AddState("Run", 0.6f);
    for (const char* taunt : {"Taunt1", "Taunt2", "Taunt3"}) c.AddState(taunt, 2.0f);
    for (const char* cheer : {"Celebrate1", "Celebrate2", "Celebrate3"}) c.AddState(cheer, 1.4f);
    c.AddState("SweepFall", 1.2f, false);
    // A blow lands as each move all but ends, so these lengths are the crowd's blow rate:
    // a little over one blow a second per fighter.
    c.AddState("MmaKick", 0.85f, false);
    // Played end to end at normal speed, a move of 0.95 s gives about 1.05 blows a second, one of
    // 0.85 s about 1.18 and the punch of 0.65 s about 1.54. Changing a length therefore changes
    // how fast a fighter deals damage as well as how it looks.
    c.AddState("MmaKick2", 0.95f, false);
    c.AddState("Punch", 0.65f, false);
    c.AddState("SwordAndShieldSlash", 0.85f, false);
    c.AddState("SwordAndShieldSlash2", 0.95f, false);
    c.AddState("SwordAndShieldIdle", 1.5f);
    c.AddState("Throw", 0.8f, false);
    c.SetDefaultState("Idle");
}

// Makes an empty object to hang things on. The position and angles are in the parent's space, so
// an anchor under a scaled root needs no correction of its own.
SceneObject& Anchor(Transform& parent, const char* name, glm::vec3 position,
                    glm::vec3 euler = glm::vec3(0.0f)) {
    SceneObject& anchor = Scene::Current().CreateObject(name, &parent);
    anchor.transform().localPosition = position;
    anchor.transform().SetLocalEulerAngles(euler);
    return anchor;
}

// Items hung from a body move with the bone they are held by or worn on.
SceneObject& Riding(SceneObject& anchor, const char* bone) {
    // Returns the anchor it was given, so the call can wrap Anchor() in one expression.
    anchor.AddComponent<BoneAttachment>(bone);
    return anchor;
}

// Eight materials the items are made in, so a catalogue of a few shapes reads as many.
constexpr std::array<Color, 8> kItemPalette = {
    Color::FromBytes(196, 204, 216),  // steel
    Color::FromBytes(240, 190, 60),   // gold
    Color::FromBytes(70, 64, 90),     // obsidian
    Color::FromBytes(150, 96, 56),    // oak
    Color::FromBytes(90, 170, 230),   // ice
    Color::FromBytes(220, 80, 90),    // ruby
    Color::FromBytes(120, 200, 110),  // jade
    Color::FromBytes(170, 110, 210),  // amethyst
};
constexpr Color kGrip = Color::FromBytes(92, 58, 36);

// Weapons point along +Y from the grip at the origin.
void BuildWeapon(Transform& root, int index) {
    // The index picks the shape by its remainder by 5 and the colours by its remainder by 8.
    // Weapon 8 is a mace (8 % 5 = 3) with a steel head (8 % 8 = 0) and an oak haft ((8 + 3) % 8 =
    // 3). As 5 and 8 share no factor, a pairing of shape and colours returns only after 40
    // indexes.
    const Color metal = ItemColor(index, kWeaponMetalShift);
    const Color accent = ItemColor(index, kWeaponAccentShift);
    MeshPart(root, "Grip", Mesh::Cylinder(), {0, 0.02f, 0}, {0.05f, 0.08f, 0.05f}, kGrip);
    // The case order is the catalogue's order, so swapping or inserting a case changes the look of
    // items that are already known by their index.
    switch (index % 5) {
        case 0:  // sword
            MeshPart(root, "Guard", Mesh::Box(), {0, 0.1f, 0}, {0.18f, 0.03f, 0.05f}, accent);
            MeshPart(root, "Blade", Mesh::Box(), {0, 0.36f, 0}, {0.06f, 0.48f, 0.015f}, metal);
            break;
        case 1:  // axe
            MeshPart(root, "Haft", Mesh::Cylinder(), {0, 0.26f, 0}, {0.04f, 0.2f, 0.04f}, kGrip);
            MeshPart(root, "Head", Mesh::Box(), {0.07f, 0.42f, 0}, {0.16f, 0.14f, 0.03f}, metal);
            break;
        case 2:  // hammer
            MeshPart(root, "Haft", Mesh::Cylinder(), {0, 0.24f, 0}, {0.04f, 0.18f, 0.04f}, kGrip);
            MeshPart(root, "Head", Mesh::Box(), {0, 0.44f, 0}, {0.2f, 0.11f, 0.11f}, metal);
            break;
        case 3:  // mace
            MeshPart(root, "Haft", Mesh::Cylinder(), {0, 0.22f, 0}, {0.04f, 0.16f, 0.04f}, accent);
            MeshPart(root, "Head", Mesh::Sphere(), {0, 0.42f, 0}, glm::vec3(0.15f), metal);
            break;
        // Takes the remaining remainder, 4. A sixth shape needs its own case and a divisor of 6,
        // which would reshuffle the existing weapons.
        default:  // spear
            MeshPart(root, "Haft", Mesh::Cylinder(), {0, 0.3f, 0}, {0.035f, 0.3f, 0.035f}, kGrip);
            // The 45 degree turn about the shaft sets the box edge-on to the front.
            MeshPart(root, "Tip", Mesh::Box(), {0, 0.64f, 0}, {0.06f, 0.12f, 0.06f}, metal,
                     {0, 45, 0});
            break;
    }
}

// Shields face +Z.
void BuildShield(Transform& root, int index) {
    // Shield 6, for example, is a kite (6 % 4 = 2) with an amethyst face ((6 + 1) % 8 = 7) and an
    // obsidian rim ((6 + 4) % 8 = 2).
    const Color face = ItemColor(index, kShieldFaceShift);
    const Color rim = ItemColor(index, kShieldRimShift);
    switch (index % 4) {
        case 0:  // round
            // The disc lies flat across Y, so a quarter turn about X makes it face +Z like the
            // other shields.
            MeshPart(root, "Face", Mesh::Cylinder(), {}, {0.32f, 0.02f, 0.32f}, face, {90, 0, 0});
            MeshPart(root, "Boss", Mesh::Sphere(), {0, 0, 0.03f}, glm::vec3(0.09f), rim);
            break;
        case 1:  // square
            MeshPart(root, "Face", Mesh::Box(), {}, {0.3f, 0.3f, 0.04f}, face);
            MeshPart(root, "Band", Mesh::Box(), {0, 0, 0.025f}, {0.32f, 0.06f, 0.02f}, rim);
            break;
        case 2:  // kite
            // A square of side 0.24 turned by 45 degrees stands on its corner and measures about
            // 0.34 from tip to tip.
            MeshPart(root, "Face", Mesh::Box(), {}, {0.24f, 0.24f, 0.04f}, face, {0, 0, 45});
            MeshPart(root, "Stud", Mesh::Sphere(), {0, 0, 0.03f}, glm::vec3(0.07f), rim);
            break;
        default:  // tower
            MeshPart(root, "Face", Mesh::Box(), {}, {0.26f, 0.42f, 0.05f}, face);
            MeshPart(root, "Cross", Mesh::Box(), {0, 0.04f, 0.03f}, {0.05f, 0.3f, 0.02f}, rim);
            break;
    }
}

// Hats sit on the crown of the head at the origin.
void BuildHat(Transform& root, int index) {
    // Hat 7 is a crown (7 % 5 = 2) in jade, (7 + 5) % 8 = 4 being ice for the main colour and (7 +
    // 2) % 8 = 1 gold for the trim.
    const Color main = ItemColor(index, kHatMainShift);
    const Color trim = ItemColor(index, kHatTrimShift);
    switch (index % 5) {
        case 0:  // cap
            MeshPart(root, "Crown", Mesh::Sphere(), {0, 0, 0}, {0.26f, 0.14f, 0.26f}, main);
            MeshPart(root, "Peak", Mesh::Box(), {0, -0.01f, 0.15f}, {0.2f, 0.02f, 0.12f}, trim);
            break;
        case 1:  // top hat
            MeshPart(root, "Brim", Mesh::Cylinder(), {}, {0.32f, 0.01f, 0.32f}, main);
            MeshPart(root, "Crown", Mesh::Cylinder(), {0, 0.1f, 0}, {0.2f, 0.1f, 0.2f}, main);
            MeshPart(root, "Band", Mesh::Cylinder(), {0, 0.03f, 0}, {0.205f, 0.02f, 0.205f}, trim);
            break;
        case 2:  // crown
            MeshPart(root, "Ring", Mesh::Cylinder(), {0, 0.03f, 0}, {0.22f, 0.03f, 0.22f}, main);
            for (int k = 0; k < 5; ++k) {
                // This is a fifth of a full turn in radians, the same 72 degrees used for the
                // point's own rotation below; the two must change together with the number of
                // points. For k = 1 the point stands at x = 0.086, z = 0.028 on a circle of radius
                // 0.09.
                const float a = 1.2566371f * static_cast<float>(k);
                MeshPart(root, "Point", Mesh::Box(),
                         {0.09f * std::sin(a), 0.09f, 0.09f * std::cos(a)}, {0.04f, 0.07f, 0.04f},
                         main, {0, 72.0f * static_cast<float>(k), 45});
            }
            MeshPart(root, "Gem", Mesh::Sphere(), {0, 0.04f, 0.11f}, glm::vec3(0.04f), trim);
            break;
        case 3:  // helmet
            MeshPart(root, "Dome", Mesh::Sphere(), {0, -0.02f, 0}, {0.3f, 0.22f, 0.3f}, main);
            MeshPart(root, "Crest", Mesh::Box(), {0, 0.1f, 0}, {0.03f, 0.06f, 0.22f}, trim);
            break;
        default:  // wizard's cone, stacked discs narrowing upwards
            for (int k = 0; k < 5; ++k) {
                // The widths run 0.3, 0.245, 0.19, 0.135 and 0.08 while the discs climb from 0 to
                // 0.14. Two more tiers at this step would bring the width below zero.
                const float w = 0.3f - 0.055f * static_cast<float>(k);
                MeshPart(root, "Tier", Mesh::Cylinder(), {0, 0.035f * static_cast<float>(k), 0},
                         {w, 0.02f, w}, k % 2 ? trim : main);
            }
            break;
    }
}

using ItemBuilder = void (*)(Transform& root, int index);

// Makes one template per index, at the position in the list equal to that index. The models
// themselves are built later, on each call of a template's build function.
std::vector<Template> Catalogue(const char* prefix, int count, ItemBuilder build) {
    std::vector<Template> out;
    for (int i = 0; i < count; ++i) {
        Template t;
        t.name = std::string(prefix) + std::to_string(i);
        // The name, index and builder are captured by value, because the loop's variables are gone
        // by the time the template is built.
        t.build = [name = t.name, i, build](Transform* parent) -> SceneObject& {
            SceneObject& root = Scene::Current().CreateObject(name, parent);
            build(root.transform(), i);
            return root;
        };
        out.push_back(std::move(t));
    }
    return out;
}

// The cup hangs from the fighter's root and not from a bone, so it keeps its place in front of the
// chest while the arms move. The fighter gets a pointer to it in cupObj.
void BuildCup(Fighter& fighter) {
    Transform& root = fighter.transform();
    SceneObject& cup = Anchor(root, "Cup", kCupPlace);
    const Color gold = Color::FromBytes(250, 200, 60);
    MeshPart(cup.transform(), "Bowl", Mesh::Cylinder(), {0, 0.1f, 0}, {0.2f, 0.08f, 0.2f}, gold);
    MeshPart(cup.transform(), "Stem", Mesh::Cylinder(), {0, 0.0f, 0}, {0.06f, 0.04f, 0.06f}, gold);
    MeshPart(cup.transform(), "Foot", Mesh::Cylinder(), {0, -0.05f, 0}, {0.14f, 0.015f, 0.14f},
             gold);
    MeshPart(cup.transform(), "HandleL", Mesh::Box(), {-0.12f, 0.11f, 0}, {0.04f, 0.1f, 0.03f},
             gold);
    MeshPart(cup.transform(), "HandleR", Mesh::Box(), {0.12f, 0.11f, 0}, {0.04f, 0.1f, 0.03f},
             gold);
    fighter.cupObj = &cup;
}

// Assembles a crowd fighter: the component and its settings first, then the hit volume and feet
// point on the root, then the body, whose parts are handed back to the component. The cup variant
// differs by its name, its carryingCup flag, its controller and the cup itself.
SceneObject& BuildFighter(Transform* parent, bool cup, const FighterLook& look) {
    SceneObject& root = Scene::Current().CreateObject(cup ? "FighterCup" : "Fighter", parent);
    root.tag = "Fighter";
    Fighter& fighter = root.AddComponent<Fighter>();
    fighter.transf = &root.transform();
    fighter.attackSpeed = look.attackSpeed;
    fighter.carryingCup = cup;
    auto& volume = root.AddComponent<BoxCollider>();
    // A trigger reports touches without pushing, so balls and fighters are not shoved apart by it.
    volume.isTrigger = true;
    volume.center = kHitVolumeCenter;
    volume.size = kHitVolumeSize;
    fighter.feetTrans = &Anchor(root.transform(), "Feet", glm::vec3(0.0f)).transform();
    SceneObject& body = BuildSkinBody(&root.transform(), 0);
    fighter.outfit.defaultSkin = body.GetComponent<DefaultSkin>();
    // Read through the DefaultSkin, so the line above must run first and BuildSkinBody must have
    // filled in the skin's renderer.
    fighter.meshRenderer = fighter.outfit.defaultSkin->meshRenderer;
    fighter.anim = body.GetComponent<Animator>();
    if (cup) {
        // BuildFighterBody has already given the animator the ordinary controller; this replaces
        // it with the slower walk.
        fighter.anim->runtimeAnimatorController = FighterCupController();
        BuildCup(fighter);
    }
    return root;
}

// The boss's plate: near-black steel with the green side's trim, so it reads as the
// opponent's champion from across the arena.
PartColors BossColors() {
    const Color plate = Color::FromBytes(58, 64, 78);
    const Color trim = Color::FromBytes(40, 150, 70);
    const Color mail = Color::FromBytes(104, 110, 124);
    // The entries follow the rig's part order: the hips take the trim, and the mail at 4, 7, 10
    // and 13 falls on the two lower arms and the two lower legs.
    return {trim,  plate, plate, plate, mail,  plate, plate, mail,
            plate, plate, mail,  plate, plate, mail,  plate};
}

// Helm, pauldrons, breastplate, cape, greatsword and tower shield, in the figure's own
// units, hung on the body so that they scale with it.
void BuildBossArmour(Transform& body, const DefaultSkin& skin) {
    // The helm follows the head bone, and the sword and shield go on the skin's own anchors, which
    // must therefore be set before this is called. The pauldrons, breastplate, belt and cape hang
    // straight from the body and do not follow a bone.
    const Color steel = Color::FromBytes(150, 158, 176);
    const Color dark = Color::FromBytes(46, 50, 62);
    const Color gold = Color::FromBytes(240, 190, 60);
    const Color green = Color::FromBytes(40, 160, 72);
    const Color bone = Color::FromBytes(236, 226, 200);
    const Color cape = Color::FromBytes(30, 110, 52);

    // The helm gets an anchor of its own, 0.09 below the hat's at a height of 0.93, so that it
    // encloses the head and does not perch on it.
    SceneObject& helm =
        Riding(Anchor(body, "BossHelm", kHatAnchor + glm::vec3(0, -0.09f, 0)), "Head");
    Transform& h = helm.transform();
    MeshPart(h, "HelmDome", Mesh::Sphere(), {0, 0.02f, 0}, {0.34f, 0.3f, 0.34f}, dark);
    MeshPart(h, "HelmBand", Mesh::Cylinder(), {0, -0.03f, 0}, {0.35f, 0.03f, 0.35f}, gold);
    MeshPart(h, "Visor", Mesh::Box(), {0, -0.02f, 0.15f}, {0.2f, 0.035f, 0.04f}, Color::black);
    MeshPart(h, "Crest", Mesh::Box(), {0, 0.15f, -0.02f}, {0.04f, 0.1f, 0.28f}, green);
    // The side flips both the offset and the lean, which mirrors the horn. Its three pieces lean
    // by 60, 30 and 10 degrees, so it curves upwards as it leaves the helm.
    for (float side : {-1.0f, 1.0f}) {
        MeshPart(h, "HornBase", Mesh::Cylinder(), {0.17f * side, 0.06f, 0}, {0.07f, 0.05f, 0.07f},
                 bone, {0, 0, -60.0f * side});
        MeshPart(h, "Horn", Mesh::Cylinder(), {0.25f * side, 0.14f, 0}, {0.05f, 0.07f, 0.05f}, bone,
                 {0, 0, -30.0f * side});
        MeshPart(h, "HornTip", Mesh::Cylinder(), {0.28f * side, 0.24f, 0}, {0.03f, 0.05f, 0.03f},
                 bone, {0, 0, -10.0f * side});
    }

    for (float side : {-1.0f, 1.0f}) {
        MeshPart(body, "Pauldron", Mesh::Sphere(), {0.2f * side, 0.8f, 0}, {0.22f, 0.15f, 0.22f},
                 steel);
        MeshPart(body, "PauldronRim", Mesh::Cylinder(), {0.2f * side, 0.76f, 0},
                 {0.23f, 0.015f, 0.23f}, gold);
        MeshPart(body, "Spike", Mesh::Cylinder(), {0.24f * side, 0.88f, 0}, {0.035f, 0.05f, 0.035f},
                 bone, {0, 0, -35.0f * side});
    }
    MeshPart(body, "Breastplate", Mesh::Box(), {0, 0.66f, 0.08f}, {0.3f, 0.22f, 0.06f}, steel);
    MeshPart(body, "Emblem", Mesh::Sphere(), {0, 0.68f, 0.115f}, {0.08f, 0.08f, 0.02f}, green);
    MeshPart(body, "Belt", Mesh::Box(), {0, 0.5f, 0.02f}, {0.3f, 0.05f, 0.2f}, gold);
    // The figure faces +Z, so the negative Z puts the cape behind its back.
    MeshPart(body, "Cape", Mesh::Box(), {0, 0.5f, -0.13f}, {0.34f, 0.6f, 0.02f}, cape, {-8, 0, 0});

    // An anchor that is not set yields null, and the sword is then left out; the shield below is
    // treated the same way.
    if (Transform* hand = skin.itemTransfs[DefaultSkin::kWeapon].Get()) {
        MeshPart(*hand, "Grip", Mesh::Cylinder(), {0, 0.02f, 0}, {0.05f, 0.09f, 0.05f}, kGrip);
        MeshPart(*hand, "Pommel", Mesh::Sphere(), {0, -0.08f, 0}, glm::vec3(0.07f), gold);
        MeshPart(*hand, "Guard", Mesh::Box(), {0, 0.12f, 0}, {0.28f, 0.045f, 0.06f}, gold);
        MeshPart(*hand, "Blade", Mesh::Box(), {0, 0.5f, 0}, {0.09f, 0.72f, 0.02f}, steel);
        MeshPart(*hand, "Fuller", Mesh::Box(), {0, 0.45f, 0.012f}, {0.025f, 0.55f, 0.005f}, dark);
    }
    if (Transform* arm = skin.itemTransfs[DefaultSkin::kShield].Get()) {
        MeshPart(*arm, "ShieldFace", Mesh::Box(), {0, -0.02f, 0.02f}, {0.34f, 0.5f, 0.05f}, dark);
        // The rim is 0.04 wider and taller than the face and sits slightly behind it, so a gold
        // border of 0.02 shows all round.
        MeshPart(*arm, "ShieldRim", Mesh::Box(), {0, -0.02f, 0.0f}, {0.38f, 0.54f, 0.03f}, gold);
        MeshPart(*arm, "ShieldBand", Mesh::Box(), {0, 0.02f, 0.05f}, {0.34f, 0.07f, 0.02f}, green);
        MeshPart(*arm, "ShieldBoss", Mesh::Sphere(), {0, 0.02f, 0.06f}, glm::vec3(0.1f), gold);
    }
}

// Follows the same steps as BuildFighter, with a Boss component, a scaled root, a colour for each
// body part and the armour.
SceneObject& BuildBoss(Transform* parent, const BossLook& look) {
    SceneObject& root = Scene::Current().CreateObject("Boss", parent);
    root.tag = "Fighter";
    Boss& boss = root.AddComponent<Boss>();
    boss.boss = true;
    boss.transf = &root.transform();
    boss.attackSpeed = look.attackSpeed;
    // The scale goes on the root, so the body, the anchors and the armour below it all grow
    // together and can share the ordinary fighter's measurements.
    root.transform().localScale = glm::vec3(look.scale);
    auto& volume = root.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.center = kHitVolumeCenter;
    volume.size = kHitVolumeSize;
    boss.feetTrans = &Anchor(root.transform(), "Feet", glm::vec3(0.0f)).transform();
    // Starts from the bare body and not from BuildSkinBody, so the skin and its anchors are added
    // by hand further down. The grey is overwritten by the part colours.
    SceneObject& body = BuildFighterBody(&root.transform(), kGreyBody);
    auto* renderer = body.GetComponent<SkinnedMeshRenderer>();
    const PartColors colors = BossColors();
    // An ordinary body has just its first material set; the boss needs one for each rig part, and
    // the list must have its full size before the loop writes to it.
    renderer->materials.resize(kRigParts);
    for (int i = 0; i < kRigParts; ++i) {
        Material& m = renderer->materials[static_cast<size_t>(i)];
        m.name = "boss";
        m.color = colors[static_cast<size_t>(i)];
    }
    // The skin and its anchors have to be in place before BuildBossArmour, which looks up the
    // weapon and shield anchors in it.
    DefaultSkin& skin = body.AddComponent<DefaultSkin>();
    skin.meshRenderer = renderer;
    skin.itemTransfs[DefaultSkin::kWeapon] =
        &Riding(Anchor(body.transform(), "WeaponAnchor", kWeaponAnchor, kWeaponTilt), "Hand.R")
             .transform();
    skin.itemTransfs[DefaultSkin::kShield] =
        &Riding(Anchor(body.transform(), "ShieldAnchor", kShieldAnchor), "LowerArm.L").transform();
    skin.itemTransfs[DefaultSkin::kHat] =
        &Riding(Anchor(body.transform(), "HatAnchor", kHatAnchor), "Head").transform();
    BuildBossArmour(body.transform(), skin);
    boss.outfit.defaultSkin = &skin;
    boss.meshRenderer = renderer;
    boss.anim = body.GetComponent<Animator>();
    return root;
}

}  // namespace

// Steps through the palette and wraps at its end: index 15 with shift 5 gives 20 % 8 = 4, the ice
// colour. The sum must not be negative, as a negative remainder would become a huge index in the
// cast.
Color ItemColor(int index, int shift) {
    return kItemPalette[static_cast<size_t>((index + shift) %
                                            static_cast<int>(kItemPalette.size()))];
}

// The controller is created on the first call and then shared by each body that asks for it. It is
// handed out as const, since a change would reach all of them.
std::shared_ptr<const AnimatorController> FighterController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("fighter");
        AddStates(*c, 1.0f);
        return c;
    }();
    return controller;
}

// Kept apart from the ordinary controller because its walk lasts 1.3 s against 1.0 s; the other
// lengths are equal.
std::shared_ptr<const AnimatorController> FighterCupController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("fighter_cup");
        AddStates(*c, 1.3f);
        return c;
    }();
    return controller;
}

// Creates the animator with the ordinary controller and one coloured material. Callers look both
// components up on the returned body, so they must stay on this object and not move to a child.
SceneObject& BuildFighterBody(Transform* parent, const Color& color) {
    SceneObject& body = Scene::Current().CreateObject("Body", parent);
    body.AddComponent<Animator>(FighterController());
    auto& renderer = body.AddComponent<SkinnedMeshRenderer>();
    Material skin;
    skin.name = "fighter";
    skin.color = color;
    // Replaces the first material in place, which needs a renderer that starts with at least one.
    renderer.materials.front() = skin;
    return body;
}

// The index affects the material's name and colour and nothing else here; the figure and the three
// anchors are the same for each index.
SceneObject& BuildSkinBody(Transform* parent, int templateIndex) {
    SceneObject& body = BuildFighterBody(parent, kGreyBody);
    auto* renderer = body.GetComponent<SkinnedMeshRenderer>();
    // The later bodies are only ever worn by bought skins, whose mesh carries their colours.
    if (templateIndex == 1 || templateIndex == 2) {
        renderer->materials.front().name = "characters";
        renderer->materials.front().color = Color::white;
    }
    DefaultSkin& skin = body.AddComponent<DefaultSkin>();
    skin.meshRenderer = renderer;
    // The anchors are children of the body, and their bones match the places they were measured
    // for: right hand, left lower arm and head. Moving an anchor to another bone needs new offsets
    // too.
    skin.itemTransfs[DefaultSkin::kWeapon] =
        &Riding(Anchor(body.transform(), "WeaponAnchor", kWeaponAnchor, kWeaponTilt), "Hand.R")
             .transform();
    skin.itemTransfs[DefaultSkin::kShield] =
        &Riding(Anchor(body.transform(), "ShieldAnchor", kShieldAnchor), "LowerArm.L").transform();
    skin.itemTransfs[DefaultSkin::kHat] =
        &Riding(Anchor(body.transform(), "HatAnchor", kHatAnchor), "Head").transform();
    return body;
}

// Wraps BuildSkinBody for one index, which is captured by value so that the template can be built
// at any later time.
Template SkinBodyTemplate(int templateIndex) {
    Template t;
    t.name = "SkinBody" + std::to_string(templateIndex);
    t.build = [templateIndex](Transform* parent) -> SceneObject& {
        return BuildSkinBody(parent, templateIndex);
    };
    return t;
}

std::vector<Template> WeaponTemplates() {
    // Fifteen weapons give three of each of the five shapes.
    return Catalogue("Weapon", 15, BuildWeapon);
}

std::vector<Template> ShieldTemplates() {
    // Sixteen shields give four of each of the four shapes.
    return Catalogue("Shield", 16, BuildShield);
}

std::vector<Template> HatTemplates() {
    // Nineteen hats give four of each shape except the wizard's cone, which comes up three times,
    // at 4, 9 and 14.
    return Catalogue("Hat", 19, BuildHat);
}

// Registers the plain fighter and the cup carrier. Each builder keeps its own copy of the look, so
// later changes to the caller's settings do not reach templates already registered.
void RegisterFighterTemplates(const FighterLook& look) {
    for (bool cup : {false, true}) {
        Template t;
        t.name = std::string(cup ? kFighterCupTemplate : kFighterTemplate);
        t.build = [cup, look](Transform* parent) -> SceneObject& {
            return BuildFighter(parent, cup, look);
        };
        TemplateLibrary::Register(std::move(t));
    }
}

// The look is copied into the builder, as for the fighters, so the attack speed and scale are
// fixed at registration.
void RegisterBossTemplate(const BossLook& look) {
    Template t;
    t.name = std::string(kBossTemplate);
    t.build = [look](Transform* parent) -> SceneObject& { return BuildBoss(parent, look); };
    TemplateLibrary::Register(std::move(t));
}

}  // namespace hb
