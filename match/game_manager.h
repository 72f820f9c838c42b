#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle/color_code.h"
#include "engine/handle.h"
#include "engine/render/color.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "match/match_scene_refs.h"
#include "match/power_gauge.h"
#include "match/store_page.h"

namespace hb {

class Bomb;
class Collider;
class SceneObject;
class UserData;

// The match controller: prepares each stage from the stored level and stage, steps the
// phase machine every frame, owns the match panels, and calls the other managers at each
// transition. `phase` is the one shared statement of where the match stands.
class GameManager : public SingletonMono<GameManager> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "GameManager";
    static constexpr const char* kBuiltBy = "BuildGameManager (part of BuildGameplayScene)";

    // The phase values; the numbers are the ones the dump and the scripts (`until phase N`)
    // show. Other components compare `phase` against these.
    enum class Phase : int {
        kStartPanel = 0,
        kAimPrompt = 1,
        kThrowing = 2,
        kLineUp = 3,
        kPowerGauge = 4,
        kFight = 5,
        kResult = 6,
        kBossIntro = 7,
        kChestroom = 8,
    };
    using enum Phase;
    // How a battle ended for the player's side.
    enum class Result : int { kLoss = 0, kWin = 1 };
    using enum Result;
    // Seconds the line-up may take before the gauge opens regardless.
    static constexpr float kLineUpTimeout = 3.0f;
    // Seconds the boss banner stays up before the boss stage starts.
    static constexpr float kBossBannerTime = 1.0f;
    // Layer of the chest colliders the chest-room taps are cast against.
    static constexpr uint32_t kChestLayerMask = 1u << 8;

    Phase phase = kStartPanel;
    float phase3StartTime = 0;
    std::vector<Handle<Collider>> boxColliders;
    Handle<Collider> groundCollider;
    std::vector<Handle<Bomb>> bombs;
    // Weapon and shield worn by the green fighters of this stage; none on the first three
    // stages of the first tournament.
    std::optional<std::array<int, 2>> opponentItemIndices;
    Handle<SceneObject> bossUIObj;
    float bossUITime = 0;

    // The scene's panels and markers, and its tuning.
    MatchSceneRefs refs;
    MatchTuning tuning;

    void PrepareLevel(int level, int stage);
    void StartLevel(int level, int stage);
    void StartPhase3();
    void HideStartPanels();
    void FitScreenSize();
    // True when the pointer is over any interface element.
    static bool IsPointerOverUIObject();

    // The small match interface.
    void UpdateProgressUI();
    void UpdateScoreBoard(ColorCode color, int score);
    void UpdateMoneyText();
    void ToggleVictoryUI(bool shown);
    void ToggleLossUI(bool shown);

    // Ball and bomb impacts.
    void CreateColorPool(ColorCode color, const glm::vec3& p);
    void CreateExplosion(ColorCode color, const glm::vec3& p);
    Routine IHideBoxes();
    Routine IHideBombs();
    // The body colour of a side's fighters, balls and painted boxes.
    static Color SideColor(ColorCode color);

    // The power gauge between the line-up and the fight, and the three-ball power-up.
    static constexpr float kGaugeAmplitude = 105.0f;  // degrees either side of the centre
    static constexpr float kGaugeBandWidth = 30.0f;
    static constexpr float kGaugeStopDelay = 0.5f;  // seconds from the touch to the gauge closing
    static constexpr float kFightStartDelay = 1.0f;
    PowerGaugeState gauge;
    void GaugePower();
    Routine IGaugePower();
    // The friendship level of a gauge band: 3 at the centre down to 0 at either end.
    static int GaugeBand(float rotation);
    static int FriendshipLevelOfBand(int band);
    void BuyPowerup();
    void AdsSuccessPowerup();
    void AdsFailurePowerup();

    // The battle's end, a red win or a loss: the record takes the result at
    // once (failure markers, the bonus for winning the stage lost last time), then the end
    // routine lets the fighters celebrate after delay0 seconds, pays the win, advances the
    // stage and opens the result screens delay1 seconds later. A second call while a result
    // is already on screen is ignored, so a stage is never paid or advanced twice.
    void EndLevel(Result result, float delay0, float delay1);

    // Stage steps (also the debug keys).
    void PrepareNextStage();
    void RestartLevel();
    void RestartTournament();
    // The loss panel's rematch: a rewarded video buys one more try of this stage, once per
    // stage.
    void Rematch();
    void AdSuccessRematch();
    void AdFailureRematch();
    void NextLevel();
    void PrevLevel();
    void CloseAllShades();

    // The one-time rating request after the first win of level 2.
    void OpenRatingPanel();
    void Rate5Stars();
    void CloseRatingPanel();
    void CloseRatingPanelNoAd();
    void EnterChestroom();
    void GoToShop();
    void ChangePlayerName(const std::string& name);

    // The store page the rating request opens, from the settings document.
    StorePage storePage;

    int ExecutionOrder() const override { return hb::ExecutionOrder::GameManager; }

protected:
    void Start() override;
    void Update() override;

private:
    // Panels and markers that the scene did not provide are skipped.
    static void Show(const Handle<SceneObject>& object, bool show);
    void StepPhase();
    void StepDebugKeys();
    void TapToStart();
    void CastChestTap();
    Routine IEndLevel(Result result, float delay0, float delay1);
    // The win half of the end routine, with the record still at the stage just won.
    void ShowVictory(UserData& record);
};

}  // namespace hb
