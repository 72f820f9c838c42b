/*
 * Assembles the shop from code: the shared objects and services, a lit 3D stage with the preview
 * fighter, and a canvas of tabs, item grids and purchase buttons. The builders create the
 * ShopManager first, then fill its pointers and lists as they lay out each part, and button
 * presses come back to it through OnClick. The preview is not wired to the manager here:
 * PreviewPose watches ShopModel each frame and reacts to what it finds there. Tabs, pages and
 * sprites share one slot order, 0 to 3 for weapons, shields, hats and skins, so a change to that
 * order must reach them all.
 */
#include "scenes/shop/shop_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/default_skin.h"
#include "battle/shop_model.h"
#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_registry.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/device/fps_manager.h"
#include "framework/sound/sound_manager.h"
#include "progression/shop_manager.h"
#include "record/g_system.h"
#include "record/user_data.h"
#include "scenes/content/gradient_backdrop.h"
#include "scenes/shared/battle_setup.h"
#include "scenes/shared/debug_panel.h"
#include "scenes/shared/gameplay_tuning.h"
#include "scenes/shared/item_icons.h"
#include "scenes/shared/services_setup.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

constexpr Color kBackdrop = Color::FromBytes(92, 70, 160);
constexpr Color kHorizon = Color::FromBytes(150, 122, 214);
using palette::kBlue;
using palette::kCard;
using palette::kGreen;
using palette::kInk;
constexpr Color kTabIdle = Color::FromBytes(70, 66, 120);
constexpr Color kTabSelected = palette::kGold;
constexpr Color kGold = Color::FromBytes(255, 210, 60);

constexpr float kReferenceWidth = 1080.0f, kReferenceHeight = 1920.0f;
constexpr int kColumns = 6;
constexpr float kPageLift = 90.0f;
// Above the ad banner that runs along the bottom of the screen.
constexpr float kButtonsY = 180.0f;
// Cells are 88 wide at a pitch of 96, leaving 8 units between neighbours. Six columns make a grid
// 576 wide.
constexpr float kCellPitch = 96.0f;
constexpr float kCellSize = 88.0f;
// Indexed by slot, and also used to name the tab and page objects.
constexpr const char* kTabNames[] = {"WEAPONS", "SHIELDS", "HATS", "SKINS"};
// The icon each tab shows: an item of its own slot.
constexpr int kTabIconItem[] = {0, 0, 1, 3};

// The preview turns a little to each side so the items read from more than one angle.
class Sway : public Component {
public:
    float baseYaw = 180.0f;
    float amplitude = 28.0f;  // degrees
    float period = 6.0f;      // seconds

protected:
    void Update() override {
        elapsed_ += Time::deltaTime();
        // One full swing per period: from 180 degrees, the yaw reaches 208 after 1.5 seconds,
        // returns to 180 at 3 and reaches 152 at 4.5.
        const float yaw = baseYaw + amplitude * std::sin(6.2831853f * elapsed_ / period);
        transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    }

private:
    float elapsed_ = 0;
};

// The preview stands ready with a weapon in hand, idles without one, and cheers for a
// moment whenever its look changes, so every choice gets an answer.
class PreviewPose : public Component {
public:
    static constexpr float kCheerTime = 1.4f;
    static constexpr float kFade = 0.2f;

protected:
    void Update() override {
        const ShopModel* model = ShopModel::Instance();
        const DefaultSkin* skin = model ? model->defaultSkin.Get() : nullptr;
        // Model, skin and animator are looked up again each frame, so no pointer is kept from one
        // frame to the next. While any of them is missing the pose simply waits, and the
        // remembered look stays as it was.
        Animator* animator = skin ? skin->gameObject().GetComponent<Animator>() : nullptr;
        if (!animator) return;
        // The fallback is a member so that the reference can bind to a lasting string. A literal
        // in its place would build a temporary string every frame.
        const std::string& mesh = skin->meshRenderer ? skin->meshRenderer->sharedMesh.id : none_;
        // The first look found is recorded without a cheer, because seen_ is still false;
        // otherwise opening the shop would count as a choice. Later changes restart the full 1.4
        // seconds, even in the middle of a cheer.
        if (model->equippedItems != items_ || model->templateIndex != body_ || mesh != mesh_) {
            if (seen_) cheer_ = kCheerTime;
            items_ = model->equippedItems;
            body_ = model->templateIndex;
            mesh_ = mesh;  // copies only when the look changed
            seen_ = true;
        }
        cheer_ -= Time::deltaTime();
        // A running cheer wins over both idles. After it, slot 0 decides: -1 there means no weapon
        // is held.
        const std::string_view state = cheer_ > 0                      ? "Celebrate1"
                                       : model->equippedItems[0] != -1 ? "SwordAndShieldIdle"
                                                                       : "Idle";
        // The fade is requested only on a change of state. A second choice during a cheer
        // therefore prolongs it without starting the clip again.
        if (!animator->IsName(state)) animator->CrossFade(state, kFade);
    }

private:
    std::array<int, 3> items_{};
    int body_ = -1;
    std::string mesh_;
    const std::string none_;
    bool seen_ = false;
    float cheer_ = 0;
};

// The outline of a cell's rounded tile (the icons' own shape), `width` thick.
void CellOutline(SpriteCanvas& c, float width, const Color& color, float soft = 0) {
    c.Shape(
        [width](glm::vec2 p) {
            // Signed distance to a rounded square centred on 50, with half-size 46 and corner
            // radius 16; the inner half-size 30 is what remains once the radius is taken off. At p
            // = (96, 50), d is (16, -30) and the distance is 16 + 0 - 16 = 0, exactly on the edge.
            const glm::vec2 d = glm::abs(p - glm::vec2(50)) - glm::vec2(46 - 16);
            const float box =
                glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - 16;
            // Taking the absolute value turns the filled tile into a line centred on its edge.
            // With width 7 the result is negative from 3.5 units inside the edge to 3.5 outside.
            return std::abs(box) - width * 0.5f;
        },
        {0, 0}, {100, 100}, color, soft);
}

void RegisterShopSprites() {
    // Registered sprites may already be there from an earlier build of the scene, so each id is
    // looked up before it is painted.
    if (!SpriteRegistry::Find("shop_selected")) {
        SpriteRegistry::RegisterPainted("shop_selected", [](SpriteCanvas& c) {
            CellOutline(c, 7.0f, kGreen);
            c.Circle({82, 82}, 14, kGreen);
            c.Polyline({{75, 82}, {80, 76}, {90, 88}}, 4.5f, Color::white);
        });
    }
    if (!SpriteRegistry::Find("shop_highlight")) {
        SpriteRegistry::RegisterPainted("shop_highlight", [](SpriteCanvas& c) {
            CellOutline(c, 10.0f, Color::FromBytes(255, 230, 90), 3);
        });
    }
}

template <class Fn>
void OnClick(Button& button, ShopManager& shop, Fn fn) {
    // The listener holds a handle instead of the reference, so a press after the manager is gone
    // does nothing. The action is stored by value and must be callable as const, because the
    // listener's lambda is not mutable.
    Handle<ShopManager> owner(shop);
    button.onClick.AddListener([owner, fn] {
        if (ShopManager* s = owner.Get()) fn(*s);
    });
}

void BuildStage(Scene& scene) {
    // The settings are static and would otherwise carry over from the scene before. The reset has
    // to come first, or it would wipe the values set below.
    RenderSettings::Reset();
    RenderSettings::sunDirection = {-0.3f, -1.0f, 0.6f};
    RenderSettings::sunIntensity = 0.9f;
    RenderSettings::ambientLight = Color::FromBytes(120, 110, 150);

    SceneObject& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    Camera& camera = cameraObj.AddComponent<Camera>();
    camera.backgroundColor = kBackdrop;
    camera.fieldOfView = 40.0f;
    // Set back and looking down past the model, so it stands in the upper part of the
    // screen, above the tabs and the grid.
    cameraObj.transform().SetPosition({0.0f, 1.1f, -6.4f});
    // The aim is worked out from the camera's position, so the position is set first. Falling 1.86
    // units over 6.4 tilts the view about 16 degrees downwards.
    cameraObj.transform().LookAt({0.0f, -0.76f, 0.0f});

    SceneObject& pedestal = scene.CreateObject("Pedestal");
    pedestal.transform().localPosition = {0.0f, -0.06f, 0.0f};
    pedestal.transform().localScale = {1.3f, 0.06f, 1.3f};
    Material top;
    top.name = "shop_pedestal";
    top.color = Color::FromBytes(255, 206, 84);
    pedestal.AddComponent<MeshRenderer>(Mesh::Cylinder(), top);
    // A sky that deepens upwards behind the stage; the floor fades into its lowest band.
    static constexpr std::array<float, 3> kSkyYs = {-1.0f, -0.1f, 1.0f};
    // The two lowest stops share one colour, so the sky is flat up to -0.1 and deepens only above
    // it. That flat colour is also the fog's, which is what lets the floor melt into the sky;
    // change the two together.
    static constexpr std::array<Color, 3> kSkyColors = {kHorizon, kHorizon,
                                                        Color::FromBytes(64, 44, 130)};
    SceneObject& sky = scene.CreateObject("Backdrop");
    sky.transform().localPosition = {0.0f, 3.0f, 14.0f};
    sky.transform().localScale = {30.0f, 12.0f, 1.0f};
    Material skyLook;
    skyLook.name = "shop_backdrop";
    skyLook.unlit = true;
    sky.AddComponent<MeshRenderer>(GradientBackdropMesh("shop_backdrop", kSkyYs, kSkyColors),
                                   skyLook)
        .castShadows = false;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = kHorizon;
    // The stage at the origin is about 6.5 units from the camera, just short of where the fog
    // begins, so the fighter keeps its full colours while the floor behind it fades.
    RenderSettings::fogStartDistance = 7.0f;
    RenderSettings::fogEndDistance = 18.0f;

    SceneObject& floor = scene.CreateObject("Floor");
    floor.transform().localPosition = {0.0f, -0.13f, 0.0f};
    floor.transform().localScale = {30.0f, 1.0f, 30.0f};
    Material ground;
    ground.name = "shop_floor";
    ground.color = Color::FromBytes(140, 112, 206);
    floor.AddComponent<MeshRenderer>(Mesh::Plane(), ground);

    SceneObject& model = scene.CreateObject("ShopModel");
    model.AddComponent<ShopModel>();
    model.AddComponent<Sway>();
    model.AddComponent<PreviewPose>();
}

void BuildTopBar(ShopManager& shop, Transform& canvas) {
    // Sized for the narrowest phones, where the height-fitted canvas is under 900 wide.
    Button& back =
        UiButton("backButton", &canvas, {{0.0f, 1.0f}, {30, -40}, {220, 110}}, "BACK", kBlue);
    OnClick(back, shop, [](ShopManager& s) { s.BackToGame(); });
    // Shifted left of centre because the money panel is wider than the back button. On a canvas
    // 886 wide the button ends at 250, the title spans 303 to 543 and the panel starts at 566.
    UiText("shopTitle", &canvas, {{0.5f, 1.0f}, {-20, -45}, {240, 110}}, "SHOP", 84, kGold);
    Image& money = UiImage("moneyPanel", &canvas, {{1.0f, 1.0f}, {-30, -45}, {290, 100}}, "pill",
                           kInk.WithAlpha(0.75f));
    UiImage("moneyIcon", &money.transform(), {{0.0f, 0.5f}, {12, 0}, {78, 78}}, "coin");
    shop.moneyText = &UiText("moneyText", &money.transform(), {{1.0f, 0.5f}, {-24, 2}, {180, 84}},
                             "0", 54, Color::white);
    shop.moneyText->alignment = TextAnchor::MiddleRight;
}

void BuildTabs(ShopManager& shop, Transform& canvas) {
    // The centre pivot puts the row's middle 770 below the canvas top, so idle tabs reach down to
    // 845, just above the card that begins at 850.
    RectTransform& tabs =
        UiNode("tabs", &canvas, {{0.5f, 1.0f}, {0, -770}, {1000, 150}, {0.5f, 0.5f}});
    shop.btnsTransf = &tabs.transform();
    for (int i = 0; i < ShopManager::kSlots; ++i) {
        // Centres fall at -375, -125, 125 and 375. Tabs 236 wide then leave gaps of 14 and stay
        // inside the 1000-wide row.
        const float x = -375.0f + 250.0f * static_cast<float>(i);
        // Laid out from the tabs' centre line, so raising one moves only its local y.
        Button& hit = UiImageButton(std::string("tab") + kTabNames[i], &tabs.transform(),
                                    {{0.5f, 0.5f}, {x, 0}, {236, 150}, {0.5f, 0.5f}}, "panel",
                                    Color(1, 1, 1, 0));
        // The press lands on the fully transparent button picture. The faces drawn over it do not
        // catch the pointer, so swapping them never affects the click.
        OnClick(hit, shop, [i](ShopManager& s) { s.ChangeShop(i); });
        for (int look = 0; look < 2; ++look) {
            const bool selected = look == 1;
            Image& face = UiImage(selected ? "selected" : "idle", &hit.transform(),
                                  {{0.5f, 0.5f}, {0, 0}, {236, 150}}, "panel_lip",
                                  selected ? kTabSelected : kTabIdle);
            UiImage("icon", &face.transform(), {{0.5f, 0.5f}, {0, 18}, {96, 96}},
                    ItemIconId(i, kTabIconItem[i]));
            Text& label = UiText("label", &face.transform(), {{0.5f, 0.0f}, {0, 8}, {230, 44}},
                                 kTabNames[i], 30, selected ? kInk : Color::white);
            label.shadow.enabled = !selected;
            // Both looks are built for every tab and one of them is shown. For tab 0 that is the
            // selected face; for tab 2 the idle face passes, since false == false.
            face.gameObject().SetActive(selected == (i == 0));
        }
        // Raises the first tab by hand to match the one page that starts active in BuildPages.
        // Changing the opening tab means changing both places and the face test above.
        if (i == 0) hit.transform().localPosition = {x, ShopManager::kSelectedTabY, 0.0f};
    }
}

// One page per tab: a card behind the grid and the grid of cells, wired to the selection.
void BuildPages(ShopManager& shop, Transform& canvas) {
    RectTransform& pages = UiFill("shops", &canvas);
    shop.shopsTransf = &pages.transform();
    for (int slot = 0; slot < ShopManager::kSlots; ++slot) {
        // Hung above the canvas's top edge, so the grid's fixed offset below the page puts
        // it under the tabs with room for the buttons and the banner at the bottom.
        RectTransform& page = UiNode(std::string("page") + kTabNames[slot], &pages.transform(),
                                     {{0.5f, 1.0f}, {0, kPageLift}, {1080, 1920}, {0.5f, 1.0f}});
        // Replaces the fixed 1080 width with anchors that span the parent. The offsets are
        // measured from the anchors, so they are set afterwards; they keep the page 1920 high and
        // 90 above the top edge.
        page.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        page.SetOffsetMin({0.0f, kPageLift - 1920.0f});
        page.SetOffsetMax({0.0f, kPageLift});
        // Weapons, shields and hats get an extra first cell for wearing nothing. A skin can only
        // be exchanged for another, so its grid has no such cell.
        const bool takeOff = slot < 3;
        const int count = UserData::itemCounts[static_cast<size_t>(slot)];
        const int cells = count + (takeOff ? 1 : 0);
        // Rounds up, so a partly filled last row still counts: 13 cells give (13 + 5) / 6 = 3
        // rows.
        const int rows = (cells + kColumns - 1) / kColumns;
        // As wide as the screen allows, margins aside, like the grid FitScreenSize narrows.
        RectTransform& card =
            *UiImage("card", &page.transform(),
                     {{0.5f, 1.0f}, {0, -850 - kPageLift}, {1040, 710}, {0.5f, 1.0f}}, "panel",
                     kCard)
                 .rectTransform();
        // The page's lift is subtracted again, so the card runs from 850 to 1560 below the
        // column's top. On the 1920-high layout its lower edge is 360 above the bottom, 20 clear
        // of the purchase buttons, whose tops are at 340.
        card.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        card.SetOffsetMin({20.0f, -850.0f - kPageLift - 710.0f});
        card.SetOffsetMax({-20.0f, -850.0f - kPageLift});
        RectTransform& grid =
            UiNode("grid", &page.transform(),
                   {{0.5f, 1.0f},
                    {0, ShopManager::kGridY},
                    {kColumns * kCellPitch, static_cast<float>(rows) * kCellPitch},
                    {0.5f, 1.0f}});
        shop.itemGrids[static_cast<size_t>(slot)] = &grid.transform();
        for (int k = 0; k < cells; ++k) {
            // With a take-off cell, cell 0 stands for item -1 and cell 1 for item 0; without one,
            // cell and item numbers agree. The item number, not the cell number, goes into the
            // name and the click.
            const int item = takeOff ? k - 1 : k;
            // Positions are cell centres, measured from the grid's top middle. Cell 7 is column 1
            // of row 1: x = (1 - 2.5) * 96 = -144 and y = -1.5 * 96 = -144.
            const float x = (static_cast<float>(k % kColumns) - (kColumns - 1) * 0.5f) * kCellPitch;
            const float y = -(static_cast<float>(k / kColumns) + 0.5f) * kCellPitch;
            Button& button =
                UiImageButton("cell" + std::to_string(item), &grid.transform(),
                              {{0.5f, 1.0f}, {x, y}, {kCellSize, kCellSize}, {0.5f, 0.5f}},
                              item == -1 ? kNoItemIcon : kLockedIcon);
            // The slot is settled here, while building, so each listener carries just its item
            // number, copied out of the loop.
            switch (slot) {
                case 0:
                    OnClick(button, shop, [item](ShopManager& s) { s.SelectWeapon(item); });
                    break;
                case 1:
                    OnClick(button, shop, [item](ShopManager& s) { s.SelectShield(item); });
                    break;
                case 2:
                    OnClick(button, shop, [item](ShopManager& s) { s.SelectHat(item); });
                    break;
                default:
                    OnClick(button, shop, [item](ShopManager& s) { s.SelectSkin(item); });
                    break;
            }
            UiImage("video", &button.transform(), {{1.0f, 0.0f}, {-4, 4}, {40, 40}}, "play")
                .gameObject()
                .SetActive(false);
        }
        // One marker serves the whole grid. It is created after the cells so that it is drawn over
        // them.
        Image& marker = UiImage("selectedMarker", &grid.transform(),
                                {{0.5f, 1.0f}, {0, 0}, {kCellSize, kCellSize}}, "shop_selected");
        marker.gameObject().SetActive(false);
        shop.itemSelected[static_cast<size_t>(slot)] = &marker.transform();
        page.gameObject().SetActive(slot == 0);
    }
    // The highlight and the unlock effect belong to the column and not to a page, so hiding a page
    // does not hide them, and being created later they lie above the grids.
    Image& highlight = UiImage("buyHighlight", &canvas,
                               {{0.5f, 0.5f}, {0, 0}, {kCellSize, kCellSize}}, "shop_highlight");
    highlight.gameObject().SetActive(false);
    shop.buyHighlight = &highlight.transform();
    Image& effect = UiImage("unlockEffect", &canvas, {{0.5f, 0.5f}, {0, 0}, {kCellSize, kCellSize}},
                            kLockedIcon);
    effect.gameObject().SetActive(false);
    shop.unlockEffectImgRect = effect.rectTransform();
}

void BuildBuyButtons(ShopManager& shop, Transform& canvas) {
    // At fixed fractions of the width, so both fit a narrow phone and spread on a wide one.
    Button& buy = UiImageButton("buyRandomButton", &canvas,
                                {{0.3f, 0.0f}, {0, kButtonsY}, {440, 160}, {0.5f, 0.0f}},
                                "panel_lip", kGreen);
    OnClick(buy, shop, [](ShopManager& s) { s.BuyRandom(); });
    UiText("buyRandomLabel", &buy.transform(), {{0.5f, 1.0f}, {0, -14}, {420, 64}}, "BUY RANDOM",
           44, Color::white);
    UiImage("buyRandomCoin", &buy.transform(), {{0.5f, 0.0f}, {-90, 22}, {64, 64}}, "coin");
    shop.buyRandomPriceTxt = &UiText("buyRandomPrice", &buy.transform(),
                                     {{0.5f, 0.0f}, {40, 20}, {220, 70}}, "300", 54, kGold);
    shop.buyRandomBtnObj = &buy.gameObject();

    Button& video = UiButton("videoMoneyButton", &canvas,
                             {{0.77f, 0.0f}, {0, kButtonsY}, {320, 160}, {0.5f, 0.0f}}, "", kBlue);
    OnClick(video, shop, [](ShopManager& s) { s.Get150Money(); });
    UiImage("videoMoneyIcon", &video.transform(), {{0.0f, 0.5f}, {22, 6}, {80, 80}}, "play");
    UiText("videoMoneyLabel", &video.transform(), {{1.0f, 0.5f}, {-22, 6}, {200, 90}}, "+150", 58,
           kGold);
}

}  // namespace

void BuildShopScene(Scene& scene) {
    // GSystem, the sound manager and the services live through loads; a shop opened first
    // makes its own.
    if (!GSystem::Instance()) scene.CreateObject("GSystem").AddComponent<GSystem>();
    if (!SoundManager::Instance()) scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The desktop build ranks the machine it runs on by the stand-in hardware score.
    scene.CreateObject("FPSManager")
        .AddComponent<FPSManager>(DevicePlatform::Desktop,
                                  std::make_unique<MachineHardwareScore>());
    BuildServices(scene);
    BuildDebugPanel(scene);
    GameplayTuning tuning;
    std::string error;
    // A missing file is passed over quietly and the built-in tuning stays. A file that cannot be
    // loaded is logged, and the scene is built all the same.
    if (std::optional<std::filesystem::path> file = Resources::Resolve("gameplay.json")) {
        if (!LoadGameplayTuning(*file, tuning, error)) Log::Error(error);
    }
    BuildGlobalAssets(scene, tuning.battle);
    RegisterShopSprites();
    BuildStage(scene);

    Canvas& canvas = Canvas::Create("ShopCanvas");
    // The layout fits the screen's height; the shop narrows its rows for taller phones.
    canvas.matchWidthOrHeight = 1.0f;
    // Created before the layout, because the builders below store their pointers in it and bind
    // their buttons to it.
    ShopManager& shop = canvas.gameObject().AddComponent<ShopManager>();
    // Each list is indexed by item number, so the take-off cell has no entry: cell k of a weapon
    // grid matches weaponSprites[k - 1].
    for (int i = 0; i < UserData::itemCounts[0]; ++i)
        shop.weaponSprites.push_back(ItemIconId(0, i));
    for (int i = 0; i < UserData::itemCounts[1]; ++i)
        shop.shieldSprites.push_back(ItemIconId(1, i));
    for (int i = 0; i < UserData::itemCounts[2]; ++i) shop.hatSprites.push_back(ItemIconId(2, i));
    for (int i = 0; i < UserData::itemCounts[3]; ++i) shop.skinSprites.push_back(ItemIconId(3, i));
    BuildTopBar(shop, canvas.transform());
    // The pages first, so the raised tab stands in front of the card.
    // The grid's card and the buttons keep to a phone-wide column on a wide window.
    const float canvasWidth = kReferenceHeight * static_cast<float>(Screen::width()) /
                              static_cast<float>(std::max(Screen::height(), 1));
    // Full canvas height, since the anchors stretch vertically and the size adds 0. A 1080 x 2340
    // screen gives a width of 886, while a 1920 x 1080 window would give 3413 and is held to 1080.
    // The width is computed once, during the build.
    RectTransform& column = RectTransform::Create("column", &canvas.transform());
    column.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    column.SetSizeDelta({std::min(kReferenceWidth, canvasWidth), 0.0f});
    column.SetAnchoredPosition({0.0f, 0.0f});
    BuildPages(shop, column.transform());
    BuildTabs(shop, canvas.transform());
    BuildBuyButtons(shop, column.transform());
}

}  // namespace hb
