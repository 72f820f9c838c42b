/*
 * Keeps groups of texts and graphics in step with one value or state. The rimmed text writes the
 * same string to each copy and is laid out separately; the running number and the button dimmer
 * compare a shown state with a wanted one every frame and return early when they agree. Both
 * therefore redraw only on a change, the dimmer working from colours captured in Start.
 */
#include "framework/tween/text_widgets.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

constexpr float kApproach = 0.2f;  // share of the distance covered per frame
constexpr size_t kOutlineCopies = 4;

}  // namespace

void TextMeshOutLine::Set(const std::string& value) {
    for (const Handle<Text>& h : textmeshs) {
        if (Text* t = h.Get()) t->text = value;
    }
}

void TextMeshOutLine::SetMain() {
    if (Text* main = textmeshs.empty() ? nullptr : textmeshs.front().Get()) {
        main->color = ColorForMain;
    }
}

void TextMeshOutLine::Arrange() {
    if (textmeshs.empty()) return;
    const Color mainColor = Colors.size() > 0 ? Colors[0] : Color::white;
    const Color rimColor = Colors.size() > 1 ? Colors[1] : Color::black;
    Text* main = textmeshs.front().Get();
    if (main) {
        main->transform().localPosition = glm::vec3(0.0f);
        main->color = mainColor;
    }
    const glm::vec3 offsets[kOutlineCopies] = {
        {gap, 0, gapz}, {-gap, 0, gapz}, {0, gap, gapz}, {0, -gap, gapz}};
    size_t copies = 0;
    for (size_t i = 1; i < textmeshs.size() && copies < kOutlineCopies; ++i, ++copies) {
        Text* copy = textmeshs[i].Get();
        // An empty handle still uses up its side, so the later copies keep their offsets.
        if (!copy) continue;
        copy->transform().localPosition = offsets[copies];
        copy->color = rimColor;
    }
    if (!main) return;
    // Without copies the renderer's own outline draws the rim; with them it would be a
    // second rim.
    main->outline.enabled = textmeshs.size() == 1;
    main->outline.color = rimColor;
    main->outline.distance = {gap, -gap};
}

// Equal values make Update return early, so the text stays blank until Set gives a number other
// than 0.
void UI_TextIncreaseAnimation::SetUnKnown() {
    value_cur = value_display = 0.0f;
    if (Text* t = txt.Get()) t->text.clear();
}

void UI_TextIncreaseAnimation::Update() {
    if (value_cur == value_display) return;
    // A share per frame, not per second: 0 towards 100 shows 20, 36, then 48 for 48.8. The steps
    // alone would only creep closer, so a gap under 1 is closed at once.
    value_display += (value_cur - value_display) * kApproach;
    if (std::abs(value_cur - value_display) < 1.0f) value_display = value_cur;
    Text* t = txt.Get();
    if (!t) return;
    const long long whole = static_cast<long long>(value_display);
    std::string number;
    // timeFormat wins when both flags are set.
    if (timeFormat) {
        number = MyUtils::ConvertSecondToString(whole, TIME_FORMAT::SHORT);
    } else if (CommasFormat) {
        number = MyUtils::convertNumberToStringWithCommas(static_cast<int>(whole));
    } else {
        number = std::to_string(whole);
    }
    t->text = prefix + number + suffix;
}

// The colours found here count as the enabled look, and listColor[i] belongs to listChild[i].
// Graphics added later are in neither list.
void ButtonAndChild::Start() {
    btn = GetComponent<Button>();
    std::vector<Graphic*> graphics;
    gameObject().GetComponentsInChildren(graphics, true);
    listChild.assign(graphics.begin(), graphics.end());
    listColor.clear();
    for (Graphic* g : graphics) listColor.push_back(g->color);
}

void ButtonAndChild::Update() {
    if (Button* b = btn.Get(); b && b->interactable() != isInteractable) Refresh();
}

void ButtonAndChild::Refresh() {
    Button* b = btn.Get();
    if (!b) return;
    isInteractable = b->interactable();
    const Graphic* own = b->targetGraphic();
    const Color tint = b->colors().disabledColor;
    for (size_t i = 0; i < listChild.size() && i < listColor.size(); ++i) {
        Graphic* g = listChild[i].Get();
        // The button tints its own target graphic; tinting it here too would darken it twice.
        if (!g || g == own) continue;
        // Starts from the stored colour, so repeated calls do not dim further and enabling
        // restores it exactly.
        g->color = isInteractable ? listColor[i] : listColor[i] * tint;
    }
}

}  // namespace hb
