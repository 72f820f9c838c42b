/*
 * Assembles the gameplay scene in one pass. The managers, services and event system come first and
 * need no assets folder; the folder that holds gameplay.json then supplies the tuning, themes and
 * maps. Camera, light, terrains and map templates follow, then the fighters, the battle, the match
 * manager with its canvas, and last the panels, chest room and effects. Some steps fetch earlier
 * objects through static accessors, so the order of calls in BuildGameplayScene matters. A failure
 * to load themes or maps is logged and the rest of the build goes on.
 */
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/shared/debug_panel.h"

#include <filesystem>
#include <optional>

#include "arena/level_builder.h"
#include "arena/object_pool.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/camera/camera_shake_control.h"
#include "framework/device/fps_manager.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/map_data.h"
#include "match/opponent.h"
#include "match/start_content.h"
#include "match/theme_data.h"
#include "match/theme_manager.h"
#include "record/g_system.h"
#include "scenes/content/bomb_model.h"
#include "scenes/content/crate_model.h"
#include "scenes/content/terrain_builder.h"
#include "scenes/gameplay/chestroom_setup.h"
#include "scenes/gameplay/effect_pools.h"
#include "scenes/gameplay/map_templates.h"
#include "scenes/gameplay/match_panels.h"
#include "scenes/gameplay/opponent_rig.h"
#include "scenes/gameplay/player_rig.h"
#include "scenes/gameplay/pool_templates.h"
#include "scenes/gameplay/result_panels.h"
#include "scenes/shared/battle_setup.h"
#include "scenes/shared/gameplay_tuning.h"
#include "scenes/shared/pause_menu.h"
#include "scenes/shared/services_setup.h"
#include "scenes/shared/ui_build.h"

namespace hb {
namespace {

// The assets folder is wherever the resource roots find the tuning file.
std::optional<std::filesystem::path> AssetsDir() {
    std::optional<std::filesystem::path> tuning = Resources::Resolve("gameplay.json");
    // The caller logs a missing file and stops the build there.
    if (!tuning) return std::nullopt;
    return tuning->parent_path();
}

void BuildCamera(Scene& scene, const GameplayTuning& tuning) {
    // The shake moves the rig, so the camera's own placement is never disturbed by it.
    SceneObject& rig = scene.CreateObject("CameraRig");
    rig.AddComponent<CameraShakeControl>();
    SceneObject& object = scene.CreateObject("Main Camera", &rig.transform());
    object.tag = "MainCamera";
    // Position comes first, since the aim that LookAt sets depends on where the camera stands.
    object.transform().SetPosition(tuning.cameraPosition);
    object.transform().LookAt(tuning.cameraLookAt);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = tuning.fieldOfView;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
}

void BuildLighting(const GameplayTuning& tuning) {
    // The settings are static and so outlive a scene; the reset clears what an earlier one left
    // before this scene's values go in.
    RenderSettings::Reset();
    RenderSettings::sunDirection = tuning.sunDirection;
    RenderSettings::sunIntensity = tuning.sunIntensity;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // Linear fog is nil up to 35, half at 72.5 and full at 110. That is well inside the camera's
    // far plane of 200, so distant objects fade out before they are clipped.
    RenderSettings::fogStartDistance = 35.0f;
    RenderSettings::fogEndDistance = 110.0f;
}

void LogWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) Log::Warning(warning);
}

void BuildThemes(Scene& scene, const std::filesystem::path& assets) {
    // The manager is there even without themes: every stage asks it for one.
    SceneObject& holder = scene.CreateObject("ThemeManager");
    ThemeManager& manager = holder.AddComponent<ThemeManager>();
    // Themes already loaded for the start are taken over; only when there are none are the files
    // read here.
    std::optional<LoadedThemes> loaded = TakeStartThemes(assets);
    if (!loaded) {
        loaded.emplace();
        std::string error;
        if (!LoadThemes(assets, loaded->themes, error, loaded->warnings)) {
            Log::Error(error);
            // The manager stays in the scene with its arrays as constructed, and no terrain is
            // built.
            return;
        }
    }
    LogWarnings(loaded->warnings);
    const std::vector<ThemeData>& themes = loaded->themes;
    SceneObject& terrains = scene.CreateObject("Terrains");
    // Stops at the shorter of the manager's fixed slots and the loaded list: surplus themes are
    // ignored, and with too few the last slots keep their defaults.
    for (int k = 0; k < ThemeManager::kThemeCount && k < static_cast<int>(themes.size()); ++k) {
        SceneObject& terrain = BuildTerrain(scene, themes[k], &terrains.transform());
        // Built switched off. Slot k of the terrain, colour and name arrays must describe the same
        // theme, so all of them are filled together here.
        terrain.SetActive(false);
        manager.terrainObjs[k] = &terrain;
        manager.ambientColors[k] = Color32::FromColor(themes[k].ambient);
        manager.fogColors[k] = Color32::FromColor(themes[k].fog);
        manager.cameraColors[k] = Color32::FromColor(themes[k].camera);
        manager.themeNames[k] = themes[k].name;
    }
}

void BuildLevelBuilder(Scene& scene, const std::filesystem::path& assets,
                       const GameplayTuning& tuning) {
    SceneObject& world = scene.CreateObject("World");
    SceneObject& holder = scene.CreateObject("LevelBuilder");
    LevelBuilder& builder = holder.AddComponent<LevelBuilder>();
    builder.y = tuning.y;
    builder.boxHeight = tuning.boxHeight;
    builder.x0 = tuning.x0;
    builder.x1 = tuning.x1;
    builder.z0 = tuning.z0;
    builder.z1 = tuning.z1;
    builder.worldTrans = &world.transform();
    std::optional<LoadedMaps> loaded = TakeStartMaps(assets);
    if (!loaded) {
        loaded.emplace();
        std::string error;
        if (!LoadMapCatalogue(assets, loaded->maps, error, loaded->warnings)) {
            Log::Error(error);
            return;
        }
    }
    LogWarnings(loaded->warnings);
    const MapCatalogue& maps = loaded->maps;
    // Bounded by both lists: extra first-level maps are dropped, and slots without a map stay as
    // they were.
    for (size_t i = 0; i < maps.firstLevel.size() && i < builder.firstLevelMapTemplates.size();
         ++i) {
        builder.firstLevelMapTemplates[i] =
            MakeMapTemplate(maps.firstLevel[i], tuning.y, tuning.boxHeight);
    }
    // Map templates get the same y and boxHeight as the builder above, so the two agree on
    // heights.
    builder.bossMapTemplate = MakeMapTemplate(maps.boss, tuning.y, tuning.boxHeight);
    for (const MapData& map : maps.normal) {
        builder.normalMapTemplates.push_back(MakeMapTemplate(map, tuning.y, tuning.boxHeight));
    }
}

void BuildGameManager(Scene& scene, const GameplayTuning& tuning) {
    SceneObject& colors = scene.CreateObject("ColorPools");

    SceneObject& holder = scene.CreateObject("GameManager");
    GameManager& gm = holder.AddComponent<GameManager>();
    gm.tuning.ballRange = tuning.ballRange;
    gm.tuning.bombRange = tuning.bombRange;
    gm.tuning.boxSpeed = tuning.boxSpeed;
    gm.refs.colorTrans = &colors.transform();
    // Required() expects an opponent to exist, so BuildOpponent must have run before this.
    gm.refs.opponentTransf = &Opponent::Required().transform();

    Canvas& canvas = Canvas::Create("Canvas");
    gm.refs.canvas = &canvas.transform();
    // Signs are screen-space text, so they live on the canvas, under the panels built next.
    gm.refs.plusSignsTransf = &UiFill("PlusSigns", &canvas.transform()).transform();
    BuildMatchPanels(gm, canvas.transform());
}

}  // namespace

void BuildGameplayScene(Scene& scene) {
    scene.CreateObject("GSystem").AddComponent<GSystem>();
    scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The desktop build ranks the machine it runs on by the stand-in hardware score.
    scene.CreateObject("FPSManager")
        .AddComponent<FPSManager>(DevicePlatform::Desktop,
                                  std::make_unique<MachineHardwareScore>());
    BuildServices(scene);
    BuildDebugPanel(scene);

    std::optional<std::filesystem::path> assets = AssetsDir();
    // The objects made above stay in the scene; without the assets folder nothing else is built.
    if (!assets) {
        Log::Error("gameplay.json: not found in the assets");
        return;
    }
    GameplayTuning tuning;
    std::string error;
    // A failed load is logged and the build goes on with whatever the tuning then holds.
    if (!LoadGameplayTuning(*assets / "gameplay.json", tuning, error)) Log::Error(error);

    RegisterCrateModel();
    RegisterBombModel();
    BuildCamera(scene, tuning);
    BuildLighting(tuning);
    BuildThemes(scene, *assets);
    BuildLevelBuilder(scene, *assets, tuning);
    scene.CreateObject("ObjectPool").AddComponent<ObjectPool>().templates =
        MakePoolTemplates(tuning.ballRange);
    BuildPlayer(scene, tuning);
    BuildOpponent(scene, tuning);
    BuildBattle(scene, tuning);
    // Comes after the opponent, which it looks up, and before the result panels, which are handed
    // the GameManager through Required().
    BuildGameManager(scene, tuning);
    BuildResultPanels(scene, GameManager::Required());
    BuildBossStageAndChestroom(scene, tuning);
    BuildEffectManager(scene, tuning);
    BuildPauseMenu(scene);
}

}  // namespace hb
