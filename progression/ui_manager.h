#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;

// The end-of-match screens: the victory panel (stages 1 to 3) with its progress row, the key
// that grows and flies into its slot, the flying bills and the counting money; the boss
// victory panel; the loss panel with its growing cross. The panels are shown and hidden by
// GameManager's match end, which also credits the win money before the animation starts, so
// every count-up here runs from MoneyBeforeWin to a balance that already holds the win.
//
// Every entry point that restarts the screen (SetupVictoryPanel, GetMoney100,
// Ads_CallBack_Success) first stops all routines here, and finishes an interrupted key by
// setting its slot's sprite directly.
class UIManager : public SingletonMono<UIManager> {
public:
    // Screen shapes (height / width) that move the money groups.
    static constexpr float kWideAspect = 1.337f;
    static constexpr float kTallAspect = 2.0f;
    static constexpr float kMarkGrowTime = 1.0f;  // checkmark and loss cross, seconds
    static constexpr float kButtonPause = 1.0f;   // after the mark, before the button
    static constexpr float kKeyScale = 7.0f;      // the key's largest scale
    static constexpr float kKeyStepTime = 0.5f;   // growth, hold and flight, each
    static constexpr int kBillCount = 9;          // bills per money flight
    static constexpr float kMoneyFlightTime = 1.0f;
    static constexpr float kBillSpinSpeed = 180.0f;  // degrees per second
    static constexpr float kCountDelay = 0.3f;
    static constexpr float kCountTime = 1.0f;
    static constexpr float kBackToGameDelay = 1.5f;

    // Scene references.
    Handle<Transform> moneyTransf, moneyBossTransf, bannerbossTransf;
    std::array<Handle<SceneObject>, 3> stageTxtObjs, stageWonUIObjs;
    std::array<Handle<Image>, 3> progressKeyImgs;
    std::string keySprite, keySpriteNull;
    Handle<RectTransform> newKeyRect, checkmarkBossRect;
    Handle<Text> totalMoneyText, moneyAcquiredTextBoss, totalMoneyTextBoss;
    // Parents of at least kBillCount bill images each, in order.
    Handle<Transform> flyingMoneyTransf0, flyingMoneyTransfBoss0;
    Handle<Button> get300Btn;
    Handle<SceneObject> get100BtnObj, startOverBtnObj;
    // Start placement of a bill by its index modulo 3: anchored position, and rotation about
    // the screen axis in degrees.
    std::array<glm::vec2, 3> moneyAnchoredPos{};
    std::array<float, 3> moneyRotZ0{};
    std::array<Handle<SceneObject>, 3> stageTxtObjs2, stageWonUIObjs2;
    std::array<Handle<Image>, 3> progressKeyImgs2;
    std::array<Handle<Transform>, 4> xmarkTransfs;

    // The key animations' start point: newKeyRect's screen position before the first frame.
    glm::vec2 keyP0{0.0f};
    // Skips the interstitial of the next return to the game, once (set by a 5-star rating).
    bool adFree = false;

    // The stage (1 to 4) whose result is on screen. Writing it logs it.
    int stage() const { return s; }
    void SetStage(int value);
    // The balance before the win money; the count-ups start from it.
    int MoneyBeforeWin() const { return moneyBeforeWin_; }
    void SetMoneyBeforeWin(int value) { moneyBeforeWin_ = value; }

    void FitScreenSize();
    void SetupVictoryPanel(int stage);
    void PlayVictoryAnim(int stage);
    void SetupLossPanel();
    void PlayLossAnim(int stage);

    // The collect button: counts the already credited win into the total.
    void GetMoney100();
    // The video-reward button: twice the win amount more, after a rewarded video.
    void GetMoney300();
    void Ads_CallBack_Success();
    void Ads_CallBack_Fail();

    // The stage just won, from the stored stage that the match end has already advanced.
    static int StageJustWon();

protected:
    void Start() override;

private:
    int s = 1;
    int moneyBeforeWin_ = 0;

    void FinishKey(int stage);
    void BeginMoneyFlight(Transform* bills, glm::vec2 from, glm::vec2 to, float flightTime);
    void BeginCount(Text* text, int from, int to, float delay, float duration);

    Routine IPlayVictoryAnim();
    Routine IPlayNewKeyAnim(float delay);
    Routine IPlayVictoryAnimBoss();
    Routine IPlayMoneyAnim(Handle<Transform> bills, glm::vec2 from, glm::vec2 to, float flightTime);
    Routine ISpawnMoney(Handle<Transform> bill, glm::vec2 anchoredStart, glm::vec2 to, float rotZ0,
                        float flightTime);
    Routine IIncreaseMoneyText(Handle<Text> text, int from, int to, float delay, float duration);
    Routine IGetBackToGame(float delay);
    Routine IPlayLossAnim();
};

}  // namespace hb
