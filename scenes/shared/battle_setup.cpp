/*
 * Prepares what a fight needs: the shared GlobalAssets holder, with its templates, materials,
 * icons and emoji, and a FightManager filled from the tuning. BuildBattle registers the fighter
 * templates, makes sure the holder exists, and then builds the manager, which looks those
 * templates up by name. An existing holder is reused, while a new FightManager is created at each
 * call. The emoji faces are drawn by small painter functions, registered as sprites and wrapped in
 * templates that build a bubble on demand.
 */
#include "scenes/shared/battle_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/default_skin.h"
#include "battle/emoji.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "battle/skin_changer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "match/game_manager.h"
#include "record/user_data.h"
#include "scenes/content/glow_burst.h"
#include "scenes/content/skin_looks.h"
#include "scenes/shared/fighter_body.h"
#include "scenes/shared/gameplay_tuning.h"
#include "scenes/shared/item_icons.h"
#include "scenes/shared/pooled_burst.h"

namespace hb {
namespace {

// Item slots 2 and 3 have this many hats and skins.
constexpr int kHatCount = UserData::itemCounts[2];
constexpr int kSkinCount = UserData::itemCounts[3];

Material Named(const char* name, const Color& color) {
    Material m;
    m.name = name;
    m.color = color;
    return m;
}

// --- Emoji bubbles ------------------------------------------------------------------

const Color kInk = Color::FromBytes(43, 35, 64);

// The shared base of the emoji, drawn from back to front, so each painter must call it before
// adding its features. The ink disc of radius 46 under the skin disc of radius 42 leaves an
// outline 4 units wide. Heights grow upwards: the shadow's centre at 47 lies below the face's at
// 50.
void Face(SpriteCanvas& c, const Color& skin) {
    c.Circle({50, 47}, 46, Color::FromBytes(26, 16, 48, 70), 5);  // drop shadow
    c.Circle({50, 50}, 46, kInk);
    c.Circle({50, 50}, 42, Paint(skin, Color::FromBytes(244, 160, 40)));
    c.Circle({38, 70}, 9, Color::white.WithAlpha(0.35f));
}

void Laugh(SpriteCanvas& c) {
    Face(c, Color::FromBytes(255, 214, 70));
    c.Polyline({{28, 60}, {35, 66}, {42, 60}}, 5, kInk);
    c.Polyline({{58, 60}, {65, 66}, {72, 60}}, 5, kInk);
    // The mouth is a distance function, negative inside. The max keeps only what is both within 22
    // units of (50, 44) and below y = 44, a half disc with its flat side up. At (50, 30) it gives
    // max(-8, -14) = -8, inside; at (50, 50) it gives max(-16, 6) = 6, outside. The two corner
    // points bound the area and must enclose the whole shape.
    c.Shape([](glm::vec2 p) { return std::max(glm::length(p - glm::vec2(50, 44)) - 22, p.y - 44); },
            {20, 15}, {80, 45}, kInk);
    c.Circle({50, 30}, 8, Color::FromBytes(240, 90, 100));
}

void Angry(SpriteCanvas& c) {
    Face(c, Color::FromBytes(255, 120, 80));
    c.Line({28, 68}, {44, 60}, 5, kInk);
    c.Line({72, 68}, {56, 60}, 5, kInk);
    c.Circle({37, 53}, 5, kInk);
    c.Circle({63, 53}, 5, kInk);
    c.Polyline({{34, 28}, {50, 36}, {66, 28}}, 6, kInk);
}

void Cool(SpriteCanvas& c) {
    Face(c, Color::FromBytes(255, 214, 70));
    c.RoundedRect({35, 58}, {13, 8}, 4, kInk);
    c.RoundedRect({65, 58}, {13, 8}, 4, kInk);
    c.Line({22, 62}, {78, 62}, 4, kInk);
    c.Polyline({{36, 34}, {50, 28}, {66, 36}}, 5, kInk);
}

void Love(SpriteCanvas& c) {
    Face(c, Color::FromBytes(255, 214, 70));
    for (float x : {36.0f, 64.0f}) {
        const Color heart = Color::FromBytes(236, 50, 80);
        // Two circles and a triangle make a heart. The circles' outer edges lie at x - 11 and x +
        // 11, just where the triangle's upper corners are, so the outline has no step.
        c.Circle({x - 5, 62}, 6, heart);
        c.Circle({x + 5, 62}, 6, heart);
        c.Polygon({{x - 11, 60}, {x + 11, 60}, {x, 47}}, heart);
    }
    c.Polyline({{34, 34}, {50, 26}, {66, 34}}, 5, kInk);
}

void Shock(SpriteCanvas& c) {
    Face(c, Color::FromBytes(150, 210, 255));
    c.Circle({36, 60}, 8, Color::white);
    c.Circle({64, 60}, 8, Color::white);
    c.Circle({36, 60}, 4, kInk);
    c.Circle({64, 60}, 4, kInk);
    c.Circle({50, 30}, 9, kInk);
}

void Dizzy(SpriteCanvas& c) {
    Face(c, Color::FromBytes(190, 230, 120));
    for (float x : {36.0f, 64.0f}) {
        c.Line({x - 7, 53}, {x + 7, 67}, 4, kInk);
        c.Line({x - 7, 67}, {x + 7, 53}, 4, kInk);
    }
    c.Polyline({{34, 32}, {42, 36}, {50, 30}, {58, 36}, {66, 32}}, 4, kInk);
    c.Star({80, 84}, 10, 4, 5, Color::FromBytes(255, 240, 120));
}

// The id serves as the sprite's key and also as the name of the template and of each object it
// builds.
struct EmojiArt {
    const char* id;
    SpritePainter paint;
};

// The order here is the order of GlobalAssets::emojis, so a new entry in the middle shifts the
// index of those after it.
std::vector<EmojiArt> EmojiSet() {
    return {{"emoji_laugh", Laugh}, {"emoji_angry", Angry}, {"emoji_cool", Cool},
            {"emoji_love", Love},   {"emoji_shock", Shock}, {"emoji_dizzy", Dizzy}};
}

Template EmojiTemplate(const std::string& sprite, const GameplayTuning::Battle& tuning) {
    Template t;
    t.name = sprite;
    // The sprite name and the tuning are captured by copy, because the template is kept and run
    // long after the arguments of this call are gone.
    t.build = [sprite, tuning](Transform* parent) -> SceneObject& {
        RectTransform& rect = RectTransform::Create(sprite, parent);
        rect.SetSizeDelta({tuning.emojiSize, tuning.emojiSize});
        SceneObject& object = rect.gameObject();
        // A bubble over the crowd never takes a press meant for the game.
        object.AddComponent<Image>(sprite).raycastTarget = false;
        Emoji& emoji = object.AddComponent<Emoji>();
        emoji.animTime0 = tuning.emojiGrowTime;
        emoji.animTime1 = tuning.emojiHoldTime;
        emoji.offset = {tuning.emojiOffset.x, tuning.emojiOffset.y};
        return object;
    };
    return t;
}

// --- The two holders ------------------------------------------------------------------

}  // namespace

// When the holder already exists, the tuning passed in is ignored, so the emoji templates keep the
// size and times of the call that built them.
void BuildGlobalAssets(Scene& scene, const GameplayTuning::Battle& tuning) {
    // It lives through scene loads: the first scene to need it builds it.
    if (GlobalAssets::Instance()) return;
    // The registrations come before the lists are filled, since the fighter template is looked up
    // by name further down.
    RegisterFighterTemplates({tuning.attackSpeed});
    RegisterSkinLooks(kSkinCount);
    RegisterItemIcons();
    SceneObject& holder = scene.CreateObject("GlobalAssets");
    GlobalAssets& assets = holder.AddComponent<GlobalAssets>();
    assets.weaponTemplates = WeaponTemplates();
    assets.shieldTemplates = ShieldTemplates();
    assets.hatTemplates = HatTemplates();
    // Bodies and meshes are counted separately: kSkinBodyCount sets the number of body templates,
    // kSkinCount the number of skin meshes.
    for (int i = 0; i < kSkinBodyCount; ++i) assets.skinTemplates.push_back(SkinBodyTemplate(i));
    for (int i = 0; i < kSkinCount; ++i) assets.skinMeshes.push_back(Mesh::Custom(SkinMeshId(i)));
    // White, so that a bought skin shows its own colours.
    assets.charactersMaterial = Named("characters", Color::white);
    // The side colours come from GameManager, the same source the crates in BuildFightManager use,
    // so fighters and crates of one side match.
    assets.redMaterial = Named("fighter_red", GameManager::SideColor(ColorCode::kRed));
    assets.greenMaterial = Named("fighter_green", GameManager::SideColor(ColorCode::kGreen));
    assets.greyMaterial = Named("fighter_grey", GameManager::SideColor(ColorCode::kGrey));
    for (const EmojiArt& art : EmojiSet()) {
        // Paints only an id that has no sprite yet, so one registered earlier is left as it is.
        if (!SpriteRegistry::Find(art.id)) SpriteRegistry::RegisterPainted(art.id, art.paint);
        assets.emojis.push_back(EmojiTemplate(art.id, tuning));
    }
    // List positions equal item numbers: hatSprites[4] is the icon of item 4 in slot 2, and
    // skinSprites[4] that of item 4 in slot 3.
    for (int i = 0; i < kHatCount; ++i) assets.hatSprites.push_back(ItemIconId(2, i));
    for (int i = 0; i < kSkinCount; ++i) assets.skinSprites.push_back(ItemIconId(3, i));

    // The stand-in fighter in the player's look; it never plays.
    SceneObject& stand = Instantiate(*TemplateLibrary::Find(kFighterTemplate), &holder.transform());
    stand.name = "FighterTemplate";
    // The fighter template must carry a Fighter component, as its outfit and animator are read
    // straight away for the SkinChanger.
    Fighter* fighter = stand.GetComponent<Fighter>();
    SkinChanger& changer = stand.AddComponent<SkinChanger>();
    changer.defaultSkin = fighter->outfit.defaultSkin;
    // An outfit without a default skin gives a null mesh object.
    changer.meshObj =
        fighter->outfit.defaultSkin ? &fighter->outfit.defaultSkin->gameObject() : nullptr;
    changer.anim = fighter->anim;
    // Switched off only after the components are wired. It is a child of the holder, so the
    // pointer stored next lives as long as the holder does.
    stand.SetActive(false);
    assets.fighterTemplate = fighter;
}

namespace {

// Copies the tuning value by value, so later changes to the tuning object do not reach a manager
// already built. The fighter templates must be registered by now, because the lookups are
// dereferenced without a check.
void BuildFightManager(Scene& scene, const GameplayTuning::Battle& tuning,
                       const glm::vec3& throwFrom) {
    FightManager& fm = scene.CreateObject("FightManager").AddComponent<FightManager>();
    fm.tuning.center = tuning.center;
    fm.tuning.lengthX = tuning.lengthX;
    fm.tuning.lengthZ = tuning.lengthZ;
    fm.tuning.lineInterval = tuning.lineInterval;
    fm.tuning.fDir = tuning.fDir;
    fm.tuning.fSep = tuning.fSep;
    fm.tuning.fBox = tuning.fBox;
    fm.tuning.dSep = tuning.dSep;
    fm.tuning.dBox = tuning.dBox;
    fm.tuning.aMax = tuning.aMax;
    fm.tuning.fSteer = tuning.fSteer;
    fm.tuning.speed = tuning.speed;
    fm.tuning.speedRunning = tuning.speedRunning;
    fm.tuning.attackRange = tuning.attackRange;
    fm.tuning.friendshipLevels = tuning.friendshipLevels;
    // Throws start above the player's x and z but at the arena centre's height: a player at (1, 5,
    // -3) with a centre height of 0 gives (1, 0, -3).
    fm.tuning.throwFrom = {throwFrom.x, tuning.center.y, throwFrom.z};
    fm.tuning.nudgeAfterSeconds = tuning.nudgeAfterSeconds;
    fm.tuning.nudgeClearance = tuning.nudgeClearance;
    fm.tuning.nudgeSightClearance = tuning.nudgeSightClearance;
    fm.tuning.nudgeRoam = tuning.nudgeRoam;
    fm.assets.fighterTemplate = *TemplateLibrary::Find(kFighterTemplate);
    fm.assets.fighterCupTemplate = *TemplateLibrary::Find(kFighterCupTemplate);
    fm.assets.fighterCupController = FighterCupController();
    fm.assets.red = Named("crate_red", GameManager::SideColor(ColorCode::kRed));
    fm.assets.green = Named("crate_green", GameManager::SideColor(ColorCode::kGreen));
    const Color gold = Color::FromBytes(255, 214, 80);
    fm.assets.cupHitPS0 =
        PooledBurstTemplate({"CupHitPS0", 40, MinMax(0.5f, 0.9f), MinMax(3.0f, 6.0f),
                             MinMax(0.12f, 0.25f), gold, 0.6f});
    // The one burst here that names a shape, a hemisphere; the other two leave that field at its
    // default.
    fm.assets.cupHitPS1 = PooledBurstTemplate(
        {"CupHitPS1", 16, MinMax(0.6f, 1.0f), MinMax(1.0f, 2.0f), MinMax(0.35f, 0.55f),
         Color::white, 0.0f, ParticleSystemShapeType::Hemisphere});
    fm.assets.fighterHitPS =
        PooledBurstTemplate({"FighterHitPS", 10, MinMax(0.15f, 0.3f), MinMax(2.0f, 4.0f),
                             MinMax(0.08f, 0.16f), Color::FromBytes(255, 240, 170)});
}

}  // namespace

void BuildBattle(Scene& scene, const GameplayTuning& tuning) {
    // Needed although BuildGlobalAssets registers them too: that function returns early once its
    // holder exists, and this scene's attack speed would then never be passed on.
    RegisterFighterTemplates({tuning.battle.attackSpeed});
    BuildGlobalAssets(scene, tuning.battle);
    BuildFightManager(scene, tuning.battle, tuning.playerPosition);
}

}  // namespace hb
