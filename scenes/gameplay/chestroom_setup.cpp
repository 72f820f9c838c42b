/*
 * Builds the treasure room and leaves it hidden, and also registers the boss template.
 * BuildBossStageAndChestroom creates the ChestroomManager first, then fills in its references from
 * two separate trees: a 3D room hung on the camera, with backdrop, chests and item previews, and a
 * UI panel on the canvas, with labels, keys, buttons and flying bills. The panel has to exist
 * before the chests, because each chest puts its money label there. The code here only lays things
 * out and wires them up; button presses are passed on to the manager.
 */
#include "scenes/gameplay/chestroom_setup.h"

#include <array>
#include <memory>
#include <string>

#include "battle/global_assets.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/game_manager.h"
#include "progression/chest.h"
#include "progression/chestroom_manager.h"
#include "progression/rare_item_unlock.h"
#include "record/user_data.h"
#include "scenes/content/glow_burst.h"
#include "scenes/content/gradient_backdrop.h"
#include "scenes/content/mesh_part.h"
#include "scenes/content/skin_looks.h"
#include "scenes/shared/fighter_body.h"
#include "scenes/shared/gameplay_tuning.h"
#include "scenes/shared/pooled_burst.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

// The layer chest taps are cast against (GameManager::kChestLayerMask).
constexpr int kChestLayer = 8;
// These counts size the preview lists and also give the child index of the pedestal that follows
// the items.
constexpr int kHatCount = UserData::itemCounts[2];
constexpr int kSkinCount = UserData::itemCounts[3];

constexpr Color kWood = Color::FromBytes(170, 96, 48);
constexpr Color kWoodDark = Color::FromBytes(112, 58, 30);
constexpr Color kGold = Color::FromBytes(255, 200, 56);
// The room's light comes from behind the chests, so their faces carry a little of their
// own or they read as dark boxes.
constexpr Color kWoodGlow = Color::FromBytes(60, 30, 12);
constexpr Color kGoldGlow = Color::FromBytes(90, 64, 10);
constexpr Color kInside = Color::FromBytes(40, 18, 10);
constexpr Color kDim = Color(0.08f, 0.06f, 0.16f, 0.6f);
using palette::kGreen;
constexpr Color kGoldText = Color::FromBytes(255, 210, 60);

// Turns its object about its own up axis, for the item previews.
class Spinner : public Component {
public:
    float degreesPerSecond = 60;

protected:
    void Update() override {
        // Scaling by the frame time keeps the speed independent of the frame rate; at 60 degrees
        // per second a full turn takes six seconds.
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
    }
};

std::shared_ptr<const AnimatorController> ChestController() {
    // Built on the first call and then shared by all chests, which is why it is handed out as
    // const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("chest");
        c->AddState("Idle", 1.0f);
        // Taken from the chest's own opening delay, so that changing the delay changes this state
        // with it.
        c->AddState("Pick", Chest::kOpenDelay, false);
        c->SetDefaultState("Idle");
        return c;
    }();
    return controller;
}

SceneObject& Node(Transform& parent, const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    // Objects are made in Scene::Current(), not in a scene passed in, so the scene being built has
    // to be the current one.
    SceneObject& node = Scene::Current().CreateObject(name, &parent);
    node.transform().localPosition = position;
    return node;
}

// --- The chest model: about 1 unit wide, its base at the origin, its front facing +Z. ---

void ChestBody(Transform& t) {
    // Used by both the closed and the opened model, so the swap between them leaves the lower part
    // looking the same. The bands are slightly deeper than the body (0.73 against 0.7), which
    // keeps their faces from coinciding and flickering.
    MeshPart(t, "Body", Mesh::Box(), {0, 0.3f, 0}, {1.0f, 0.6f, 0.7f}, kWood, {}, kWoodGlow);
    MeshPart(t, "Base", Mesh::Box(), {0, 0.03f, 0}, {1.06f, 0.06f, 0.76f}, kWoodDark);
    MeshPart(t, "Rim", Mesh::Box(), {0, 0.58f, 0}, {1.05f, 0.06f, 0.75f}, kGold);
    for (float x : {-0.32f, 0.32f})
        MeshPart(t, "Band", Mesh::Box(), {x, 0.3f, 0}, {0.09f, 0.62f, 0.73f}, kGold, {}, kGoldGlow);
    // Placed at z = 0.35, so just the two front edges are trimmed.
    for (float x : {-0.5f, 0.5f})
        MeshPart(t, "Corner", Mesh::Box(), {x, 0.3f, 0.35f}, {0.07f, 0.62f, 0.07f}, kWoodDark);
}

// The lid is a half-cylinder whose hinge runs along the back edge, so turning `hinge` about
// its x axis swings the lid open.
void ChestLid(Transform& hinge) {
    // The offset of 0.35 cancels the hinge's position at z = -0.35 and centres the lid over the
    // chest. The 90 degree roll lays the cylinder along x. With its axis level with the top of the
    // body, the lower half is sunk out of sight while the lid is shut.
    MeshPart(hinge, "Lid", Mesh::Cylinder(), {0, 0.0f, 0.35f}, {0.7f, 0.5f, 0.48f}, kWood,
             {0, 0, 90});
    for (float x : {-0.32f, 0.32f}) {
        MeshPart(hinge, "LidBand", Mesh::Cylinder(), {x, 0.0f, 0.35f}, {0.73f, 0.045f, 0.5f}, kGold,
                 {0, 0, 90});
    }
}

void Lock(Transform& t) {
    // Reaches from 0.38 to 0.62 and so bridges the seam between body and lid at 0.6. Only the
    // closed model has a lock.
    MeshPart(t, "Lock", Mesh::Box(), {0, 0.5f, 0.37f}, {0.2f, 0.24f, 0.05f}, kGold, {},
             Color::FromBytes(60, 40, 0));
    MeshPart(t, "Keyhole", Mesh::Box(), {0, 0.47f, 0.4f}, {0.05f, 0.1f, 0.02f}, kInside);
}

SceneObject& ClosedChest(Transform& root) {
    SceneObject& closed = Node(root, "Closed");
    // The Animator sits on the closed model, not on the chest's root; BuildChest fetches it from
    // the object returned here.
    closed.AddComponent<Animator>(ChestController());
    ChestBody(closed.transform());
    SceneObject& hinge = Node(closed.transform(), "Hinge", {0, 0.6f, -0.35f});
    ChestLid(hinge.transform());
    Lock(closed.transform());
    return closed;
}

SceneObject& OpenedChest(Transform& root, Chest& chest) {
    SceneObject& open = Node(root, "Opened");
    ChestBody(open.transform());
    // The dark sheet lies level with the rim, and the glowing one rests on it 0.05 smaller on each
    // side, so a dark border is left around the treasure.
    MeshPart(open.transform(), "Inside", Mesh::Box(), {0, 0.6f, 0}, {0.9f, 0.02f, 0.6f}, kInside);
    // The treasure glows from inside the open chest.
    MeshPart(open.transform(), "Glow", Mesh::Box(), {0, 0.62f, 0}, {0.8f, 0.02f, 0.5f}, kGold, {},
             Color::FromBytes(255, 190, 60));
    SceneObject& hinge = Node(open.transform(), "Hinge", {0, 0.6f, -0.35f});
    ChestLid(hinge.transform());
    // The hinge handed over belongs to the opened model. The one in the closed model has no
    // reference in the chest.
    chest.lidTransf = &hinge.transform();
    // Both models stand in the same place, so this one stays hidden until the chest is opened.
    open.SetActive(false);
    return open;
}

// Chest bursts spray up and out of the lid and fade to almost nothing.
constexpr ParticleSystemShapeType kChestBurstShape = ParticleSystemShapeType::Hemisphere;

// Where, in a chest's own units, its opening burst starts: just inside the lid.
constexpr glm::vec3 kChestBurstOffset{0.0f, 0.6f, 0.0f};

// Builds one chest with its closed and opened models, tap volume, bursts and money label. The
// models hang under `grid`, but the label goes on the UI panel, so hiding one of the two does not
// hide the other.
Chest& BuildChest(Transform& grid, int index, const GameplayTuning::Chestroom& t,
                  Transform& canvasPanel) {
    // Rows of three, filled from the top: index 0 lies one spacing towards -x and one up from
    // gridCenter, index 4 exactly on it, index 8 one spacing towards +x and one down. A fourth row
    // would continue downwards and leave the grid off centre.
    const int row = index / 3;
    const int column = index % 3;
    SceneObject& root = Node(grid, ("Chest" + std::to_string(index)).c_str(),
                             {t.gridCenter.x + t.spacingX * static_cast<float>(column - 1),
                              t.gridCenter.y + t.spacingY * static_cast<float>(1 - row), 0.0f});
    // The layer is set on the root because that is where the collider is.
    root.layer = kChestLayer;
    // The model faces +Z; the camera looks along +Z, so the chest is turned to face it and
    // leans back to show its lid.
    root.transform().SetLocalEulerAngles({-t.chestTilt, 180.0f, 0.0f});
    root.transform().localScale = glm::vec3(t.chestScale);
    auto& volume = root.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.center = {0, 0.5f, 0};
    // Wider and deeper than the model, so a tap just beside the chest still counts.
    volume.size = {1.2f, 1.1f, 0.9f};
    Chest& chest = root.AddComponent<Chest>();
    chest.index = index;
    chest.anim = ClosedChest(root.transform()).GetComponent<Animator>();
    chest.openedObj = &OpenedChest(root.transform(), chest);
    chest.moneyLabelRise = 1.25f;
    const std::array<Template, 3> bursts = ChestBurstTemplates();
    // The slots follow the order of the array returned by ChestBurstTemplates; reordering it there
    // changes which burst each slot gets.
    chest.openPS1 = bursts[0];
    chest.openPS2 = bursts[1];
    chest.openPS3 = bursts[2];
    chest.openPSOffset = kChestBurstOffset;
    // Anchored to the panel's lower left corner with the pivot moved to the middle, so a position
    // given to the label is measured from that corner and places its centre.
    Image& label = UiImage("chestMoney" + std::to_string(index), &canvasPanel,
                           {{0.0f, 0.0f}, {0, 0}, {250, 90}}, "pill", kDim);
    label.rectTransform()->SetPivot({0.5f, 0.5f});
    UiImage("chestMoneyCoin", &label.transform(), {{0.0f, 0.5f}, {8, 0}, {76, 76}}, "coin");
    Text& text = UiText("chestMoneyText", &label.transform(), {{0.0f, 0.5f}, {92, 0}, {150, 86}},
                        "+0", 54, kGoldText);
    text.alignment = TextAnchor::MiddleLeft;
    chest.moneyObj = &label.gameObject();
    chest.moneyText = &text;
    label.gameObject().SetActive(false);
    return chest;
}

// --- Item previews: the best reward above the grid and the won item inside a chest. ---

void HatPreviews(Transform& list, float scale, bool withGlow) {
    // Child order matters: hat i is child i of `list`, and the pedestal, if asked for, comes last
    // at index kHatCount. Callers and the manager are handed the list alone, so a new child must
    // not be put in between. HatTemplates has to supply at least kHatCount entries, as the index
    // is not checked.
    const std::vector<Template> hats = HatTemplates();
    for (int i = 0; i < kHatCount; ++i) {
        SceneObject& holder = Node(list, ("hat" + std::to_string(i)).c_str());
        SceneObject& hat = Instantiate(hats[static_cast<size_t>(i)], &holder.transform());
        hat.transform().localScale = glm::vec3(scale);
        // The spinner turns the holder and the scale is set on the hat inside, so placing or
        // turning the holder never disturbs the hat's own size.
        holder.AddComponent<Spinner>();
        holder.SetActive(false);
    }
    if (withGlow) {
        SceneObject& glow = Node(list, "hatGlow");
        MeshPart(glow.transform(), "Pedestal", Mesh::Cylinder(), {0, -0.05f, 0},
                 {0.7f, 0.03f, 0.7f}, kGold, {}, Color::FromBytes(120, 90, 20));
        glow.SetActive(false);
    }
}

// Follows the same layout as HatPreviews: skin i is child i, with the optional pedestal last at
// index kSkinCount.
void SkinPreviews(Transform& list, float scale, bool withGlow) {
    for (int i = 0; i < kSkinCount; ++i) {
        SceneObject& holder = Node(list, ("skin" + std::to_string(i)).c_str());
        // Several steps make one skin: the body comes from the template that TemplateIndex picks
        // for i, then its mesh and materials are replaced below. A body without a skinned renderer
        // keeps the template's look.
        SceneObject& body = BuildSkinBody(&holder.transform(), GlobalAssets::TemplateIndex(i));
        body.transform().localScale = glm::vec3(scale);
        // Dressed as the skin: its body mesh carries its colours over a white material.
        if (auto* renderer = body.GetComponent<SkinnedMeshRenderer>()) {
            renderer->sharedMesh = Mesh::Custom(SkinMeshId(i));
            // Drops whatever slots the template had and leaves exactly one default material, so no
            // template colour mixes with those of the mesh.
            renderer->materials.assign(1, Material{});
            renderer->materials.front().name = "characters";
        }
        holder.AddComponent<Spinner>();
        holder.SetActive(false);
    }
    if (withGlow) {
        SceneObject& glow = Node(list, "skinGlow");
        MeshPart(glow.transform(), "Pedestal", Mesh::Cylinder(), {0, -0.05f, 0},
                 {0.7f, 0.03f, 0.7f}, kGold, {}, Color::FromBytes(120, 90, 20));
        glow.SetActive(false);
    }
}

// A tall gradient from a warm glow behind the chests to a deep violet above and below.
Mesh BackdropMesh() {
    // Each height pairs with the colour at the same index in kColors, running from the bottom at
    // -1 to the top at 1, so the two arrays must change together.
    static constexpr std::array<float, 5> kYs = {-1.0f, -0.35f, 0.05f, 0.45f, 1.0f};
    static constexpr std::array<Color, 5> kColors = {
        Color::FromBytes(34, 16, 60), Color::FromBytes(96, 40, 110), Color::FromBytes(170, 80, 120),
        Color::FromBytes(80, 36, 112), Color::FromBytes(26, 14, 54)};
    return GradientBackdropMesh("chestroom_backdrop", kYs, kColors);
}

void BuildBackdrop(Transform& room, const GameplayTuning::Chestroom& t, float fieldOfView) {
    // Half the height the camera sees at that distance: with a 60 degree view and a distance of 10
    // it is 10 * tan(30°), about 5.8. It is worked out once here, so a later change to the field
    // of view does not resize the backdrop.
    const float halfHeight = t.backdropDistance * std::tan(glm::radians(fieldOfView * 0.5f));
    SceneObject& back = Node(room, "Backdrop", {0, 0, t.backdropDistance});
    // Wide enough for any portrait or landscape window.
    back.transform().localScale = {halfHeight * 2.5f, halfHeight * 1.1f, 1.0f};
    Material m;
    m.name = "chestroom_backdrop";
    m.unlit = true;
    auto& renderer = back.AddComponent<MeshRenderer>(BackdropMesh(), m);
    renderer.castShadows = false;
    // Soft rays fanning out from behind the best reward.
    for (int k = 0; k < 8; ++k) {
        // Angles run from -70 to 70 degrees in steps of 20, which leaves the vertical free, with
        // rays at -10 and 10 on either side of it. Each box is centred on the reward's x and y and
        // so extends both ways.
        const float a = -70.0f + 20.0f * static_cast<float>(k);
        SceneObject& ray = MeshPart(
            room, "Ray", Mesh::Box(), {t.bestReward.x, t.bestReward.y, t.backdropDistance - 0.5f},
            {0.9f, halfHeight * 2.2f, 0.01f}, Color(1.0f, 0.85f, 0.5f, 0.07f), {0, 0, a});
        Material& rm = ray.GetComponent<MeshRenderer>()->material();
        rm.unlit = true;
        // Additive blending lets the faint rays add up where they cross, so the middle of the fan
        // is the brightest.
        rm.additive = true;
        ray.GetComponent<MeshRenderer>()->castShadows = false;
    }
}

// --- The panel ---------------------------------------------------------------------------

void BuildHeader(ChestroomManager& room, Transform& panel) {
    // Made before the other header parts, so that it lies behind them: later siblings are drawn on
    // top.
    Image& bar = UiImage("chestroomHeader", &panel, {{0.5f, 1.0f}, {0, 0}, {1400, 300}}, "shade",
                         Color(0.06f, 0.03f, 0.12f, 0.85f));
    (void)bar;
    UiText("chestroomTitle", &panel, {{0.5f, 1.0f}, {0, -60}, {900, 110}}, "TREASURE ROOM", 84,
           kGoldText);
    Image& pill =
        UiImage("chestroomMoney", &panel, {{1.0f, 1.0f}, {-30, -185}, {330, 100}}, "pill", kDim);
    Image& coin =
        UiImage("chestroomCoin", &pill.transform(), {{0.0f, 0.5f}, {10, 0}, {84, 84}}, "coin");
    room.flyingMoneyTransf1 = &coin.transform();
    Text& money = UiText("chestroomMoneyText", &pill.transform(),
                         {{0.0f, 0.5f}, {106, 0}, {210, 90}}, "0", 56, kGoldText);
    money.alignment = TextAnchor::MiddleLeft;
    room.moneyText = &money;
    UiText("bestRewardCaption", &panel, {{0.5f, 1.0f}, {0, -330}, {520, 80}}, "BEST REWARD", 50,
           Color::white);
    Image& best =
        UiImage("bestRewardMoney", &panel, {{0.5f, 1.0f}, {0, -440}, {360, 110}}, "pill", kDim);
    UiImage("bestRewardMoneyCoin", &best.transform(), {{0.0f, 0.5f}, {12, 0}, {90, 90}}, "coin");
    // The text comes from the manager's own prize constant, so the amount shown cannot drift from
    // it.
    Text& amount =
        UiText("bestRewardMoneyText", &best.transform(), {{0.0f, 0.5f}, {115, 0}, {230, 100}},
               std::to_string(ChestroomManager::kBestMoneyPrize), 64, kGoldText);
    amount.alignment = TextAnchor::MiddleLeft;
    room.bestRewardMoneyObj = &best.gameObject();
    best.gameObject().SetActive(false);
}

void BuildFooter(ChestroomManager& room, Transform& panel) {
    // The buttons live under the canvas, apart from the manager, so their listeners capture a
    // handle instead of a reference. If the manager is gone when a button is pressed, the handle
    // tests false and the press does nothing.
    Handle<ChestroomManager> owner(room);
    RectTransform& keys = UiNode("keysParent", &panel, {{0.5f, 0.0f}, {0, 200}, {520, 150}});
    room.keysParentObj = &keys.gameObject();
    for (int k = 0; k < ChestroomManager::kKeysPerVisit; ++k) {
        Image& slot =
            UiImage("keySlot" + std::to_string(k), &keys.transform(),
                    {{0.5f, 0.5f}, {-160.0f + 160.0f * static_cast<float>(k), 0}, {130, 130}},
                    "circle", kDim);
        Image& key = UiImage("key" + std::to_string(k), &slot.transform(),
                             {{0.5f, 0.5f}, {0, 0}, {110, 110}}, "key");
        // The manager gets the key picture, not the slot behind it, so a key can be hidden while
        // its empty slot stays in view.
        room.keyObjs[static_cast<size_t>(k)] = &key.gameObject();
    }
    room.keysLeftText = &UiText("keysLeftText", &panel, {{0.5f, 0.0f}, {0, 340}, {800, 100}},
                                "Open 3 Chests", 66, Color::white);

    // Takes nearly the same spot as keysLeftText, and the continue button below does the same with
    // the row of keys. Both buttons start hidden; showing either along with its counterpart would
    // overlap the two.
    Button& more =
        UiButton("get3KeysBtn", &panel, {{0.5f, 0.0f}, {0, 330}, {620, 150}}, "+3 KEYS", kGreen);
    UiImage("get3KeysVideo", &more.transform(), {{0.0f, 0.5f}, {34, 6}, {90, 90}}, "play");
    UiImage("get3KeysKey", &more.transform(), {{1.0f, 0.5f}, {-34, 6}, {90, 90}}, "key");
    more.onClick.AddListener([owner] {
        if (owner) owner->Get3Keys();
    });
    room.get3KeysBtnObj = &more.gameObject();
    more.gameObject().SetActive(false);

    Button& go = UiButton("continueButton", &panel, {{0.5f, 0.0f}, {0, 185}, {460, 110}},
                          "No, Thanks", Color::FromBytes(120, 110, 150));
    go.onClick.AddListener([owner] {
        if (owner) owner->ExitChestroom();
    });
    room.continueBtnObj = &go.gameObject();
    go.gameObject().SetActive(false);
}

void BuildBills(ChestroomManager& room, Transform& panel) {
    RectTransform& bills = UiNode("flyingMoney", &panel, {{0.0f, 0.0f}, {0, 0}, {10, 10}});
    room.flyingMoneyTransf0 = &bills.transform();
    for (int n = 0; n < ChestroomManager::kBillCount; ++n) {
        // A loose fan, so the bills leave the chest as a flutter rather than a stack.
        const float a = static_cast<float>(n);
        Image& bill = UiImage(
            "bill" + std::to_string(n), &bills.transform(),
            {{0.5f, 0.5f}, {std::sin(a * 2.3f) * 40.0f, std::cos(a * 1.7f) * 30.0f}, {120, 75}},
            "bill");
        bill.transform().SetLocalEulerAngles({0, 0, std::sin(a * 3.1f) * 40.0f});
        bill.gameObject().SetActive(false);
    }
}

}  // namespace

// Three layers of one opening effect: a spray of small gold bits, a few large pale puffs that fade
// quickly, and slower pink bits that last longest.
std::array<Template, 3> ChestBurstTemplates() {
    return {PooledBurstTemplate({"OpenPS1", 36, MinMax(0.5f, 0.9f), MinMax(2.5f, 5.0f),
                                 MinMax(0.08f, 0.18f), kGold, 0.8f, kChestBurstShape, 0.3f, 0.1f}),
            PooledBurstTemplate({"OpenPS2", 10, MinMax(0.3f, 0.5f), MinMax(0.5f, 1.2f),
                                 MinMax(0.6f, 1.0f), Color::white.WithAlpha(0.7f), 0.0f,
                                 kChestBurstShape, 0.3f, 0.1f}),
            PooledBurstTemplate({"OpenPS3", 24, MinMax(0.7f, 1.1f), MinMax(2.0f, 3.5f),
                                 MinMax(0.1f, 0.16f), Color::FromBytes(255, 120, 200), 0.5f,
                                 kChestBurstShape, 0.3f, 0.1f})};
}

void BuildBossStageAndChestroom(Scene& scene, const GameplayTuning& tuning) {
    // Comes before the early return below, so the boss is registered even when there is no camera
    // or canvas for a treasure room.
    RegisterBossTemplate({tuning.boss.attackSpeed, tuning.boss.scale});

    const GameplayTuning::Chestroom& t = tuning.chestroom;
    ChestroomManager& room =
        scene.CreateObject("ChestroomManager").AddComponent<ChestroomManager>();
    room.openCD = t.openCD;
    Camera* camera = Camera::main();
    GameManager* gm = GameManager::Instance();
    Transform* canvas = gm ? gm->refs.canvas.Get() : nullptr;
    // In this case the manager exists with its openCD set, but none of the room, panel or chest
    // references are filled in.
    if (!camera || !canvas) return;

    RectTransform& panel = UiFill("chestroomPanel", canvas);
    room.chestroomPanel = &panel.gameObject();
    // The item panel a chest's hat or skin opens must stay above the room.
    // (It is hidden now, so it is reached through its manager: a search by name sees only
    // active objects.)
    RareItemUnlock* rare = RareItemUnlock::Instance();
    // Three conditions guard the move: the item manager exists, its panel exists, and that panel
    // is a child of the same canvas. Sibling indices can only be compared under one parent.
    if (SceneObject* itemPanel = rare ? rare->rareItemUnlockPanel.Get() : nullptr;
        itemPanel && itemPanel->transform().parent() == canvas) {
        // The new panel takes the item panel's place in the order and pushes it one further on, so
        // the item panel is still drawn later, on top.
        panel.transform().SetSiblingIndex(itemPanel->transform().GetSiblingIndex());
    }

    // As a child of the camera the room moves with it, and positions below are in camera space,
    // with +z pointing into the view.
    SceneObject& roomObj = Node(camera->transform(), "ChestroomRoom");
    room.roomObj = &roomObj;
    BuildBackdrop(roomObj.transform(), t, camera->fieldOfView);
    SceneObject& grid = Node(roomObj.transform(), "Chests", {0, 0, t.distance});
    // The position in room.chests equals the chest's own index, which also sets its place in the
    // grid.
    for (int i = 0; i < ChestroomManager::kChestCount; ++i)
        room.chests[static_cast<size_t>(i)] =
            &BuildChest(grid.transform(), i, t, panel.transform());

    SceneObject& best = Node(roomObj.transform(), "BestReward", t.bestReward);
    best.transform().SetLocalEulerAngles({-20, 0, 0});
    // Hats and skins have separate lists at different heights, as a hat preview is just the hat
    // while a skin preview is a whole body.
    SceneObject& bestHats = Node(best.transform(), "BestRewardHats", {0, -0.3f, 0});
    HatPreviews(bestHats.transform(), 3.0f, false);
    room.bestRewardHatsTransf = &bestHats.transform();
    SceneObject& bestSkins = Node(best.transform(), "BestRewardSkins", {0, -0.6f, 0});
    SkinPreviews(bestSkins.transform(), 1.0f, false);
    room.bestRewardSkinsTransf = &bestSkins.transform();

    // The won item rises out of its chest; the lists move to that chest when it opens.
    SceneObject& wonHats = Node(grid.transform(), "ChestHats");
    HatPreviews(wonHats.transform(), 2.6f, true);
    for (int i = 0; i < kHatCount; ++i)
        wonHats.transform().GetChild(i).localPosition = {0, 0.95f, 0};
    // Index kHatCount is the pedestal, which exists only because withGlow was passed as true
    // above. The skins below rely on the same rule.
    wonHats.transform().GetChild(kHatCount).localPosition = {0, 0.64f, 0};
    room.chestHatsTransf = &wonHats.transform();
    SceneObject& wonSkins = Node(grid.transform(), "ChestSkins");
    SkinPreviews(wonSkins.transform(), 0.8f, true);
    for (int i = 0; i < kSkinCount; ++i)
        wonSkins.transform().GetChild(i).localPosition = {0, 0.62f, 0};
    wonSkins.transform().GetChild(kSkinCount).localPosition = {0, 0.64f, 0};
    room.chestSkinsTransf = &wonSkins.transform();

    // Creation order is drawing order. The chests' money labels are already on the panel, so the
    // header and footer lie over them, and the bills come last to fly above everything else there.
    BuildHeader(room, panel.transform());
    BuildFooter(room, panel.transform());
    BuildBills(room, panel.transform());

    // Hidden only once all is wired up. The panel and the 3D room belong to different parents, so
    // each has to be switched separately.
    panel.gameObject().SetActive(false);
    roomObj.SetActive(false);
}

}  // namespace hb
