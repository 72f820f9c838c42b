#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "arena/execution_order.h"
#include "arena/match_view.h"
#include "engine/handle.h"
#include "engine/render/color.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Bomb;
class Button;
class Collider;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class UserData;

// The match controller: prepares each stage from the stored level and stage, steps the
// phase machine every frame, owns the match panels, and calls the other managers at each
// transition. `phase` is the one shared statement of where the match stands.
class GameManager : public SingletonMono<GameManager>, public MatchView {
public:
    using SingletonMono<GameManager>::Instance;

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

    // Scene-authored values and references.
    float ballRange = 0;
    float bombRange = 0;
    float boxSpeed = 0;
    Handle<Transform> colorTrans;
    Template bossUITemplate;
    Handle<SceneObject> startupPanel, dragToAimPanel, scoreboardPanel, opponentIDPanel,
        powerGaugePanel, victoryPanel, victoryBossPanel, lossPanel, ratingPanel;
    Handle<SceneObject> victoryShadeObj, lossShadeObj, chestroomShadeObj;
    Handle<Button> rematchButton;
    Handle<RectTransform> powerPointer;
    Handle<RectTransform> opponentIDRect;
    std::array<Handle<RectTransform>, 2> scoreBG;
    std::array<Handle<Transform>, 2> scoreTransfs;
    Handle<Text> moneyText, moneyTextLoss;
    std::array<Handle<SceneObject>, 3> progressTransfs;
    Handle<ParticleSystem> fireworksPS0, fireworksPS1, fighterHitPS;
    float g = 0;
    glm::vec3 startVelocity{0.0f};
    // Where the opponent stands; its identity panel is placed over it.
    Handle<Transform> opponentTransf;

    void PrepareLevel(int level, int stage) override;
    void StartLevel(int level, int stage);
    void StartPhase3() override;
    void HideStartPanels() override;
    void FitScreenSize();
    // True when the pointer is over any interface element.
    static bool IsPointerOverUIObject();

    // The small match interface.
    void UpdateProgressUI();
    void UpdateScoreBoard(int color, int score) override;
    void UpdateMoneyText() override;
    void ToggleVictoryUI(int toggle);
    void ToggleLossUI(int toggle);

    // Ball and bomb impacts.
    void CreateColorPool(int color, const glm::vec3& p);
    void CreateExplosion(int color, const glm::vec3& p);
    Routine IHideBoxes();
    Routine IHideBombs();
    // The body colour of a side's fighters, balls and painted boxes.
    static Color SideColor(int color);

    // The power gauge between the line-up and the fight, and the three-ball power-up.
    static constexpr float kGaugeAmplitude = 105.0f;  // degrees either side of the centre
    static constexpr float kGaugeBandWidth = 30.0f;
    static constexpr float kGaugeStopDelay = 0.5f;  // seconds from the touch to the gauge closing
    static constexpr float kFightStartDelay = 1.0f;
    float rot = 0;        // the pointer's angle, degrees
    float a = 0;          // angular acceleration, degrees per second squared
    float v0 = 0;         // angular speed at the start of the current swing
    float halfcycle = 0;  // seconds of one half swing
    float t0 = 0;         // game time at which the current swing began
    int power = 0;        // the band the pointer was stopped in
    void GaugePower() override;
    Routine IGaugePower();
    // The friendship level of a gauge band: 3 at the centre down to 0 at either end.
    static int GaugeBand(float rotation);
    static int FriendshipLevelOfBand(int band);
    void BuyPowerup();
    void AdsSuccessPowerup();
    void AdsFailurePowerup();

    // The battle's end, result 1 a red win and 0 a loss: the record takes the result at
    // once (failure markers, the bonus for winning the stage lost last time), then the end
    // routine lets the fighters celebrate after delay0 seconds, pays the win, advances the
    // stage and opens the result screens delay1 seconds later. A second call while a result
    // is already on screen is ignored, so a stage is never paid or advanced twice.
    void EndLevel(int result, float delay0, float delay1) override;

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
    // The store page of this app; empty when the settings name no valid package.
    std::string StoreLink() const;
    // Reverse-domain form, "com.studio.game": letters, digits and underscores in two or more
    // dot-separated parts, each starting with a letter. Anything else could smuggle a
    // query or a path into the link.
    static bool IsValidPackageIdentifier(std::string_view id);

    void EnterChestroom();
    void GoToShop() override;
    void ChangePlayerName(const std::string& name);

    // The app's package identifier and the store page prefix it is appended to, from the
    // settings document.
    std::string packageIdentifier;
    std::string storeUrlPrefix;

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
    Routine IEndLevel(int result, float delay0, float delay1);
    // The win half of the end routine, with the record still at the stage just won.
    void ShowVictory(UserData& record);
};

}  // namespace hb
