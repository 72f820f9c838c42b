#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "arena/color_code.h"
#include "arena/execution_order.h"
#include "arena/match_view.h"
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
class GameManager : public SingletonMono<GameManager>, public MatchView {
public:
    using SingletonMono<GameManager>::Instance;
    using SingletonMono<GameManager>::Required;

    // Named in the message of Required() when the scene lacks one (the match view's own
    // Required() names the same, static_assert in game_manager.cpp).
    static constexpr const char* kTypeName = "GameManager";
    static constexpr const char* kBuiltBy = "BuildGameManager (part of BuildGameplayScene)";

    // The phase values and the battle results are the match view's (Phase, kFight, Result,
    // kWin...), inherited, so GameManager::kFight names the same value.

    // Seconds the line-up may take before the gauge opens regardless.
    static constexpr float kLineUpTimeout = 3.0f;
    // Seconds the boss banner stays up before the boss stage starts.
    static constexpr float kBossBannerTime = 1.0f;
    // Layer of the chest colliders the chest-room taps are cast against.
    static constexpr uint32_t kChestLayerMask = 1u << 8;

    float phase3StartTime = 0;
    std::vector<Handle<Bomb>> bombs;
    Handle<SceneObject> bossUIObj;
    float bossUITime = 0;

    // The scene's panels and markers, and its tuning.
    MatchSceneRefs refs;
    MatchTuning tuning;
    const MatchViewRefs& ViewRefs() const override { return refs; }

    void PrepareLevel(int level, int stage) override;
    void StartLevel(int level, int stage);
    void StartPhase3() override;
    void HideStartPanels() override;
    void FitScreenSize();
    // True when the pointer is over any interface element.
    static bool IsPointerOverUIObject();

    // The small match interface.
    void UpdateProgressUI();
    void UpdateScoreBoard(ColorCode color, int score) override;
    void UpdateMoneyText() override;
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
    void GaugePower() override;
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
    void EndLevel(Result result, float delay0, float delay1) override;

    // Stage steps (also the debug keys).
    void PrepareNextStage() override;
    void RestartLevel();
    void RestartTournament();
    // The loss panel's rematch: a rewarded video buys one more try of this stage, once per
    // stage.
    void Rematch();
    void AdSuccessRematch();
    void AdFailureRematch();
    void NextLevel() override;
    void PrevLevel();
    void CloseAllShades();

    // The one-time rating request after the first win of level 2.
    void OpenRatingPanel() override;
    void Rate5Stars();
    void CloseRatingPanel();
    void CloseRatingPanelNoAd();
    void EnterChestroom();
    void GoToShop() override;
    void ChangePlayerName(const std::string& name);

    // The store page the rating request opens, from the settings document.
    StorePage storePage;

    int ExecutionOrder() const override { return hb::ExecutionOrder::GameManager; }

protected:
    void Awake() override;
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
