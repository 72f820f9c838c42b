/*
 * Builds the debug canvas once and keeps it across scene loads: a see-through corner button, a
 * line of text at the bottom and a hidden card with a column of buttons. A tap on the corner goes
 * to ShowDebugUIButton, while the buttons on the card call DebugCanvas, which is also given the
 * text line, the card and the ads label. The listeners reach both components through handles that
 * they test at the moment of the tap.
 */
#include "scenes/shared/debug_panel.h"

#include <functional>
#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/debug_canvas.h"
#include "progression/debug_gui.h"
#include "progression/show_debug_ui_button.h"
#include "scenes/shared/ui_build.h"

namespace hb {
namespace {

// Over every game panel, under the ad overlay.
constexpr int kDebugCanvasOrder = 900;
constexpr Color kCard = Color::FromBytes(30, 32, 48, 240);
constexpr Color kButton = Color::FromBytes(90, 96, 130);
constexpr Color kClose = Color::FromBytes(220, 80, 90);

}  // namespace

void BuildDebugPanel(Scene& scene) {
    // The canvas outlives the scene that built it, so a later scene's call has to stop here or a
    // second panel would join the first.
    if (DebugCanvas::Instance()) return;
    Canvas& canvas = Canvas::Create("DebugCanvas", kDebugCanvasOrder);
    SceneObject& root = canvas.gameObject();
    DebugCanvas& debug = root.AddComponent<DebugCanvas>();
    ShowDebugUIButton& opener = root.AddComponent<ShowDebugUIButton>();
    root.AddComponent<DebugGUI>();
    Handle<DebugCanvas> owner(debug);
    Handle<ShowDebugUIButton> openerHandle(opener);

    // Alpha 0 hides the corner while the button still takes taps.
    Button& corner = UiImageButton("debugCorner", &canvas.transform(),
                                   {{0.0f, 1.0f}, {0, 0}, {110, 110}}, "", Color(1, 1, 1, 0));
    corner.onClick.AddListener([openerHandle] {
        if (ShowDebugUIButton* o = openerHandle.Get()) o->OnTouch();
    });

    Text& line = UiText("debugText", &canvas.transform(), {{0.5f, 0.0f}, {0, 8}, {1040, 50}}, "",
                        30, Color::white, false);
    debug.debugText = &line;

    // Over the chest room or the start panel, a tap on the card is the card's alone.
    Image& panel = UiBlocker("debugPanel", &canvas.transform(), {{0.5f, 0.5f}, {0, 0}, {760, 1260}},
                             "panel", kCard);
    debug.debugUIPanel = &panel.gameObject();
    UiText("debugTitle", &panel.transform(), {{0.5f, 1.0f}, {0, -30}, {700, 90}}, "DEBUG", 64,
           Color::FromBytes(255, 210, 60));
    struct Row {
        const char* name;
        const char* label;
        std::function<void(DebugCanvas&)> act;
    };
    const Row rows[] = {
        {"debugAds", DebugCanvas::AdsToggleLabel(true), [](DebugCanvas& d) { d.ToggleAds(); }},
        {"debugMoney", "+9999 money", [](DebugCanvas& d) { d.GetMoney(); }},
        {"debugItems", "Unlock every item", [](DebugCanvas& d) { d.GetAllItems(); }},
        {"debugWin", "Win the match", [](DebugCanvas& d) { d.WinMatch(); }},
        {"debugLose", "Lose the match", [](DebugCanvas& d) { d.LoseMatch(); }},
        {"debugNext", "Next match", [](DebugCanvas& d) { d.NextMatch(); }},
        {"debugUiOff", "Interface on / off", [](DebugCanvas& d) { d.TurnUIOff(); }},
        {"debugClose", "Close", [](DebugCanvas& d) { d.HideDebugUI(); }},
    };
    // Rows are 136 apart and 118 high, which leaves gaps of 18. The first sits at -150 and the
    // eighth at -150 - 7 * 136 = -1102, inside the card's height of 1260; a ninth at -1238 would
    // not fit.
    float y = -150.0f;
    for (const Row& row : rows) {
        const bool close = std::string(row.name) == "debugClose";
        Button& button = UiButton(row.name, &panel.transform(), {{0.5f, 1.0f}, {0, y}, {640, 118}},
                                  row.label, close ? kClose : kButton);
        // The action is copied into the listener because the rows are gone once this function
        // returns.
        button.onClick.AddListener([owner, act = row.act] {
            if (DebugCanvas* d = owner.Get()) act(*d);
        });
        // Relies on the button's first child being its label.
        if (std::string(row.name) == "debugAds") {
            debug.adsToggleText = button.transform().GetChild(0).GetComponent<Text>();
        }
        y -= 136.0f;
    }
    panel.gameObject().SetActive(false);
    scene.DontDestroyOnLoad(root);
}

}  // namespace hb
