/*
 * Handles the two reward buttons of the victory panel and the return to play. Both paths stop the
 * running routines, disable the buttons and settle the key, then start the bills, the count and a
 * delayed return side by side. The collect path pays nothing, while the video path adds its bonus
 * to the record and saves it before animating.
 */
#include "arena/match_view.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "progression/ui_manager.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

glm::vec2 ScreenPosition(const Transform& transform) {
    const glm::vec3 p = transform.position();
    return {p.x, p.y};
}

Button* ButtonOn(const Handle<SceneObject>& object) {
    SceneObject* o = object.Get();
    return o ? o->GetComponent<Button>() : nullptr;
}

}  // namespace

void UIManager::GetMoney100() {
    StopAllRoutines();
    Button* collect = ButtonOn(get100BtnObj);
    if (Button* video = get300Btn.Get()) video->SetInteractable(false);
    if (collect) collect->SetInteractable(false);
    SoundManager::Play_btnClick();
    SetStage(StageJustWon());
    FinishKey(s);
    if (collect && totalMoneyText) {
        BeginMoneyFlight(flyingMoneyTransf0.Get(), ScreenPosition(collect->transform()),
                         ScreenPosition(totalMoneyText->transform()), kMoneyFlightTime);
    }
    // Nothing is paid here: the match end has credited the win already.
    BeginCount(totalMoneyText.Get(), moneyBeforeWin_, GSystem::Record().Money(), kCountDelay,
               kCountTime);
    // The 1.5 s wait outlasts the count, which takes 0.3 s of delay plus 1 s, so the final total
    // is seen before the panel is left.
    StartRoutine(IGetBackToGame(kBackToGameDelay));
}

void UIManager::GetMoney300() {
    SoundManager::Play_btnClick();
    if (!AdManager::Video_IsReady()) return;
    AdManager::Video_Show(*this, &UIManager::Ads_CallBack_Success, &UIManager::Ads_CallBack_Fail);
}

void UIManager::Ads_CallBack_Success() {
    // The reward buttons go dead once a reward is taken; a late second completion (two
    // videos started by a double tap, say) must not pay again.
    Button* video = get300Btn.Get();
    if (video && !video->interactable()) return;
    StopAllRoutines();
    UserData& record = GSystem::Record();
    // Uses s before SetStage below rewrites it. The win itself is already credited, so two more
    // make three times the amount.
    const int bonus =
        2 * (s == UserData::kBossStage ? UserData::moneyPerWinBoss : UserData::moneyPerWin);
    record.AddMoney(bonus);
    // Saved before the animation starts, so quitting during it keeps the bonus.
    GSystem::SaveUserData();
    if (video) video->SetInteractable(false);
    if (Button* collect = ButtonOn(get100BtnObj)) collect->SetInteractable(false);
    // A bill is hidden by the end of its own routine, so those stopped in mid-flight would stay on
    // screen without this.
    if (Transform* bills = flyingMoneyTransfBoss0.Get()) {
        for (Transform* bill : bills->children()) bill->gameObject().SetActive(false);
    }
    SetStage(StageJustWon());
    FinishKey(s);
    if (video && totalMoneyText) {
        BeginMoneyFlight(flyingMoneyTransf0.Get(), ScreenPosition(video->transform()),
                         ScreenPosition(totalMoneyText->transform()), kMoneyFlightTime);
    }
    BeginCount(totalMoneyText.Get(), moneyBeforeWin_, record.Money(), kCountDelay, kCountTime);
    StartRoutine(IGetBackToGame(kBackToGameDelay));
}

void UIManager::Ads_CallBack_Fail() {
    // The panel stays as it was, both buttons usable.
}

Routine UIManager::IGetBackToGame(float delay) {
    co_await Seconds(delay);
    if (adFree) {
        adFree = false;
    } else {
        AdManager::Interstitial_Show();
    }
    // Read after the wait; the stored stage is already the one to play next.
    const UserData& record = GSystem::Record();
    MatchView::Required().PrepareLevel(record.level, record.stage);
}

}  // namespace hb
