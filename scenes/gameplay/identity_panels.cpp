/*
 * Makes the object that carries GeoCountry and IdentityUI, fills both from the identity settings
 * and wires them to their widgets. The opponent's flag and name are referenced twice, once on the
 * ID panel that already exists and once on the versus card built here. Edits to the name field
 * come back to IdentityUI through events. The match manager's panel references must be set before
 * the call, since a panel that is not there is passed over without an error.
 */
#include "scenes/gameplay/identity_panels.h"

#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/game_manager.h"
#include "progression/flags.h"
#include "progression/geo_country.h"
#include "progression/identity.h"
#include "progression/identity_settings.h"
#include "scenes/gameplay/country_picker.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

constexpr Color kDim = Color(0.08f, 0.09f, 0.16f, 0.55f);
constexpr Color kField = Color(1.0f, 1.0f, 1.0f, 0.9f);
using palette::kInk;
constexpr Color kHint = Color::FromBytes(120, 126, 142);
using palette::kGold;
constexpr glm::vec2 kFlagSize{96, 64};

// A name label that shrinks its font rather than overflow, for the longest names.
Text& NameLabel(const std::string& name, Transform* parent, const UiPlace& place,
                TextAnchor alignment) {
    Text& text = UiText(name, parent, place, "", 46, Color::white);
    text.alignment = alignment;
    text.resizeTextForBestFit = true;
    // Best fit picks a size between 30 and 46, so a short name keeps the full 46 the label starts
    // with.
    text.resizeTextMinSize = 30;
    text.resizeTextMaxSize = 46;
    return text;
}

// The player and the opponent face to face across the top of the start panel.
void BuildVersusCard(IdentityUI& identity, GeoCountry& geo, Transform& startPanel) {
    Image& card =
        UiImage("versusCard", &startPanel, {{0.5f, 1.0f}, {0, -350}, {1000, 130}}, "pill", kDim);
    Transform* root = &card.transform();
    // Both flags start as the unknown sprite, so the card is complete before any country is known.
    Image& playerFlag = UiImage("playerFlag", root, {{0.0f, 0.5f}, {24, 0}, kFlagSize},
                                std::string(kUnknownFlagSprite));
    geo.playerFlagImg = &playerFlag;
    identity.playerNameText = &NameLabel("playerName", root, {{0.0f, 0.5f}, {134, 0}, {300, 100}},
                                         TextAnchor::MiddleLeft);
    UiText("versusText", root, {{0.5f, 0.5f}, {0, 0}, {120, 100}}, "VS", 54, kGold);
    Image& rivalFlag = UiImage("opponentFlag2", root, {{1.0f, 0.5f}, {-24, 0}, kFlagSize},
                               std::string(kUnknownFlagSprite));
    identity.opponentFlagImg2 = &rivalFlag;
    identity.opponentNameText2 = &NameLabel(
        "opponentName2", root, {{1.0f, 0.5f}, {-134, 0}, {300, 100}}, TextAnchor::MiddleRight);
}

// The name input under the player's half of the card.
void BuildNameInput(IdentityUI& identity, Transform& startPanel) {
    // Spans 460 to 40 left of the centre line. The flag button shares the row from 40 to 380 on
    // the right, so widening either one eats into the gap of 80.
    Image& box = UiImage("playernameInputField", &startPanel,
                         {{0.5f, 1.0f}, {-250, -500}, {420, 84}}, "pill", kField);
    box.raycastTarget = true;  // the press that focuses the field
    InputField& field = box.gameObject().AddComponent<InputField>();
    // Takes IdentityUI's own limit, so the field and the code that receives the name agree on the
    // longest one.
    field.characterLimit = IdentityUI::kPlayerNameMaxLength;
    Text& shown =
        UiText("playernameText", &box.transform(), {{0.5f, 0.5f}, {0, 0}, {380, 80}}, "", 40, kInk);
    shown.shadow.enabled = false;
    // The text lies over the box, and as a raycast target it would take the press meant for the
    // field; the hint is switched off for the same reason.
    shown.raycastTarget = false;
    Text& hint = UiText("playernamePlaceholder", &box.transform(),
                        {{0.5f, 0.5f}, {0, 0}, {380, 80}}, "", 40, kHint, false);
    hint.shadow.enabled = false;
    hint.raycastTarget = false;
    field.textComponent = &shown;
    field.placeholder = &hint;
    identity.playernameInputField = &field;
    identity.playernamePlaceholder = &hint;
    // The listeners hold a handle, not a reference, and do nothing once the IdentityUI is gone.
    Handle<IdentityUI> owner(identity);
    field.onSelect.AddListener([owner] {
        if (owner) owner->TogglePlayernamePlaceholder(0);
    });
    field.onDeselect.AddListener([owner] {
        if (owner) owner->TogglePlayernamePlaceholder(1);
    });
    field.onEndEdit.AddListener([owner](const std::string& text) {
        if (owner) owner->ChangePlayerName(text);
    });
}

}  // namespace

void BuildIdentityPanels(GameManager& gm, Transform& canvas) {
    Scene& scene = canvas.gameObject().scene();
    const IdentitySettings settings = LoadIdentitySettings();

    SceneObject& holder = scene.CreateObject("GeoCountry");
    GeoCountry& geo = holder.AddComponent<GeoCountry>();
    // Must be filled before BuildCountryPicker runs, which builds nothing when this list is empty.
    geo.flagSprites = RegisterFlagSprites(settings.flags);
    geo.geoHost = settings.geoHost;
    geo.lookupTimeoutSeconds = settings.lookupTimeoutSeconds;
    geo.maxAnswerBytes = settings.maxAnswerBytes;

    IdentityUI& identity = holder.AddComponent<IdentityUI>();
    identity.chances = settings.chances;
    if (SceneObject* panel = gm.refs.opponentIDPanel.Get()) {
        // Children are found by name; if one is missing or renamed, the matching reference is
        // simply left unset.
        if (Transform* flag = panel->transform().Find("opponentFlag")) {
            identity.opponentFlagImg = flag->gameObject().GetComponent<Image>();
        }
        if (Transform* name = panel->transform().Find("opponentName")) {
            identity.opponentNameText = name->gameObject().GetComponent<Text>();
        }
    }
    if (SceneObject* start = gm.refs.startupPanel.Get()) {
        BuildVersusCard(identity, geo, start->transform());
        BuildNameInput(identity, start->transform());
        // Built last, so that the card's shade, the newest child of the start panel, is drawn over
        // the versus card and the name input.
        BuildCountryPicker(geo, start->transform());
    }
}

}  // namespace hb
