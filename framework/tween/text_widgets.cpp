#include "framework/tween/text_widgets.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

constexpr float kApproach = 0.2f;  // share of the distance covered per frame

}  // namespace

void UI_TextIncreaseAnimation::SetUnKnown() {
    value_cur = value_display = 0.0f;
    if (Text* t = txt.Get()) t->text.clear();
}

void UI_TextIncreaseAnimation::Update() {
    if (value_cur == value_display) return;
    value_display += (value_cur - value_display) * kApproach;
    if (std::abs(value_cur - value_display) < 1.0f) value_display = value_cur;
    Text* t = txt.Get();
    if (!t) return;
    const long long whole = static_cast<long long>(value_display);
    std::string number;
    if (timeFormat) {
        number = MyUtils::ConvertSecondToString(whole, TIME_FORMAT::SHORT);
    } else if (CommasFormat) {
        number = MyUtils::convertNumberToStringWithCommas(static_cast<int>(whole));
    } else {
        number = std::to_string(whole);
    }
    t->text = prefix + number + suffix;
}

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
        if (!g || g == own) continue;
        g->color = isInteractable ? listColor[i] : listColor[i] * tint;
    }
}

}  // namespace hb
