/*
 * Drives three bars whose setters clamp the ratio and leave the motion to later frames. Two hand
 * it to ValueTweener, which calls back onUpdate; that writes curRatio as well as the picture, so a
 * new value given mid-run starts from what is on screen. The third stores a target and closes the
 * gap in its own Update, redrawing rect or fill and text together. Rest sizes must be recorded
 * before the first resize, since each drawn size is a share of them.
 */
#include "framework/tween/progress_bars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/tween/easing.h"
#include "framework/tween/text_widgets.h"
#include "framework/tween/value_tweener.h"

namespace hb {
namespace {

constexpr float kProcessBarSeconds = 0.2f;
constexpr float kMonsterBarSeconds = 0.5f;
constexpr float kMonsterBarFloor = 0.001f;

}  // namespace

// Leaves isInit false while barFull is empty, so a later call tries again. Once recorded, the
// scale is not read again: a shrunken bar would otherwise become the new full size.
void ProcessBar::Init() {
    if (isInit || !barFull) return;
    isInit = true;
    beginScale = barFull->transform().localScale;
    const glm::vec3 size = barFull->bounds().size();
    xBegin = -0.5f * (horizontal ? size.x : size.y);
}

void ProcessBar::set(float value) {
    Init();
    // Stopped first so that an older run does not go on writing curRatio against the new one.
    ValueTweener::Stop(gameObject());
    Handle<ProcessBar> self(this);
    ValueTweener::ValueTo(gameObject(), curRatio, std::clamp(value, 0.0f, 1.0f), kProcessBarSeconds,
                          easing::Linear, [self](float v) {
                              // The handle is tested because the bar may be gone when the tween
                              // calls back.
                              if (self) self->onUpdate(v);
                          });
}

void ProcessBar::onUpdate(float value) {
    curRatio = value;
    Renderer* full = barFull.Get();
    if (!full) return;
    // Scales from the rest scale, not the current one, so calls don't compound: rest 2 at value
    // 0.25 gives 0.5.
    glm::vec3 scale = beginScale;
    (horizontal ? scale.x : scale.y) *= value;
    full->transform().localScale = scale;
}

void ProcessBar::setColor(const Color& color) {
    if (Renderer* full = barFull.Get()) full->material().color = color;
}

void ProcessBar::SetOrder(int order) {
    if (Renderer* b = bar.Get()) b->sortingOrder = order;
    if (Renderer* full = barFull.Get()) full->sortingOrder = order + 1;
}

// Both ratios are reset here, so a ratio passed to Set earlier is lost. MaxSize is read before
// SetSize zeroes the width.
void BarFill::Start() {
    if (emptyBegin) {
        if (RectTransform* s = sprite.Get()) MaxSize = s->rect().size();
        curSize = {0.0f, MaxSize.y};
        curRatio = ratioDisplay = 0.0f;
        if (RectTransform* s = sprite.Get()) s->SetSize(curSize);
        if (Image* i = img.Get()) i->SetFillAmount(0.0f);
    } else {
        curRatio = ratioDisplay = 1.0f;
        if (RectTransform* s = sprite.Get()) MaxSize = curSize = s->rect().size();
        if (Image* i = img.Get()) i->SetFillAmount(1.0f);
    }
}

void BarFill::Set(float ratio, float max) {
    curRatio = std::clamp(ratio, 0.0f, 1.0f);
    maxHp = max;
}

void BarFill::Update() {
    if (ratioDisplay == curRatio) return;
    // With speed 4 and a 0.05 s frame the gap shrinks by a fifth: 1 towards 0 goes 0.8, 0.64. The
    // clamp makes a long frame land on the target instead of passing it.
    ratioDisplay += (curRatio - ratioDisplay) * std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
    Show();
}

void BarFill::Show() {
    curSize.x = ratioDisplay * MaxSize.x;
    if (RectTransform* s = sprite.Get()) {
        s->SetSize(curSize);
    } else if (Image* i = img.Get()) {
        i->SetFillAmount(ratioDisplay);
    }
    TextMeshOutLine* text = textHp.Get();
    if (!text || maxHp <= 0) return;
    // A sliver of health reads as at least one point; only an empty bar reads 0.
    const float tenths = ratioDisplay * 10.0f * maxHp;
    const int shown = std::floor(tenths) == 0 ? 0 : static_cast<int>(std::ceil(tenths));
    const int total = static_cast<int>(std::ceil(maxHp * 10.0f));
    text->Set(std::to_string(shown) + "/" + std::to_string(total));
}

void MonsterProgressBar::Start() {
    if (RectTransform* b = bar.Get()) beginsize = b->rect().size();
}

void MonsterProgressBar::Set(float ratio) {
    // The floor keeps the tween's target above 0, the one value at which onUpdate turns the image
    // off.
    const float r = std::clamp(ratio, kMonsterBarFloor, 1.0f);
    ValueTweener::Stop(gameObject());
    Handle<MonsterProgressBar> self(this);
    ValueTweener::ValueTo(gameObject(), curRatio, r, kMonsterBarSeconds, easing::InOutCubic,
                          [self](float v) {
                              if (self) self->onUpdate(v);
                          });
}

void MonsterProgressBar::onUpdate(float value) {
    if (Image* full = barfull.Get()) full->SetEnabled(value != 0.0f);
    curRatio = value;
    if (RectTransform* b = bar.Get()) b->SetSize({beginsize.x * value, beginsize.y});
}

}  // namespace hb
