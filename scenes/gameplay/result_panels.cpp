/*
 * Builds the screens that follow a match, once, as hidden UI objects under the canvas of the game
 * manager. BuildResultPanels creates UIManager and passes it down with the GameManager; each panel
 * builder lays out its widgets, stores the ones that change later in the fields of those two
 * objects, and switches its panel off as its last step. Sibling order is draw order, so shades are
 * made before the panels they sit behind. Button presses travel back through handles captured in
 * the listeners, so a press does nothing once its manager is gone.
 */
#include "scenes/gameplay/result_panels.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/ui_motion.h"
#include "match/game_manager.h"
#include "progression/ui_manager.h"
#include "scenes/gameplay/result_panels_parts.h"

namespace hb {
namespace result_ui {

// The spin sits on the image's own object, so anything parented to the rays would turn with it.
// The image is returned so that a caller can still reorder it, as the new key's glow does.
Image& Rays(const std::string& name, Transform* parent, const UiPlace& place, const Color& color) {
    Image& rays = UiImage(name, parent, place, "rays", color);
    rays.gameObject().AddComponent<Spin>().speed = 18.0f;
    return rays;
}

// Three nested objects: an empty holder, the coloured band, then the text. The pop-in is on the
// holder, so band and title grow as one, and bannerOut receives that same holder. Passing null for
// bannerOut is allowed and skips the hand-over.
void Banner(const std::string& name, Transform* parent, float y, const std::string& title,
            const Color& color, Transform** bannerOut) {
    RectTransform& holder = UiNode(name, parent, {{0.5f, 0.5f}, {0, y}, {860, 200}});
    Image& band = UiImage(name + "Band", &holder.transform(), {{0.5f, 0.5f}, {0, 0}, {860, 190}},
                          "panel_lip", color);
    Text& text = UiText(name + "Text", &band.transform(), {{0.5f, 0.5f}, {0, 8}, {820, 170}}, title,
                        104, Color::white);
    text.outline.enabled = true;
    text.outline.color = kInk.WithAlpha(0.5f);
    text.outline.distance = {3.0f, -3.0f};
    holder.gameObject().AddComponent<PopIn>().duration = 0.4f;
    if (bannerOut) *bannerOut = &holder.transform();
}

// Without an icon the label stays where UiButton put it. With one, the icon is pinned to the left
// edge and the label moves right to make room.
Button& CallToAction(const std::string& name, Transform* parent, const UiPlace& place,
                     const std::string& label, const Color& color, const std::string& icon) {
    Button& button = UiButton(name, parent, place, label, color);
    if (!icon.empty()) {
        // The icon is a square sized from the button's height: a height of 170 gives a side of
        // about 105, and the label then shifts by 0.4 of that, about 42.
        const float side = place.size.y * 0.62f;
        UiImage(name + "Icon", &button.transform(), {{0.0f, 0.5f}, {34, 8}, {side, side}}, icon);
        // Child 0 is taken to be the label UiButton made. This holds because the icon is added
        // after it; an icon placed first in the button would be moved instead of the caption.
        Transform& caption = button.transform().GetChild(0);
        if (RectTransform* rt = caption.gameObject().GetComponent<RectTransform>()) {
            rt->SetAnchoredPosition({side * 0.4f, 6.0f});
        }
    }
    Pulse& pulse = button.gameObject().AddComponent<Pulse>();
    pulse.amount = 0.04f;
    pulse.period = 1.1f;
    return button;
}

}  // namespace result_ui

namespace {

using namespace result_ui;

// Taken from UIManager so that the number of bills built here cannot drift from the number it
// declares.
constexpr int kBills = UIManager::kBillCount;
// Where the money groups sit on a screen of ordinary shape; UIManager moves them on wide and
// tall screens.
constexpr glm::vec2 kMoneyGroupPosition{300.0f, 660.0f};

// Wires a press to a call on the game manager. The listener keeps a handle and a copy of the
// callable, not references, because it outlives the builder that made it. Callers pass lambdas
// that capture nothing, so no dangling local can slip in.
template <class F>
void OnClick(Button& button, Handle<GameManager> owner, F call) {
    button.onClick.AddListener([owner, call] {
        if (GameManager* gm = owner.Get()) call(*gm);
    });
}

// Dims the screen behind a panel and swallows every press, so nothing beneath reacts.
Image& Shade(const std::string& name, Transform& canvas) {
    // The image goes on an object that fills the canvas, and it starts inactive. It covers only
    // siblings made before it, so where the call stands in BuildResultPanels decides what is
    // dimmed.
    RectTransform& rt = UiFill(name, &canvas);
    Image& image = rt.gameObject().AddComponent<Image>("shade", kShade);
    rt.gameObject().SetActive(false);
    return image;
}

// The money pill of a result panel: a coin and the total.
Text& MoneyGroup(const std::string& name, Transform& panel, Transform** groupOut) {
    // Unlike Banner, this writes through groupOut without a null test, so each caller must pass a
    // real pointer. The group is the pill itself; coin and total are its children and move with
    // it.
    Image& pill = UiImage(name, &panel, {{0.5f, 0.5f}, kMoneyGroupPosition, {380, 120}}, "pill",
                          kInk.WithAlpha(0.8f));
    UiImage(name + "Coin", &pill.transform(), {{0.0f, 0.5f}, {10, 0}, {104, 104}}, "coin");
    Text& total = UiText(name + "Text", &pill.transform(), {{0.0f, 0.5f}, {130, 2}, {240, 110}},
                         "0", 66, kGold);
    // Left alignment keeps the first digit beside the coin while the number grows to the right.
    total.alignment = TextAnchor::MiddleLeft;
    *groupOut = &pill.transform();
    return total;
}

// Nine bills under one parent, hidden until a flight releases them.
Transform& Bills(const std::string& name, Transform& panel) {
    // The parent is only a small centred anchor and stays active. Each bill is hidden on its own,
    // so bills can be released one at a time, and child i is bill i.
    RectTransform& parent = UiNode(name, &panel, {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    for (int i = 0; i < kBills; ++i) {
        Image& bill = UiImage(name + std::to_string(i), &parent.transform(),
                              {{0.5f, 0.5f}, {0, 0}, {150, 94}}, "bill");
        bill.gameObject().SetActive(false);
    }
    return parent.transform();
}

// What a panel needs from its finished row. The handles cover the three ordinary stages, while
// `nodes` has a fourth entry for the boss. The positions are relative to the card's centre, so
// they fit only children of `row`. The raw pointer is meant for use during building; the handles
// are what gets stored.
struct ProgressRow {
    std::array<Handle<SceneObject>, 3> labels, won;
    std::array<Handle<Image>, 3> keys;
    std::array<glm::vec2, 4> nodes;
    Transform* row = nullptr;
};

// Three stage nodes and the boss node, each stage with the key slot it fills.
ProgressRow BuildProgressRow(const std::string& name, Transform& panel, float y,
                             const std::string& emptyKey) {
    ProgressRow out;
    Image& card = UiImage(name, &panel, {{0.5f, 0.5f}, {0, y}, {900, 330}}, "panel", kCard);
    out.row = &card.transform();
    // The links first, so the nodes draw over their ends.
    for (int i = 1; i < 4; ++i) {
        // Here x is the node at the link's right end, and the link is centred 100 to its left. For
        // i = 1, x is -100 and the link centre is -200, halfway between the nodes at -300 and
        // -100. Its width of 110 spans -255 to -145, which tucks 10 units under each 110-wide
        // node.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        UiImage(name + "Link" + std::to_string(i), out.row,
                {{0.5f, 0.5f}, {x - 100, 55}, {110, 16}}, "pill", kGlass.WithAlpha(0.5f));
    }
    for (int i = 0; i < 4; ++i) {
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        // Recorded before the boss branch leaves the iteration, so the boss position is there too
        // and the loss panel can cross it out.
        out.nodes[i] = {x, 55.0f};
        // The boss node has a chest below it instead of a key slot and gets no won marker, which
        // is why the handle arrays stop at three.
        if (i == 3) {
            UiImage(name + "Boss", out.row, {{0.5f, 0.5f}, {x, 55}, {130, 130}}, "circle", kRed);
            UiImage(name + "BossSkull", out.row, {{0.5f, 0.5f}, {x, 57}, {86, 86}}, "skull");
            UiImage(name + "Chest", out.row, {{0.5f, 0.5f}, {x, -85}, {130, 130}}, "chest");
            continue;
        }
        // Object names and the printed number count from 1, while the arrays count from 0:
        // labels[0] is "Stage1".
        const std::string n = std::to_string(i + 1);
        Image& label = UiImage(name + "Stage" + n, out.row, {{0.5f, 0.5f}, {x, 55}, {110, 110}},
                               "circle", kGlass);
        UiText(name + "StageNumber" + n, &label.transform(), {{0.5f, 0.5f}, {0, 0}, {110, 110}}, n,
               56, kInk)
            .shadow.enabled = false;
        out.labels[i] = &label.gameObject();
        // Slightly larger than the label (116 against 110) and made after it, so once switched on
        // it hides the grey circle and its number completely.
        Image& won = UiImage(name + "Won" + n, out.row, {{0.5f, 0.5f}, {x, 55}, {116, 116}},
                             "circle", kGreen);
        // The first child is the checkmark the animation grows.
        UiImage(name + "Check" + n, &won.transform(), {{0.5f, 0.5f}, {0, 0}, {80, 80}},
                "checkmark");
        won.gameObject().SetActive(false);
        out.won[i] = &won.gameObject();
        // Every key starts with the empty slot sprite; the stored image handle lets a slot be
        // filled later by changing its sprite.
        out.keys[i] =
            &UiImage(name + "Key" + n, out.row, {{0.5f, 0.5f}, {x, -85}, {116, 116}}, emptyKey);
    }
    return out;
}

// Fills the victory fields of UIManager, and only the panel object itself goes to the game
// manager. The sprite names in `ui` must be set beforehand, because the key slots and the flying
// key read them here.
void BuildVictoryPanel(GameManager& gm, UIManager& ui, Transform& canvas) {
    RectTransform& panel = UiFill("victoryPanel", &canvas);
    gm.refs.victoryPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    Rays("victoryRays", root, {{0.5f, 0.5f}, {0, -40}, {1300, 1300}}, kGold.WithAlpha(0.22f));
    Banner("victoryBanner", root, 330, "VICTORY!", kGold);
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and higher, and each star takes longer to pop than the one
        // before. For i = 0, 1, 2 the x positions are -190, 0, 190 and the durations 0.5, 0.62,
        // 0.74, so they land from left to right.
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        const float size = i == 1 ? 150.0f : 115.0f;
        Image& star = UiImage("victoryStar" + std::to_string(i), root,
                              {{0.5f, 0.5f}, {x, i == 1 ? 500.0f : 470.0f}, {size, size}}, "star");
        star.gameObject().AddComponent<PopIn>().duration = 0.5f + 0.12f * static_cast<float>(i);
    }
    ProgressRow row = BuildProgressRow("victoryProgress", *root, 40, ui.keySpriteNull);
    ui.stageTxtObjs = row.labels;
    ui.stageWonUIObjs = row.won;
    ui.progressKeyImgs = row.keys;

    Transform* group = nullptr;
    ui.totalMoneyText = &MoneyGroup("victoryMoney", *root, &group);
    ui.moneyTransf = group;

    // The key that grows in the middle of the screen and flies into its slot.
    Image& key = UiImage("newKey", root, {{0.5f, 0.5f}, {0, -250}, {100, 100}}, ui.keySprite);
    Rays("newKeyGlow", &key.transform(), {{0.5f, 0.5f}, {0, 0}, {170, 170}},
         Color::white.WithAlpha(0.35f))
        .transform()
        .SetAsFirstSibling();
    key.gameObject().SetActive(false);
    ui.newKeyRect = key.rectTransform();

    Button& video = CallToAction("get300Btn", root, {{0.5f, 0.5f}, {0, -540}, {660, 170}},
                                 "GET 300", kGreen, "play");
    ui.get300Btn = &video;
    // OnClick serves only the game manager, so the two reward buttons capture a handle to
    // UIManager themselves.
    Handle<UIManager> owner(ui);
    video.onClick.AddListener([owner] {
        if (owner) owner->GetMoney300();
    });
    Button& collect = UiButton("collectButton", root, {{0.5f, 0.5f}, {0, -720}, {440, 110}},
                               "COLLECT 100", kBlue);
    collect.onClick.AddListener([owner] {
        if (owner) owner->GetMoney100();
    });
    // Starts hidden on its own account, so opening the panel shows only the larger video button
    // until this one is activated through get100BtnObj.
    collect.gameObject().SetActive(false);
    ui.get100BtnObj = &collect.gameObject();
    ui.flyingMoneyTransf0 = &Bills("victoryBills", *root);
    // Done last, after all the children exist. Hiding the panel leaves each child's own active
    // flag alone, so the pieces hidden above stay hidden when the panel opens.
    panel.gameObject().SetActive(false);
}

// Same pattern as the ordinary victory, but without a progress row: a crown, the prize and one
// button that leads on to the chest room.
void BuildBossVictoryPanel(GameManager& gm, UIManager& ui, Transform& canvas) {
    RectTransform& panel = UiFill("victoryBossPanel", &canvas);
    gm.refs.victoryBossPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    Rays("bossRays", root, {{0.5f, 0.5f}, {0, 40}, {1400, 1400}}, kGold.WithAlpha(0.25f));
    Transform* banner = nullptr;
    Banner("bossBanner", root, 330, "BOSS DEFEATED!", kRed, &banner);
    ui.bannerbossTransf = banner;
    Image& crown = UiImage("bossCrown", root, {{0.5f, 0.5f}, {0, 60}, {360, 360}}, "crown");
    crown.gameObject().AddComponent<PopIn>().duration = 0.6f;
    Image& check =
        UiImage("bossCheck", root, {{0.5f, 0.5f}, {150, -60}, {140, 140}}, "circle", kGreen);
    UiImage("bossCheckMark", &check.transform(), {{0.5f, 0.5f}, {0, 0}, {96, 96}}, "checkmark");
    // The green circle is stored, not the mark inside it, so moving or scaling this rect carries
    // both.
    ui.checkmarkBossRect = check.rectTransform();

    Image& prize = UiImage("bossPrize", root, {{0.5f, 0.5f}, {0, -280}, {520, 150}}, "pill",
                           kInk.WithAlpha(0.8f));
    UiImage("bossPrizeCoin", &prize.transform(), {{0.0f, 0.5f}, {18, 0}, {120, 120}}, "coin");
    Text& acquired = UiText("moneyAcquiredTextBoss", &prize.transform(),
                            {{0.0f, 0.5f}, {160, 2}, {340, 140}}, "0", 92, kGold);
    acquired.alignment = TextAnchor::MiddleLeft;
    // The prize won and the running total are separate texts: this one shows the gain, while
    // totalMoneyTextBoss below belongs to the money pill.
    ui.moneyAcquiredTextBoss = &acquired;

    Transform* group = nullptr;
    ui.totalMoneyTextBoss = &MoneyGroup("bossMoney", *root, &group);
    ui.moneyBossTransf = group;

    Button& chests = CallToAction("chestroomButton", root, {{0.5f, 0.5f}, {0, -540}, {680, 170}},
                                  "OPEN CHESTS", kOrange, "chest");
    OnClick(chests, gm, [](GameManager& g) { g.EnterChestroom(); });
    ui.flyingMoneyTransfBoss0 = &Bills("bossBills", *root);
    panel.gameObject().SetActive(false);
}

// Its progress row goes into the second set of UIManager fields, those ending in 2, because the
// victory row already occupies the first and both panels exist at the same time.
void BuildLossPanel(GameManager& gm, UIManager& ui, Transform& canvas) {
    RectTransform& panel = UiFill("lossPanel", &canvas);
    gm.refs.lossPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    Banner("lossBanner", root, 330, "DEFEATED", kRed);
    UiImage("lossSkull", root, {{0.5f, 0.5f}, {0, 500}, {150, 150}}, "skull")
        .gameObject()
        .AddComponent<PopIn>()
        .duration = 0.5f;
    ProgressRow row = BuildProgressRow("lossProgress", *root, 40, ui.keySpriteNull);
    ui.stageTxtObjs2 = row.labels;
    ui.stageWonUIObjs2 = row.won;
    ui.progressKeyImgs2 = row.keys;
    for (int i = 0; i < 4; ++i) {
        // One hidden cross per node, the boss included at index 3. Each is parented to the card,
        // since row.nodes is measured from its centre, and being added after the row it draws over
        // the node. At 150 it is wider than the largest node, 130.
        Image& cross = UiImage("lossCross" + std::to_string(i), row.row,
                               {{0.5f, 0.5f}, row.nodes[i], {150, 150}}, "cross");
        cross.gameObject().SetActive(false);
        ui.xmarkTransfs[i] = &cross.transform();
    }
    // Needed only because MoneyGroup writes through its pointer; the loss total itself goes to the
    // game manager.
    Transform* group = nullptr;
    gm.refs.moneyTextLoss = &MoneyGroup("lossMoney", *root, &group);

    Button& rematch = CallToAction("rematchButton", root, {{0.5f, 0.5f}, {0, -400}, {660, 170}},
                                   "REMATCH", kGreen, "play");
    OnClick(rematch, gm, [](GameManager& g) { g.Rematch(); });
    gm.refs.rematchButton = &rematch;
    Button& over = UiButton("startOverButton", root, {{0.5f, 0.5f}, {0, -620}, {480, 120}},
                            "START OVER", kOrange);
    OnClick(over, gm, [](GameManager& g) { g.RestartTournament(); });
    // Hidden separately from the panel, so a loss opens with the rematch button alone until
    // startOverBtnObj is activated.
    over.gameObject().SetActive(false);
    ui.startOverBtnObj = &over.gameObject();
    panel.gameObject().SetActive(false);
}

void BuildRatingPanel(GameManager& gm, Transform& canvas) {
    // Shown without a shade behind it: the card itself keeps its taps.
    Image& panel =
        UiBlocker("ratingPanel", &canvas, {{0.5f, 0.5f}, {0, 60}, {900, 760}}, "panel", kCard);
    gm.refs.ratingPanel = &panel.gameObject();
    Transform* root = &panel.transform();
    UiText("ratingTitle", root, {{0.5f, 1.0f}, {0, -60}, {840, 110}}, "ENJOYING THE BRAWL?", 64,
           Color::white);
    UiText("ratingQuestion", root, {{0.5f, 1.0f}, {0, -170}, {840, 80}}, "Give us five stars!", 48,
           kGold);
    // The stars are plain images without listeners; only the two buttons below respond. Their pop
    // durations run from 0.3 to 0.7, so the row fills from left to right.
    for (int i = 0; i < 5; ++i) {
        const float x = -300.0f + 150.0f * static_cast<float>(i);
        UiImage("ratingStar" + std::to_string(i), root, {{0.5f, 0.5f}, {x, 40}, {130, 130}}, "star")
            .gameObject()
            .AddComponent<PopIn>()
            .duration = 0.3f + 0.1f * static_cast<float>(i);
    }
    Button& rate = CallToAction("rateButton", root, {{0.5f, 0.0f}, {0, 170}, {600, 160}},
                                "RATE 5 STARS", kGreen);
    OnClick(rate, gm, [](GameManager& g) { g.Rate5Stars(); });
    Button& later =
        UiButton("noThanksButton", root, {{0.5f, 0.0f}, {0, 40}, {360, 100}}, "LATER", kBlue);
    OnClick(later, gm, [](GameManager& g) { g.CloseRatingPanel(); });
    panel.gameObject().SetActive(false);
}

// The store link's two halves, from the settings document; a missing or bad one leaves the
// link empty, which the rating button logs.
void LoadStoreSettings(GameManager& gm) {
    constexpr const char* kFile = "settings.json";
    // A missing file is only a warning, while a file with bad contents is an error. In either case
    // the match screens are still built.
    std::optional<std::string> text = Resources::LoadText(kFile);
    if (!text) {
        Log::Warning(std::string(kFile) + ": not found; the rating button opens no store page");
        return;
    }
    nlohmann::ordered_json doc;
    JsonTextError error;
    // Text that does not parse is reported once, by the start-up's reading of the same file.
    if (!ParseJsonText(*text, doc, error)) return;
    if (!doc.is_object()) {
        Log::Error(std::string(kFile) + ": not a JSON object");
        return;
    }
    const auto id = doc.find("packageIdentifier");
    const auto prefix = doc.find("storeUrlPrefix");
    // The type test comes before get, which throws on a value that is not a string; the
    // short-circuit keeps a number or null in the document from getting that far.
    if (id == doc.end() || !id->is_string() ||
        !StorePage::IsValidPackageIdentifier(id->get<std::string>())) {
        Log::Error(std::string(kFile) + ": \"packageIdentifier\" must read like com.studio.game");
        return;
    }
    if (prefix == doc.end() || !prefix->is_string() ||
        prefix->get<std::string>().rfind("https://", 0) != 0) {
        Log::Error(std::string(kFile) + ": \"storeUrlPrefix\" must be an https:// address");
        return;
    }
    // Both values are checked before either is stored, so a good identifier with a bad prefix
    // leaves the pair untouched and never half filled.
    gm.storePage.packageIdentifier = id->get<std::string>();
    gm.storePage.storeUrlPrefix = prefix->get<std::string>();
}

}  // namespace

// The order of the steps below matters: sprites and UIManager's names first, then shades, then
// panels, then the rare item's panels. Without a canvas it logs and returns before creating
// anything, leaving the manager's panel references as they were.
void BuildResultPanels(Scene& scene, GameManager& gm) {
    Transform* canvas = gm.refs.canvas.Get();
    if (!canvas) {
        Log::Error(
            "BuildResultPanels: the game manager has no canvas; build the match panels first");
        return;
    }
    RegisterResultSprites();
    LoadStoreSettings(gm);
    UIManager& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
    // Set before any panel is built, since the builders copy these names into their images.
    ui.keySprite = "key";
    ui.keySpriteNull = "key_slot";
    ui.moneyAnchoredPos = {glm::vec2{-70.0f, 20.0f}, glm::vec2{60.0f, -16.0f},
                           glm::vec2{0.0f, 48.0f}};
    ui.moneyRotZ0 = {-24.0f, 16.0f, 40.0f};

    // Both shades come before all the result panels, so they darken the match view but not the
    // panel shown on top of them.
    gm.refs.victoryShadeObj = &Shade("victoryShade", *canvas).gameObject();
    gm.refs.lossShadeObj = &Shade("lossShade", *canvas).gameObject();
    BuildVictoryPanel(gm, ui, *canvas);
    BuildBossVictoryPanel(gm, ui, *canvas);
    BuildLossPanel(gm, ui, *canvas);
    BuildRatingPanel(gm, *canvas);
    // Made after the victory panels and before the rare panels, so it dims an open victory screen
    // while the rare item's panels stay bright above it.
    gm.refs.hatUnlockProgressShadeObj = &Shade("hatUnlockProgressShade", *canvas).gameObject();
    BuildRarePanels(scene, gm, *canvas);
}

}  // namespace hb
