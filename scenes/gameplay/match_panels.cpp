/*
 * Builds the user interface of a match in code and stores the pieces that change during play in
 * the manager's refs. BuildMatchPanels runs the panel builders one after another, lets
 * BuildIdentityPanels add to what they made, and then fits the start panel and the aim prompt. The
 * scoreboard, the opponent panel and the gauge are switched off as soon as they are built, while
 * the start panel and the aim prompt are left on. The boss banner is stored as a template and not
 * built here.
 */
#include "scenes/gameplay/match_panels.h"

#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/game_manager.h"
#include "progression/flags.h"
#include "scenes/gameplay/aim_prompt_fit.h"
#include "scenes/gameplay/identity_panels.h"
#include "scenes/gameplay/start_panel_fit.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

using palette::kBlue;
using palette::kGlass;
using palette::kGold;
using palette::kGreen;
using palette::kInk;
using palette::kRed;
constexpr Color kDim = Color(0.08f, 0.09f, 0.16f, 0.55f);
// Markers per score row: enough for the largest side a map can field.
constexpr int kScoreMarkers = 24;

// The money pill at the top of the start panel.
void BuildMoney(GameManager& gm, Transform& panel) {
    // The braces give the anchor within the parent, the offset from it and the size, here and
    // throughout the panels below; a few elements add a pivot as a fourth value.
    Image& pill = UiImage("moneyGroup", &panel, {{0.5f, 1.0f}, {0, -70}, {360, 110}}, "pill", kDim);
    UiImage("moneyIcon", &pill.transform(), {{0.0f, 0.5f}, {14, 0}, {92, 92}}, "coin");
    gm.refs.moneyText = &UiText("moneyText", &pill.transform(),
                                {{0.0f, 0.5f}, {120, 0}, {220, 100}}, "0", 60, kGold);
    gm.refs.moneyText->alignment = TextAnchor::MiddleLeft;
}

// Three stage nodes and the boss node; a node's checkmark shows a stage already won.
void BuildProgress(GameManager& gm, Transform& panel) {
    RectTransform& row = UiNode("progressRow", &panel, {{0.5f, 1.0f}, {0, -230}, {640, 120}});
    for (int i = 0; i < 4; ++i) {
        // Nodes are 160 apart and centred on the row: -240, -80, 80 and 240. The link before a
        // node is centred 80 to its left, halfway between neighbours; at 80 wide it reaches a
        // little under the 92-wide circles, so no gap shows.
        const float x = -240.0f + 160.0f * static_cast<float>(i);
        if (i > 0) {
            UiImage("progressLink" + std::to_string(i), &row.transform(),
                    {{0.5f, 0.5f}, {x - 80, 0}, {80, 14}}, "pill", kGlass);
        }
        const bool boss = i == 3;
        Image& node = UiImage("progressNode" + std::to_string(i), &row.transform(),
                              {{0.5f, 0.5f}, {x, 0}, boss ? glm::vec2(112) : glm::vec2(92)},
                              "circle", boss ? kRed : kGlass);
        if (boss) {
            UiImage("progressBossIcon", &node.transform(), {{0.5f, 0.5f}, {0, 0}, {70, 70}},
                    "skull");
            // The boss node gets no number and no checkmark, so progressTransfs is filled for
            // entries 0 to 2 only.
            continue;
        }
        UiText("progressNumber" + std::to_string(i), &node.transform(),
               {{0.5f, 0.5f}, {0, 0}, {92, 92}}, std::to_string(i + 1), 46, kInk)
            .shadow.enabled = false;
        Image& check = UiImage("progressCheck" + std::to_string(i), &node.transform(),
                               {{0.5f, 0.5f}, {0, 0}, {92, 92}}, "circle", kGreen);
        UiImage("progressCheckIcon" + std::to_string(i), &check.transform(),
                {{0.5f, 0.5f}, {0, 0}, {64, 64}}, "checkmark");
        // The stored object is the green disc, and the checkmark icon is its child, so switching
        // this one object shows or hides both.
        gm.refs.progressTransfs[i] = &check.gameObject();
    }
}

void BuildStartPanel(GameManager& gm, Transform& canvas) {
    RectTransform& panel = UiFill("startupPanel", &canvas);
    gm.refs.startupPanel = &panel.gameObject();
    BuildMoney(gm, panel.transform());
    BuildProgress(gm, panel.transform());
    // Three balls per throw for this stage, paid by a rewarded video; its success starts the
    // stage just as a tap does.
    Button& powerup = UiButton("powerupButton", &panel.transform(),
                               {{0.5f, 0.0f}, {0, 500}, {560, 140}}, "3 BALLS", kGreen);
    UiImage("powerupVideoIcon", &powerup.transform(), {{0.0f, 0.5f}, {30, 6}, {90, 90}}, "play");
    // The listeners keep a handle and not a reference to the manager, and test it on each click,
    // so a click that arrives after the manager is gone does nothing. Both buttons capture their
    // own copy.
    Handle<GameManager> owner(gm);
    powerup.onClick.AddListener([owner] {
        if (owner) owner->BuyPowerup();
    });
    // Between stages the shop is one tap away; the start tap ignores taps on buttons.
    Button& shop = UiButton("shopButton", &panel.transform(), {{0.0f, 0.0f}, {40, 660}, {250, 130}},
                            "SHOP", kBlue);
    shop.onClick.AddListener([owner] {
        if (owner) owner->GoToShop();
    });
    // A plain picture and label with no listener: the tap that starts the stage is not wired to it
    // here.
    Image& prompt = UiImage("tapToPlay", &panel.transform(), {{0.5f, 0.0f}, {0, 300}, {640, 130}},
                            "pill", kDim);
    UiText("tapToPlayText", &prompt.transform(), {{0.5f, 0.5f}, {0, 0}, {640, 130}}, "TAP TO PLAY",
           64, Color::white);
}

void BuildAimPrompt(GameManager& gm, Transform& canvas) {
    RectTransform& panel = UiNode("dragToAimPanel", &canvas, {{0.5f, 0.0f}, {0, 165}, {700, 360}});
    gm.refs.dragToAimPanel = &panel.gameObject();
    // The arrows sit at -170 and 250, which is 210 to either side of the hand at 40, so an offset
    // given to the hand has to go to both arrows too.
    UiImage("dragToAimHand", &panel.transform(), {{0.5f, 1.0f}, {40, 0}, {190, 190}}, "hand");
    // Uses the same sprite as the right arrow, turned half a circle.
    UiImage("dragToAimArrowLeft", &panel.transform(), {{0.5f, 1.0f}, {-170, -60}, {90, 90}},
            "arrow")
        .transform()
        .SetLocalEulerAngles({0, 0, 180});
    UiImage("dragToAimArrowRight", &panel.transform(), {{0.5f, 1.0f}, {250, -60}, {90, 90}},
            "arrow");
    Image& label =
        UiImage("dragToAim", &panel.transform(), {{0.5f, 0.0f}, {0, 0}, {560, 110}}, "pill", kDim);
    UiText("dragToAimText", &label.transform(), {{0.5f, 0.5f}, {0, 0}, {560, 110}}, "DRAG TO AIM",
           56, Color::white);
}

// One row per side: a pill that grows with the side's count, an emblem, and the markers.
void BuildScoreRow(GameManager& gm, Transform& board, int side) {
    // Side 0 is red and side 1 is green, and the same number indexes scoreBG and scoreTransfs. The
    // rows are 70 apart and 60 high, which leaves a gap of 10 between them.
    const Color color = side == 0 ? kRed : kGreen;
    const float y = side == 0 ? -20.0f : -90.0f;
    Image& background = UiImage(side == 0 ? "scoreRed" : "scoreGreen", &board,
                                {{0.0f, 1.0f}, {30, y}, {220, 60}}, "pill", kDim);
    // Kept as a rect because the pill's width changes with the score; 220 is just the starting
    // width.
    gm.refs.scoreBG[side] = background.rectTransform();
    UiImage(side == 0 ? "scoreRedBall" : "scoreGreenBall", &background.transform(),
            {{0.0f, 0.5f}, {8, 0}, {52, 52}}, "circle", color);
    RectTransform& markers = UiNode(side == 0 ? "scoreRedMarkers" : "scoreGreenMarkers",
                                    &background.transform(), {{0.0f, 0.5f}, {200, 0}, {600, 40}});
    gm.refs.scoreTransfs[side] = &markers.transform();
    // All markers are made up front and hidden, so showing a score means switching children on
    // instead of creating them. At 25 apart and 20 wide the last of the 24 starts at 575 and ends
    // at 595, inside the 600-wide node. A larger kScoreMarkers needs a wider node.
    for (int i = 0; i < kScoreMarkers; ++i) {
        Image& marker =
            UiImage("marker", &markers.transform(),
                    {{0.0f, 0.5f}, {25.0f * static_cast<float>(i), 0}, {20, 32}}, "pill", color);
        marker.gameObject().name.clear();  // too many to list in the state dump
        marker.gameObject().SetActive(false);
    }
}

void BuildScoreboard(GameManager& gm, Transform& canvas) {
    RectTransform& board =
        UiNode("scoreboardPanel", &canvas, {{0.0f, 1.0f}, {0, -40}, {1080, 170}});
    gm.refs.scoreboardPanel = &board.gameObject();
    BuildScoreRow(gm, board.transform(), 0);
    BuildScoreRow(gm, board.transform(), 1);
    board.gameObject().SetActive(false);
}

void BuildOpponentPanel(GameManager& gm, Transform& canvas) {
    Image& panel =
        UiImage("opponentIDPanel", &canvas, {{0.0f, 0.0f}, {540, 1200}, {420, 96}}, "pill", kDim);
    // With the pivot in the middle of the lower edge, the offset of 540 and 1200 places that point
    // of the pill, measured from the canvas's lower left corner. Code that moves opponentIDRect
    // moves the same point.
    panel.rectTransform()->SetPivot({0.5f, 0.0f});
    gm.refs.opponentIDPanel = &panel.gameObject();
    gm.refs.opponentIDRect = panel.rectTransform();
    // The flag and the name are the identity's to fill (BuildIdentityPanels).
    UiImage("opponentFlag", &panel.transform(), {{0.0f, 0.5f}, {18, 0}, {96, 64}},
            std::string(kUnknownFlagSprite));
    Text& name = UiText("opponentName", &panel.transform(), {{0.0f, 0.5f}, {128, 0}, {276, 90}}, "",
                        46, Color::white);
    name.alignment = TextAnchor::MiddleLeft;
    // Long names shrink to stay inside the 276-wide box, from the normal size of 46 down to 30 at
    // the least.
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 30;
    name.resizeTextMaxSize = 46;
    panel.gameObject().SetActive(false);
}

// The half-dial with its red-to-green bands and the swinging pointer, pivoting at the
// dial's centre so a rotation about the screen's depth axis swings it.
void BuildGaugePanel(GameManager& gm, Transform& canvas) {
    RectTransform& panel = UiNode("powerGaugePanel", &canvas, {{0.5f, 0.5f}, {0, 120}, {900, 560}});
    gm.refs.powerGaugePanel = &panel.gameObject();
    UiImage("powerGaugeCard", &panel.transform(), {{0.5f, 0.5f}, {0, 0}, {900, 560}}, "panel",
            kDim);
    UiText("powerGaugeTitle", &panel.transform(), {{0.5f, 1.0f}, {0, -20}, {860, 100}},
           "STOP IN THE GREEN!", 62, Color::white);
    UiImage("powerGaugeDial", &panel.transform(), {{0.5f, 0.0f}, {0, 60}, {760, 380}}, "gauge");
    // The pivot is the middle of the node's lower edge, and its offset equals the dial's, so the
    // turning point lies on the dial's flat side. The needle is a child and swings with the node,
    // while the hub belongs to the panel and stays still. Moving the dial means moving this node
    // by the same amount.
    RectTransform& pointer = UiNode("powerPointer", &panel.transform(),
                                    {{0.5f, 0.0f}, {0, 60}, {36, 330}, {0.5f, 0.0f}});
    UiImage("powerPointerNeedle", &pointer.transform(), {{0.5f, 0.0f}, {0, 0}, {30, 330}}, "pill",
            Color::white);
    UiImage("powerPointerHub", &panel.transform(), {{0.5f, 0.0f}, {0, 30}, {80, 80}, {0.5f, 0.5f}},
            "circle", kInk);
    gm.refs.powerPointer = &pointer;
    panel.gameObject().SetActive(false);
}

// The boss banner lives on its own canvas under the camera while the intro lasts.
Template BossBannerTemplate() {
    Template t;
    t.name = "bossBanner";
    // Captures nothing, so the template can be instantiated at any time without the manager or the
    // match canvas.
    t.build = [](Transform* parent) -> SceneObject& {
        Canvas& canvas = Canvas::Create("bossBanner", 10);
        // Passing false keeps the canvas's local placement under the new parent instead of
        // preserving its place in the world.
        canvas.transform().SetParent(parent, false);
        Transform* root = &canvas.transform();
        UiImage("bossBannerShade", root, {{0.5f, 0.5f}, {0, 0}, {1400, 420}}, "shade", kDim);
        Image& band =
            UiImage("bossBannerBand", root, {{0.5f, 0.5f}, {0, 0}, {1000, 260}}, "panel_lip", kRed);
        UiImage("bossBannerSkull", &band.transform(), {{0.0f, 0.5f}, {40, 10}, {170, 170}},
                "skull");
        // Shifted 95 to the right to make room for the skull: in the 1000-wide band the text box
        // runs from 200 to 990, and the skull covers 40 to 210.
        UiText("bossBannerText", &band.transform(), {{0.5f, 0.5f}, {95, 10}, {790, 200}},
               "BOSS FIGHT!", 96, Color::white);
        return canvas.gameObject();
    };
    return t;
}

}  // namespace

void BuildMatchPanels(GameManager& gm, Transform& canvas) {
    BuildScoreboard(gm, canvas);
    BuildOpponentPanel(gm, canvas);
    BuildStartPanel(gm, canvas);
    BuildAimPrompt(gm, canvas);
    BuildGaugePanel(gm, canvas);
    // Has to follow BuildOpponentPanel and BuildStartPanel, since it adds to the panels those two
    // create.
    BuildIdentityPanels(gm, canvas);
    // Fitting comes after the identity panels so that it works on the start panel with its
    // contents in place.
    if (SceneObject* start = gm.refs.startupPanel.Get()) FitStartPanel(*start);
    if (SceneObject* aim = gm.refs.dragToAimPanel.Get()) FitAimPrompt(*aim);
    gm.refs.bossUITemplate = BossBannerTemplate();
}

}  // namespace hb
