/*
 * Paints the two procedural sprites of the result screens and builds the rare item's progress and
 * unlock panels. BuildRarePanels creates RareItemUnlock, and the two builders fill its fields with
 * the objects it needs to show, hide or change. Both panels start inactive, as do the stars and
 * item previews inside them. The victory panels must already be in the game manager's references,
 * because they are copied from there at the end.
 */
#include <cmath>
#include <string>

#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/ui_motion.h"
#include "match/game_manager.h"
#include "progression/rare_item_unlock.h"
#include "record/user_data.h"
#include "scenes/gameplay/result_panels_parts.h"
#include "scenes/shared/item_icons.h"

namespace hb::result_ui {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kOutline = Color::FromBytes(43, 35, 64);
// Item slot numbers, used both to choose an icon through ItemIconId and to index
// UserData::itemCounts, so one constant keeps pictures and counts in step.
constexpr int kHatSlot = 2;
constexpr int kSkinSlot = 3;

// A faint disc with a dark key shape over it: the ring is the bow, the long line the shaft and the
// two short lines the teeth. All parts share one translucent colour.
void KeySlot(SpriteCanvas& c) {
    const Color hole = kOutline.WithAlpha(0.45f);
    c.Circle({50, 50}, 46, Color::white.WithAlpha(0.10f));
    c.Ring({32, 62}, 18, 10, hole);
    c.Line({44, 52}, {84, 16}, 10, hole);
    c.Line({70, 30}, {80, 40}, 8, hole);
    c.Line({60, 38}, {68, 46}, 8, hole);
}

// Twelve soft wedges around the centre; tinted and turned by the panel.
void PaintRays(SpriteCanvas& c) {
    constexpr int kWedges = 12;
    for (int i = 0; i < kWedges; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kWedges;
        // Half of a wedge's angle. Twelve wedges stand 30 degrees apart, and half is 15 * 0.45 =
        // 6.75 degrees, so each wedge covers 13.5 degrees and leaves a gap of 16.5.
        const float half = kPi / kWedges * 0.45f;
        const glm::vec2 o{50, 50};
        c.Polygon({o, o + 50.0f * glm::vec2(std::cos(a - half), std::sin(a - half)),
                   o + 50.0f * glm::vec2(std::cos(a + half), std::sin(a + half))},
                  Color::white.WithAlpha(0.8f), 2.5f);
    }
    // Covers the centre, where the points of all twelve wedges meet.
    c.Circle({50, 50}, 16, Color::white.WithAlpha(0.6f), 10);
}

// Registers an id only if it is not yet known, so building the panels again is harmless and a
// sprite already registered under that id is kept.
void Painted(const std::string& id, SpritePainter painter) {
    if (!SpriteRegistry::Find(id))
        SpriteRegistry::RegisterPainted(id, std::move(painter), {256, 256});
}

}  // namespace

void RegisterResultSprites() {
    Painted("key_slot", KeySlot);
    Painted("rays", PaintRays);
}

namespace {

void BuildProgressPanel(RareItemUnlock& rare, Transform& canvas) {
    Image& panel = UiBlocker("rareItemProgressPanel", &canvas, {{0.5f, 0.5f}, {0, 80}, {920, 820}},
                             "panel", kCard);
    rare.rareItemProgressPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    UiText("rareProgressTitle", root, {{0.5f, 1.0f}, {0, -40}, {860, 110}}, "RARE ITEM", 80, kGold);
    Rays("rareProgressRays", root, {{0.5f, 0.5f}, {0, 60}, {560, 560}}, kGold.WithAlpha(0.35f));
    rare.rareItemImage = &UiImage("rareItemImage", root, {{0.5f, 0.5f}, {0, 60}, {320, 320}},
                                  ItemIconId(kHatSlot, 0));
    for (int i = 0; i < RareItemUnlock::kNodeCount; ++i) {
        // Nodes are 160 apart starting at -320, which centres a row of five. A link sits 80 left
        // of its node, so for i = 1 the node is at -160 and the link at -240; the first node has
        // none.
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        if (i > 0) {
            UiImage("rareNodeLink" + std::to_string(i), root,
                    {{0.5f, 0.0f}, {x - 80, 160}, {90, 14}}, "pill", kGlass.WithAlpha(0.4f));
        }
        Image& slot = UiImage("rareNodeSlot" + std::to_string(i), root,
                              {{0.5f, 0.0f}, {x, 160}, {118, 118}, {0.5f, 0.5f}}, "circle",
                              kInk.WithAlpha(0.8f));
        // The dark slot always shows, and the star inside it is hidden until earned. Only the
        // star's transform is stored, so animating it leaves the slot still.
        Image& node = UiImage("rareNode" + std::to_string(i), &slot.transform(),
                              {{0.5f, 0.5f}, {0, 0}, {104, 104}}, "star");
        node.gameObject().SetActive(false);
        rare.unlockNodeObjs[i] = &node.transform();
    }
    UiText("rareProgressHint", root, {{0.5f, 0.0f}, {0, 40}, {860, 70}},
           "Win 5 new stages to unlock it", 44, Color::white);
    panel.gameObject().SetActive(false);
}

// One hidden preview per item index; the panel shows the one it presents.
Transform& Previews(const std::string& name, Transform& parent, int slot, int count) {
    // The holder stays active and only its items are hidden. Items are added in index order, so
    // child i is item i of the slot; adding another child ahead of them would shift that match.
    RectTransform& holder = UiNode(name, &parent, {{0.5f, 0.5f}, {0, 180}, {460, 460}});
    for (int i = 0; i < count; ++i) {
        Image& item = UiImage(name + std::to_string(i), &holder.transform(),
                              {{0.5f, 0.5f}, {0, 0}, {460, 460}}, ItemIconId(slot, i));
        item.gameObject().AddComponent<PopIn>().duration = 0.45f;
        item.gameObject().SetActive(false);
    }
    return holder.transform();
}

void BuildItemPanel(RareItemUnlock& rare, Transform& canvas) {
    RectTransform& panel = UiFill("rareItemUnlockPanel", &canvas);
    rare.rareItemUnlockPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    Rays("rareItemRays", root, {{0.5f, 0.5f}, {0, 180}, {1300, 1300}}, kGold.WithAlpha(0.3f));
    Banner("rareItemBanner", root, 560, "NEW ITEM!", kOrange);
    rare.rareItemHatsTransf =
        &Previews("rareItemHat", *root, kHatSlot, UserData::itemCounts[kHatSlot]);
    rare.rareItemSkinsTransf =
        &Previews("rareItemSkin", *root, kSkinSlot, UserData::itemCounts[kSkinSlot]);

    Text& collected = UiText("allCollectedText", root, {{0.5f, 0.5f}, {0, -165}, {1000, 130}},
                             "That was the last one!\nYou own every hat and skin.", 48, kGold);
    // Hidden separately, so the message stays away when the panel opens unless allCollectedObj is
    // activated.
    collected.gameObject().SetActive(false);
    rare.allCollectedObj = &collected.gameObject();

    Handle<RareItemUnlock> owner(rare);
    Button& claim =
        CallToAction("claimButton", root, {{0.5f, 0.5f}, {0, -360}, {600, 170}}, "CLAIM", kGreen);
    claim.onClick.AddListener([owner] {
        if (owner) owner->ClaimRareItem();
    });
    rare.claimBtnObj = &claim.gameObject();
    // Has the same place, size and caption as the claim button; only the play icon and the method
    // called differ. Each is stored in its own field so that they can be switched separately.
    Button& video = CallToAction("claimAfterAdsButton", root, {{0.5f, 0.5f}, {0, -360}, {600, 170}},
                                 "CLAIM", kGreen, "play");
    video.onClick.AddListener([owner] {
        if (owner) owner->ClaimRareItemAfterAds();
    });
    rare.claimAfterAdsBtnObj = &video.gameObject();
    Button& later =
        UiButton("noThanksButton", root, {{0.5f, 0.5f}, {0, -560}, {400, 110}}, "NO THANKS", kBlue);
    later.onClick.AddListener([owner] {
        if (owner) owner->CloseRareItemUnlockPanel(0.0f);
    });
    // Starts hidden, so declining is not offered until laterBtnObj is activated.
    later.gameObject().SetActive(false);
    rare.laterBtnObj = &later.gameObject();
    panel.gameObject().SetActive(false);
}

}  // namespace

// The progress panel is built first, so the full-screen item panel draws over it. The canvas must
// be the one the other result panels use for the sibling order to hold between them.
void BuildRarePanels(Scene& scene, GameManager& gm, Transform& canvas) {
    RareItemUnlock& rare = scene.CreateObject("RareItemUnlock").AddComponent<RareItemUnlock>();
    BuildProgressPanel(rare, canvas);
    BuildItemPanel(rare, canvas);
    rare.victoryPanel = gm.refs.victoryPanel;
    rare.victoryBossPanel = gm.refs.victoryBossPanel;
}

}  // namespace hb::result_ui
