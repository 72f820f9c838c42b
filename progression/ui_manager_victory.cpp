/*
 * Runs the victory animations as routines that advance once per frame. The stage routine grows the
 * checkmark, starts the key's flight beside itself and then reveals the collect button; the boss
 * routine starts its bills and counts together with its checkmark. BeginMoneyFlight and BeginCount
 * are the shared way in, also used by the reward buttons. Scene objects are held through handles
 * and tested again after a wait, because they may be gone by the next frame.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/int_math.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/ui_manager.h"
#include "record/user_data.h"

namespace hb {
namespace {

void SetScale(Transform& transform, float k) {
    transform.localScale = {k, k, 1.0f};
}

glm::vec2 ScreenPosition(const Transform& transform) {
    const glm::vec3 p = transform.position();
    return {p.x, p.y};
}

// Writes a count into a text. std::to_chars would avoid the string, but Text holds a
// std::string anyway and small numbers fit its short-string buffer, so this does not
// allocate per frame.
void ShowNumber(Text& text, int value) {
    text.text = std::to_string(value);
}

}  // namespace

Routine UIManager::IPlayVictoryAnim() {
    const int won = std::clamp(s, 1, 3);
    if (RectTransform* key = newKeyRect.Get()) key->SetPosition({keyP0.x, keyP0.y, 0.0f});
    Handle<Transform> check;
    if (SceneObject* marker = stageWonUIObjs[won - 1].Get()) {
        if (marker->transform().childCount() > 0) check = &marker->transform().GetChild(0);
    }
    // The first frame shows the checkmark at scale 0.
    for (float elapsed = 0; elapsed < kMarkGrowTime; elapsed += Time::deltaTime()) {
        if (check) SetScale(*check, elapsed / kMarkGrowTime);
        co_await NextFrame();
    }
    if (check) SetScale(*check, 1.0f);
    // Not awaited, so the key moves while the pause below runs. The key needs three steps of 0.5 s
    // but the button appears after 1 s, so a player can collect while the key is still flying.
    StartRoutine(IPlayNewKeyAnim(0.0f));
    co_await Seconds(kButtonPause);
    if (SceneObject* collect = get100BtnObj.Get()) collect->SetActive(true);
}

Routine UIManager::IPlayNewKeyAnim(float delay) {
    co_await Seconds(delay);
    const int won = std::clamp(s, 1, 3);
    Handle<RectTransform> key = newKeyRect;
    if (!key) co_return;
    key->SetPosition({keyP0.x, keyP0.y, 0.0f});
    key->gameObject().SetActive(true);
    for (float elapsed = 0; elapsed < kKeyStepTime; elapsed += Time::deltaTime()) {
        if (!key) co_return;
        // Grows in a straight line from 0 towards 7; at 0.25 s the scale is 3.5.
        SetScale(key->transform(), kKeyScale * elapsed / kKeyStepTime);
        co_await NextFrame();
    }
    co_await Seconds(kKeyStepTime);  // hold
    if (!key) co_return;
    // The flight starts from where the key is after the hold, and this point also serves as the
    // target when the slot is missing, so the key then shrinks in place.
    const glm::vec2 p = ScreenPosition(key->transform());
    for (float elapsed = 0; elapsed < kKeyStepTime; elapsed += Time::deltaTime()) {
        if (!key) co_return;
        const float t = std::clamp(elapsed / kKeyStepTime, 0.0f, 1.0f);
        // The slot is read every frame: the panel may still be settling under it.
        Image* slot = progressKeyImgs[won - 1].Get();
        const glm::vec2 target = slot ? ScreenPosition(slot->transform()) : p;
        const glm::vec2 at = p + (target - p) * t;
        key->SetPosition({at.x, at.y, 0.0f});
        // Shrinks as it flies: scale 7 at t = 0, 4 at t = 0.5 and 1 on arrival.
        SetScale(key->transform(), 1.0f + (1.0f - t) * (kKeyScale - 1.0f));
        co_await NextFrame();
    }
    if (!key) co_return;
    SetScale(key->transform(), 1.0f);
    // Hides the flying key and fills the slot in one step, so there is no frame with neither or
    // both.
    FinishKey(won);
}

Routine UIManager::IPlayVictoryAnimBoss() {
    Text* acquired = moneyAcquiredTextBoss.Get();
    Text* total = totalMoneyText.Get();
    if (acquired && total) {
        BeginMoneyFlight(flyingMoneyTransfBoss0.Get(), ScreenPosition(acquired->transform()),
                         ScreenPosition(total->transform()), kMoneyFlightTime);
    }
    BeginCount(acquired, 0, UserData::moneyPerWinBoss, 0.0f, kCountTime);
    // The total counts to the balance that includes this stage's win, whether or not the
    // match end has credited it yet.
    BeginCount(totalMoneyTextBoss.Get(), moneyBeforeWin_,
               SaturatingAdd(moneyBeforeWin_, UserData::moneyPerWinBoss, 0, UserData::maxMoney),
               kCountDelay, kCountTime);
    Handle<RectTransform> check = checkmarkBossRect;
    for (float elapsed = 0; elapsed < kMarkGrowTime; elapsed += Time::deltaTime()) {
        if (check) SetScale(check->transform(), elapsed / kMarkGrowTime);
        co_await NextFrame();
    }
    if (check) SetScale(check->transform(), 1.0f);
    co_await Seconds(kButtonPause);
}

void UIManager::BeginMoneyFlight(Transform* bills, glm::vec2 from, glm::vec2 to, float flightTime) {
    // The raw pointer becomes a handle in the routine's parameter, which lets the routine notice
    // if the bills go away between frames.
    if (bills) StartRoutine(IPlayMoneyAnim(bills, from, to, flightTime));
}

void UIManager::BeginCount(Text* text, int from, int to, float delay, float duration) {
    if (text) StartRoutine(IIncreaseMoneyText(text, from, to, delay, duration));
}

Routine UIManager::IPlayMoneyAnim(Handle<Transform> bills, glm::vec2 from, glm::vec2 to,
                                  float flightTime) {
    if (!bills) co_return;
    // The parent moves first, because each bill's anchored start is relative to it.
    bills->SetPosition({from.x, from.y, 0.0f});
    int n = 0;
    // With 1 s of flight, bill n leaves after n / 12 s, so the ninth goes at about 0.67 s, flies
    // for 0.25 s and lands before the second is up. The time limit also ends the stream on slow
    // frames: at 0.3 s per frame only three bills leave.
    for (float elapsed = 0; elapsed < flightTime && n < kBillCount; elapsed += Time::deltaTime()) {
        if (!bills) co_return;
        // At most one bill leaves per frame, so a slow frame stretches the stream instead
        // of bunching it.
        if (elapsed > flightTime * static_cast<float>(n) / 12.0f && n < bills->childCount()) {
            StartRoutine(ISpawnMoney(&bills->GetChild(n), moneyAnchoredPos[n % 3], to,
                                     moneyRotZ0[n % 3], flightTime / 4.0f));
            ++n;
        }
        co_await NextFrame();
    }
}

Routine UIManager::ISpawnMoney(Handle<Transform> bill, glm::vec2 anchoredStart, glm::vec2 to,
                               float rotZ0, float flightTime) {
    if (!bill) co_return;
    bill->SetLocalEulerAngles({0.0f, 0.0f, rotZ0});
    RectTransform* rect = bill->gameObject().GetComponent<RectTransform>();
    if (rect) rect->SetAnchoredPosition(anchoredStart);
    // Read after the anchored start is applied, so the path begins there. The bill is shown only
    // afterwards, which avoids a flash at its old place.
    const glm::vec2 w = ScreenPosition(*bill);
    bill->gameObject().SetActive(true);
    for (float elapsed = 0; elapsed < flightTime; elapsed += Time::deltaTime()) {
        if (!bill) co_return;
        const glm::vec2 at = w + (to - w) * std::clamp(elapsed / flightTime, 0.0f, 1.0f);
        bill->SetPosition({at.x, at.y, 0.0f});
        // The angle comes from the elapsed time rather than from small steps, so frame rate
        // doesn't change it; a 0.25 s flight turns the bill by 45 degrees.
        bill->SetLocalEulerAngles({0.0f, 0.0f, rotZ0 + kBillSpinSpeed * elapsed});
        co_await NextFrame();
    }
    if (bill) bill->gameObject().SetActive(false);
}

Routine UIManager::IIncreaseMoneyText(Handle<Text> text, int from, int to, float delay,
                                      float duration) {
    co_await Seconds(delay);
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the first write, so the count moves at once. Going from 100 to 250
        // over 1 s, the text reads 175 at 0.5 s.
        elapsed += Time::deltaTime();
        if (!text) co_return;
        const float f = std::min(elapsed / duration, 1.0f);
        // In double, which holds any int and any step between two exactly.
        const double step = (static_cast<double>(to) - from) * static_cast<double>(f);
        ShowNumber(*text, static_cast<int>(from + step));
        if (elapsed >= duration) break;
        co_await NextFrame();
    }
    // Also covers a duration of zero, where the loop never runs and the target is written
    // directly.
    if (text) ShowNumber(*text, to);
}

}  // namespace hb
