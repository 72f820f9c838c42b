/*
 * Prepares the end-of-match panels and runs the loss animation. SetupVictoryPanel puts texts,
 * markers, buttons and the key in their opening state, and PlayVictoryAnim then starts the routine
 * that suits the stage. The play methods store the stage in s first, because the routines take it
 * from there rather than as an argument. SetupLossPanel hides the start-over button, which returns
 * when the loss routine ends.
 */
#include "progression/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "record/g_system.h"

namespace hb {
namespace {

void Show(const Handle<SceneObject>& object, bool show) {
    if (SceneObject* o = object.Get()) o->SetActive(show);
}

void SetSprite(const Handle<Image>& image, const std::string& sprite) {
    if (Image* i = image.Get()) i->sprite = sprite;
}

void SetScale(Transform& transform, float k) {
    // Flat: the interface lives in the screen plane, and a zero depth scale would make the
    // element's matrix singular for hit tests.
    transform.localScale = {k, k, 1.0f};
}

}  // namespace

// Keeps the key's resting position before an animation moves it; the victory routines put the key
// back there before each run.
void UIManager::Start() {
    FitScreenSize();
    if (RectTransform* key = newKeyRect.Get()) {
        const glm::vec3 p = key->position();
        keyP0 = {p.x, p.y};
    }
}

void UIManager::SetStage(int value) {
    s = value;
    Log::Info("UIManager stage " + std::to_string(value));
}

// Steps back one stage with wrap-around. With four stages, a stored 2 gives 4 % 4 + 1 = 1, and a
// stored 1 gives 3 % 4 + 1 = 4, the boss.
int UIManager::StageJustWon() {
    return (GSystem::Record().stage + 2) % UserData::kBossStage + 1;
}

void UIManager::FitScreenSize() {
    // The casts keep the fraction that integer division would drop. A 1080 by 1920 screen gives
    // about 1.78, between the two limits, so the groups stay where they are.
    const float aspect = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    auto place = [](const Handle<Transform>& group, glm::vec3 p) {
        if (Transform* t = group.Get()) t->localPosition = p;
    };
    if (aspect < kWideAspect) {
        place(moneyTransf, {448.0f, 660.0f, 0.0f});
        place(moneyBossTransf, {448.0f, 660.0f, 0.0f});
        if (Transform* banner = bannerbossTransf.Get()) banner->localScale = {1.4f, 1.0f, 1.0f};
    } else if (aspect > kTallAspect) {
        place(moneyTransf, {240.0f, 660.0f, 0.0f});
        place(moneyBossTransf, {240.0f, 660.0f, 0.0f});
    }
}

void UIManager::SetupVictoryPanel(int stageWon) {
    StopAllRoutines();
    SetStage(stageWon);
    Show(get100BtnObj, false);
    Text* total = (stageWon == UserData::kBossStage ? totalMoneyTextBoss : totalMoneyText).Get();
    if (total) total->text = std::to_string(moneyBeforeWin_);
    if (stageWon > 3) return;
    for (int i = 0; i < 3; ++i) {
        const bool won = i < stageWon;
        Show(stageTxtObjs[i], !won);
        Show(stageWonUIObjs[i], won);
        // The key of the stage just won arrives with the animation.
        SetSprite(progressKeyImgs[i], i < stageWon - 1 ? keySprite : keySpriteNull);
    }
    if (Button* b = get300Btn.Get()) b->SetInteractable(true);
    if (SceneObject* o = get100BtnObj.Get()) {
        if (Button* b = o->GetComponent<Button>()) b->SetInteractable(true);
    }
    if (RectTransform* key = newKeyRect.Get()) {
        key->gameObject().SetActive(false);
        SetScale(key->transform(), 0.0f);
    }
}

void UIManager::PlayVictoryAnim(int stageWon) {
    SetStage(stageWon);
    Text* total = (stageWon == UserData::kBossStage ? totalMoneyTextBoss : totalMoneyText).Get();
    if (total) total->text = std::to_string(moneyBeforeWin_);
    StartRoutine(stageWon == UserData::kBossStage ? IPlayVictoryAnimBoss() : IPlayVictoryAnim());
}

// Runs when the key lands and also when a reward handler cuts its flight short. stageWon must be
// at least 1, since the slot index is one less.
void UIManager::FinishKey(int stageWon) {
    if (stageWon > 3) return;
    if (RectTransform* key = newKeyRect.Get()) key->gameObject().SetActive(false);
    SetSprite(progressKeyImgs[stageWon - 1], keySprite);
}

void UIManager::SetupLossPanel() {
    Show(startOverBtnObj, false);
}

void UIManager::PlayLossAnim(int stageLost) {
    SetStage(stageLost);
    StartRoutine(IPlayLossAnim());
}

Routine UIManager::IPlayLossAnim() {
    // The clamp keeps the index into the four crosses valid. Losing stage 3 shows slots 0 and 1 as
    // won and grows cross 2.
    const int lost = std::clamp(s, 1, 4);
    for (int i = 0; i < 3; ++i) {
        const bool won = i < lost - 1;
        Show(stageTxtObjs2[i], !won);
        Show(stageWonUIObjs2[i], won);
        SetSprite(progressKeyImgs2[i], won ? keySprite : keySpriteNull);
    }
    for (const Handle<Transform>& cross : xmarkTransfs) {
        if (cross) cross->gameObject().SetActive(false);
    }
    Handle<Transform> cross = xmarkTransfs[lost - 1];
    if (cross) cross->gameObject().SetActive(true);
    for (float elapsed = 0; elapsed < kMarkGrowTime; elapsed += Time::deltaTime()) {
        if (cross) SetScale(*cross, elapsed / kMarkGrowTime);
        co_await NextFrame();
    }
    // The loop ends before drawing full scale, so the final size is set here.
    if (cross) SetScale(*cross, 1.0f);
    co_await Seconds(kButtonPause);
    Show(startOverBtnObj, true);
}

}  // namespace hb
