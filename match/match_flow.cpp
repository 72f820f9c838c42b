/*
 * Steps a match through its phases, one call of Update per frame. PrepareLevel builds the arena
 * and waits behind the start panel; a tap there leads to StartLevel, directly or after the boss
 * banner, and the next tap begins the throwing. StartLevel collects the boxes and bombs of the
 * arena, so it must follow PrepareLevel. The throwing, gauge, fight and result phases are moved on
 * from elsewhere, and control returns here for the line-up's time limit and for taps on chests.
 */
#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "engine/input.h"
#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/sound/sound_manager.h"
#include "match/bomb.h"
#include "match/game_manager.h"
#include "match/opponent.h"
#include "match/player.h"
#include "match/theme_manager.h"
#include "progression/chest.h"
#include "progression/chestroom_manager.h"
#include "progression/identity.h"
#include "record/g_system.h"

namespace hb {

// Routines are stopped first, so that an end routine or a sinking container from the last stage
// cannot reach into the new one. The arena must be built before the opponent starts, because the
// opponent is handed its map.
void GameManager::PrepareLevel(int level, int stage) {
    StopAllRoutines();
    phase = kStartPanel;
    UpdateProgressUI();
    UpdateMoneyText();
    LevelBuilder::Required().BuildLevel(level, stage);
    ThemeManager::Required().SetupTheme(level, stage);
    ObjectPool::Required().StartLevel();
    if (IdentityUI* identity = IdentityUI::Find(gameObject().scene())) {
        identity->ChangeOpponentID(level, stage);
        identity->ChangePlayerID(0, GSystem::userData ? GSystem::userData->playerName : "");
    }
    if (Map* map = LevelBuilder::Required().map.Get()) Opponent::Required().StartLevel(*map);
    Player::Required().PrepareLevel();
    Show(refs.scoreboardPanel, false);
    // A stage changed by a debug step may leave the previous stage's prompt up.
    Show(refs.dragToAimPanel, false);
    Show(refs.startupPanel, true);
    // Also hides the opponent's ID panel, which TapToStart brings back.
    ToggleVictoryUI(false);
    ToggleLossUI(false);
}

void GameManager::StartLevel(int level, int stage) {
    StopAllRoutines();
    phase = kAimPrompt;
    // Ordinary stages of level 1 give the opponent no items.
    if (level > 1 || stage == UserData::kBossStage) {
        // Spreads the items over levels and stages without chance, so a replay brings the same
        // pair: level 2, stage 3 gives k = 17, which wraps to 2 of 15 and 1 of 16. The sum is
        // taken in 64 bits so that it cannot overflow.
        const std::int64_t k = level + std::int64_t{5} * stage;
        opponentItemIndices = std::array<int, 2>{WrapIndex(k, 15), WrapIndex(k, 16)};
    } else {
        opponentItemIndices.reset();
    }
    Show(refs.dragToAimPanel, true);
    Show(refs.startupPanel, false);

    Scene& scene = gameObject().scene();
    std::vector<SceneObject*> boxes;
    scene.FindGameObjectsWithTag("Box", boxes);
    // Rebuilt from nothing for each stage; a tagged box without a collider is left out.
    boxColliders.clear();
    for (SceneObject* box : boxes) {
        if (Collider* collider = box->GetComponent<Collider>()) boxColliders.emplace_back(collider);
    }
    std::vector<Bomb*> found;
    scene.FindObjectsOfType(found);
    // This is the list CreateColorPool goes through, so a bomb created after this point would not
    // take colour from splashes.
    bombs.assign(found.begin(), found.end());

    if (stage == UserData::kBossStage) {
        FightManager::Required().StartLevelStage4(level);
    } else {
        FightManager::Required().StartLevel();
    }
    Player::Required().StartLevel();
    Show(refs.scoreboardPanel, true);
}

// The start time is what StepPhase measures the line-up against. The two containers sink side by
// side, each in its own routine.
void GameManager::StartPhase3() {
    phase = kLineUp;
    phase3StartTime = Time::time();
    Player::Required().HideBall();
    StartRoutine(IHideBoxes());
    StartRoutine(IHideBombs());
}

// The debug keys come last, so a stage they prepare is not stepped until the next frame.
void GameManager::Update() {
    StepPhase();
    StepDebugKeys();
}

void GameManager::StepPhase() {
    switch (phase) {
        case kStartPanel:
            // A press on an interface element is left to that element and does not start the
            // stage.
            if (Input::GetMouseButtonDown() && !IsPointerOverUIObject()) TapToStart();
            break;
        case kAimPrompt:
            if (Input::GetMouseButtonDown() && !IsPointerOverUIObject()) {
                phase = kThrowing;
                Show(refs.dragToAimPanel, false);
                Opponent::Required().AutoThrow();
            }
            break;
        case kLineUp:
            if (Time::time() - phase3StartTime > kLineUpTimeout) {
                // The line-up's time-out: whoever has not reached a slot waits where it is.
                GaugePower();
                FightManager::Required().StopLineUp();
            }
            break;
        case kBossIntro:
            bossUITime += Time::deltaTime();
            if (bossUITime > kBossBannerTime) {
                // The banner may never have been created, so the phase ends by its timer alone.
                if (SceneObject* banner = bossUIObj.Get()) gameObject().scene().Destroy(*banner);
                bossUIObj.Reset();
                phase = kAimPrompt;
                Show(refs.dragToAimPanel, true);
                StartLevel(GSystem::Record().level, GSystem::Record().stage);
            }
            break;
        case kChestroom:
            if (Input::GetMouseButtonDown()) CastChestTap();
            break;
        case kThrowing:
        case kPowerGauge:
        case kFight:
        case kResult:
            // Their steps are the player's, the gauge routine's, the crowd's and the end
            // routine's.
            break;
    }
}

// On a boss stage StartLevel is held back until the banner's time is over; otherwise it runs
// within this same tap.
void GameManager::TapToStart() {
    SoundManager::Play_btnClick();
    Show(refs.startupPanel, false);
    Show(refs.scoreboardPanel, true);
    Show(refs.opponentIDPanel, true);
    const UserData& record = GSystem::Record();
    if (record.stage == UserData::kBossStage) {
        phase = kBossIntro;
        Camera* camera = Camera::main();
        if (refs.bossUITemplate) {
            // Hung under the camera so that it stays in view; without a camera it gets no parent.
            bossUIObj = &Instantiate(refs.bossUITemplate, camera ? &camera->transform() : nullptr);
        }
        bossUITime = 0;
    } else {
        phase = kAimPrompt;
        Show(refs.dragToAimPanel, true);
        StartLevel(record.level, record.stage);
    }
}

void GameManager::CastChestTap() {
    // A tap some interface element takes (a button, a panel drawn over the room) is that
    // element's alone: it opens no chest behind it.
    if (ChestroomManager::RaycastBlock() || IsPointerOverUIObject()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    // Only layers in the chest mask are tested, so scenery on other layers in front of a chest
    // does not block the tap. The distance has no limit.
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()),
                          std::numeric_limits<float>::infinity(), hit, kChestLayerMask)) {
        return;
    }
    if (Chest* chest = hit.collider->GetComponent<Chest>()) chest->Open();
}

// At most one of the steps runs in a frame: A goes before S, and S before D.
void GameManager::StepDebugKeys() {
    if (Input::GetKeyDown(KeyCode::T)) return;
    if (Input::GetKeyDown(KeyCode::A)) {
        PrevLevel();
    } else if (Input::GetKey(KeyCode::S)) {
        PrepareNextStage();
    } else if (Input::GetKeyDown(KeyCode::D)) {
        NextLevel();
    }
}

}  // namespace hb
