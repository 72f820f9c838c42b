/*
 * Builds the start panel's flag card and the button that opens it, and ties both to the player's
 * country. A CountryPicker component holds handles to the button, the shade and the card body. The
 * button's press opens the shade, a flag's press hands its code to GeoCountry, and a code that is
 * accepted closes the card. The late update, not the press, retires the button, so a country found
 * by another route ends the same way.
 */
#include "scenes/gameplay/country_picker.h"

#include <algorithm>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "progression/geo_country.h"
#include "scenes/gameplay/result_panels_parts.h"
#include "scenes/shared/ui_build.h"

namespace hb {
namespace {

constexpr Color kPickButton = Color::FromBytes(90, 96, 130);
constexpr int kColumns = 5;
constexpr glm::vec2 kCell{180, 128};
constexpr glm::vec2 kFlag{150, 100};
constexpr float kRoomShare = 0.94f;  // of the screen the card may take, each way

// Keeps the button in step with the record: it goes once a country is known, whoever found
// it (the player, or a look-up that answered late).
class CountryPicker : public Component {
public:
    Handle<SceneObject> button;
    Handle<SceneObject> card;  // the shade, holding the card
    Handle<RectTransform> body;

    void Open() {
        if (SceneObject* c = card.Get()) c->SetActive(true);
        Fit();
    }
    void Close() {
        if (SceneObject* c = card.Get()) c->SetActive(false);
    }

protected:
    void LateUpdate() override {
        SceneObject* b = button.Get();
        // The activeSelf test makes this run once: with the button hidden the branch is skipped,
        // and nothing here shows the button again.
        if (b && b->activeSelf() && GeoCountry::CountryKnown()) {
            b->SetActive(false);
            Close();
        }
        if (SceneObject* c = card.Get(); c && c->activeSelf()) Fit();
    }

private:
    // A wide window leaves less height than the card needs: it shrinks to fit, whole.
    void Fit() {
        SceneObject* c = card.Get();
        RectTransform* shade = c ? c->GetComponent<RectTransform>() : nullptr;
        RectTransform* b = body.Get();
        if (!shade || !b) return;
        const glm::vec2 room = shade->rect().size() * kRoomShare;
        const glm::vec2 size = b->rect().size();
        // A body with no size would divide by zero below, so its scale is left as it stands.
        if (size.x <= 0 || size.y <= 0) return;
        // The tighter direction wins, and 1 caps it so the card is never enlarged. A shade of 1200
        // by 700 gives a room of 1128 by 658; a card of 1000 by 764 then gets min(1, 1.128, 0.861)
        // = 0.861.
        const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
        b->transform().localScale = glm::vec3(scale, scale, 1.0f);
    }
};

void BuildCard(CountryPicker& picker, GeoCountry& geo, Transform& startPanel) {
    using namespace palette;
    RectTransform& shade = UiFill("countryPicker", &startPanel);
    shade.gameObject().AddComponent<Image>("", kShade).raycastTarget = true;
    picker.card = shade.gameObject();
    // Rounds up so that a part-filled last row gets its height: 12 flags give (12 + 4) / 5 = 3
    // rows, a grid of 384 and a card 764 high.
    const int rows = (static_cast<int>(geo.flagSprites.size()) + kColumns - 1) / kColumns;
    const float gridHeight = static_cast<float>(rows) * kCell.y;
    Image& card = UiBlocker("countryCard", &shade.transform(),
                            {{0.5f, 0.5f}, {0, 0}, {1000, gridHeight + 380}}, "panel", kCard);
    Transform* body = &card.transform();
    picker.body = card.gameObject().GetComponent<RectTransform>();
    UiText("countryTitle", body, {{0.5f, 1.0f}, {0, -30}, {900, 100}}, "YOUR FLAG", 72, kGold);

    Handle<GeoCountry> owner(geo);
    Handle<CountryPicker> self(picker);
    // Centre of the first column, so the five columns sit at -360, -180, 0, 180 and 360. Flag 7
    // falls in column 2 of row 1, at x 0 and y -288.
    const float left = -0.5f * (kColumns - 1) * kCell.x;
    for (size_t i = 0; i < geo.flagSprites.size(); ++i) {
        const std::string& code = geo.flagSprites[i];
        const float col = static_cast<float>(static_cast<int>(i) % kColumns);
        const float row = static_cast<float>(static_cast<int>(i) / kColumns);
        Button& flag = UiImageButton(
            "countryFlag" + code, body,
            {{0.5f, 1.0f}, {left + col * kCell.x, -160 - row * kCell.y}, kFlag, {0.5f, 1.0f}},
            code);
        // A refused code leaves the card open for another try. The handles are tested at each
        // press in case either component has gone.
        flag.onClick.AddListener([owner, self, code] {
            GeoCountry* g = owner.Get();
            if (g && g->PickCountry(code)) {
                if (CountryPicker* p = self.Get()) p->Close();
            }
        });
    }
    Button& close =
        UiButton("countryClose", body, {{0.5f, 0.0f}, {0, 40}, {420, 120}}, "Close", kPickButton);
    close.onClick.AddListener([self] {
        if (CountryPicker* p = self.Get()) p->Close();
    });
    shade.gameObject().SetActive(false);
}

}  // namespace

void BuildCountryPicker(GeoCountry& geo, Transform& startPanel) {
    if (geo.flagSprites.empty()) return;
    // The component sits on geo's object, not on the card, so its late update goes on while the
    // card is hidden.
    CountryPicker& picker = geo.gameObject().AddComponent<CountryPicker>();
    // Beside the name input, on the player's side of the card above it.
    Button& open = UiButton("countryButton", &startPanel, {{0.5f, 1.0f}, {210, -500}, {340, 84}},
                            "Pick flag", kPickButton);
    picker.button = open.gameObject();
    Handle<CountryPicker> self(picker);
    open.onClick.AddListener([self] {
        if (CountryPicker* p = self.Get()) p->Open();
    });
    BuildCard(picker, geo, startPanel);
    if (GeoCountry::CountryKnown()) open.gameObject().SetActive(false);
}

}  // namespace hb
