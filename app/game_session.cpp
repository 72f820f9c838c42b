#include "app/game_session.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/asset_paths.h"
#include "app/bot.h"
#include "app/dump_world.h"
#include "app/script_edits.h"
#include "app/script_runner.h"
#include "app/script_social.h"
#include "app/toast.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/data_dir.h"
#include "engine/http/http_client.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "framework/device/fps_manager.h"
#include "framework/effects/effect_manager_base.h"
#include "framework/effects/pool_particle.h"
#include "framework/sound/sound_manager_base.h"
#include "match/game_manager.h"
#include "match/opponent.h"
#include "progression/chestroom_manager.h"
#include "progression/geo_country.h"
#include "progression/identity.h"
#include "progression/shop_manager.h"
#include "record/g_system.h"
#include "scenes/scene_catalog.h"
#include "scenes/shared/pause_menu.h"
#include "services/ads/ad_manager.h"
#include "services/ads/simulated_ad_service.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/firebase_manager.h"
#include "services/analytics/local_analytics_platform.h"
#include "services/social/facebook_manager.h"

namespace hb {
namespace {

// The plain buttons the autoplayer takes between matches, most wanted first: collect and go
// on, open the chest room and leave it, start over after a loss. It never asks for a video.
constexpr std::array<const char*, 7> kBotButtons = {
    "collectButton",  "claimButton",     "chestroomButton", "continueButton",
    "noThanksButton", "startOverButton", "backButton"};

constexpr double kDefaultFrameStep = 1.0 / 60.0;
// Headless runs hand every outside answer to the game this many frames after its request
// (0.1 s at the default step, about what a quick answer takes), so a seed and a script give
// the same frames whatever the network's speed.
constexpr int kHeadlessAnswerFrames = 6;

uint32_t ClockSeed() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(now ^ (now >> 32));
}

// A script that opens with `seed N` (a recording does) starts the game with that seed when the
// command line gives none, so what the game draws while it starts up is the same as well.
std::optional<uint32_t> LeadingSeed(const Options& options) {
    if (!options.scriptPath) return std::nullopt;
    ScriptParseResult parsed = hb::LoadScript(*options.scriptPath);
    if (!parsed.Ok() || parsed.commands.empty()) return std::nullopt;
    const ScriptCommand& first = parsed.commands.front();
    if (first.kind != ScriptCommand::Kind::Seed) return std::nullopt;
    return static_cast<uint32_t>(first.numbers.at(0));
}

// The crowd as the automation interface shows it.
nlohmann::ordered_json DumpBattle(const FightManager& fm) {
    nlohmann::ordered_json battle;
    battle["red"] = fm.RedCount();
    battle["green"] = fm.GreenCount();
    battle["total"] = fm.totalCount;
    battle["taunting"] = fm.tauntingCount;
    battle["friendship"] = fm.friendshipPowerup;
    battle["falling"] = fm.fightersFalling;
    battle["wave"] = fm.currentWave;
    battle["waves"] = fm.waves;
    battle["fighters"] = nlohmann::ordered_json::array();
    for (const Handle<Fighter>& handle : fm.fighters) {
        const Fighter* f = handle.Get();
        if (!f) continue;
        const glm::vec3 p = f->transform().position();
        nlohmann::ordered_json item;
        item["name"] = f->gameObject().name;
        item["color"] = Code(f->color);
        item["state"] = static_cast<int>(f->state);
        item["dead"] = f->dead;
        item["hit"] = f->hit;
        item["boss"] = f->boss;
        item["cup"] = f->carryingCup;
        item["line"] = f->linePosition;
        item["pos"] = DumpVec3(p);
        AddFighterDetails(*f, item);
        battle["fighters"].push_back(std::move(item));
    }
    return battle;
}

// The opponent as the match screen shows it: its name, and its flag as an index into the
// flag list (-1 when no flag of the list is shown).
nlohmann::ordered_json DumpOpponent(const IdentityUI& identity) {
    nlohmann::ordered_json opponent;
    const Text* name = identity.opponentNameText.Get();
    opponent["name"] = name ? name->text : "";
    int flag = -1;
    const Image* image = identity.opponentFlagImg.Get();
    if (const GeoCountry* geo = GeoCountry::Instance(); geo && image) {
        for (size_t i = 0; i < geo->flagSprites.size() && flag < 0; ++i) {
            if (geo->flagSprites[i] == image->sprite) flag = static_cast<int>(i);
        }
    }
    opponent["flag"] = flag;
    if (const Opponent* thrower = Opponent::Instance()) AddOpponentThrow(*thrower, opponent);
    return opponent;
}

}  // namespace

GameSession::GameSession(const Options& options)
    : options_(options), frameStep_(options.dt.value_or(kDefaultFrameStep)) {
    Time::Reset();
    Input::Reset();
    Screen::Set(options.width, options.height);
    if (options.seed) {
        seed_ = *options.seed;
    } else {
        seed_ = LeadingSeed(options).value_or(ClockSeed());
    }
    Random::InitState(seed_);
    Resources::SetRoots(FindResourceRoots(options.assetsDir));
    prefs_ = OpenPreferenceStore(options.dataDir.value_or(DefaultDataDir()));
    Prefs::Install(prefs_.get());
    http_ = std::make_unique<HttpClient>();
    if (options.headless) http_->SetFixedDelivery(kHeadlessAnswerFrames);
    Http::Install(http_.get());
    if (std::string error; options.recordPath && !recorder_.Open(*options.recordPath, error)) {
        throw std::runtime_error(error);
    }

    RegisterScenes();
    scene_ = std::make_unique<Scene>();
    scene_->LoadScene("Gameplay1");
}

GameSession::~GameSession() {
    recorder_.Finish();
    StopLogCollection();
    runner_.reset();
    scene_.reset();
    Http::Install(nullptr);
    http_.reset();
    Prefs::Install(nullptr);
}

bool GameSession::LoadScript() {
    if (!options_.scriptPath) return true;
    ScriptParseResult parsed = hb::LoadScript(*options_.scriptPath);
    if (!parsed.Ok()) {
        error_ = parsed.error;
        return false;
    }
    ScriptHooks hooks;
    hooks.dump = [this] { return DumpState(); };
    hooks.peek = [this] { return DumpState(false); };
    hooks.setRecord = [](const std::string& path, const std::string& value, std::string& err) {
        return SetRecordField(path, value, err);
    };
    hooks.setPref = [](const std::string& key, const std::string& value, std::string&) {
        SetPreference(key, value);
        return true;
    };
    hooks.social = [](const std::string& word, const std::string& text, const std::string& value,
                      std::string& err) { return RunSocialCommand(word, text, value, err); };
    hooks.seed = [](uint32_t seed) { Random::InitState(seed); };
    hooks.changed = [this](const ScriptCommand& command) {
        if (recorder_.IsOpen()) recorder_.Command(command);
    };
    hooks.bot = [this](const std::string& mode, std::string&) {
        if (mode == "off") {
            bot_.reset();
            return true;
        }
        if (!bot_) {
            bot_ = std::make_unique<Bot>(options_.seed.value_or(1));
            bot_->buttons = {kBotButtons.begin(), kBotButtons.end()};
        }
        bot_->randomAim = mode == "random";
        return true;
    };
    hooks.phase = []() -> std::optional<int> {
        if (GameManager* gm = GameManager::Instance()) return static_cast<int>(gm->phase);
        return std::nullopt;
    };
    hooks.findButton = [](const std::string& name, float& x, float& y, std::string& err) {
        glm::vec2 point;
        if (!FindClickPoint(name, point, err)) return false;
        x = point.x;
        y = point.y;
        return true;
    };
    hooks.settling = [](const std::string& name) { return PanelSettling(name); };
    hooks.type = [](const std::string& name, const std::string& text, std::string& err) {
        return TypeIntoInputField(name, text, err);
    };
    hooks.ads = [](const std::string& mode, std::string& err) {
        AdOutcome outcome;
        if (!ParseAdOutcome(mode, outcome)) {
            err = "'ads' needs reward, close, fail or none, not '" + mode + "'";
            return false;
        }
        AdManager* ads = AdManager::Instance();
        auto* service = ads ? dynamic_cast<SimulatedAdService*>(ads->adService.Get()) : nullptr;
        if (service == nullptr) {
            err = "'ads' needs the simulated ad service, and this scene has none";
            return false;
        }
        service->SetOutcome(outcome);
        return true;
    };
    hooks.net = [this](const std::string& mode, std::string& err) {
        if (mode != "on" && mode != "off") {
            err = "'net' needs on or off, not '" + mode + "'";
            return false;
        }
        http_->SetOffline(mode == "off");
        return true;
    };
    hooks.netPending = [this] {
        int pending = http_->Pending() + static_cast<int>(DoOnMainThread::PendingTasks());
        if (FirebaseManager* firebase = FirebaseManager::Instance()) {
            auto* local = dynamic_cast<LocalAnalyticsPlatform*>(firebase->platform.Get());
            if (local && local->Busy()) ++pending;
        }
        return pending;
    };
    hooks.loadScene = [this](const std::string& name, std::string& err) {
        if (scene_->LoadScene(name)) return true;
        err = "no scene named '" + name + "'";
        return false;
    };
    hooks.screenshot = screenshot_;
    runner_ = std::make_unique<ScriptRunner>(*options_.scriptPath, std::move(parsed.commands),
                                             std::move(hooks), frameStep_);
    StartLogCollection();
    return true;
}

// Only a script dumps, so the lines are kept only while one runs; a window that plays on after
// its script would otherwise gather them forever.
void GameSession::StartLogCollection() {
    // The lines logged while the game started, which the engine log still holds.
    // The platform's own lines (the window's audio device, its band) are left out, so the same
    // run dumps the same log on every machine, in a window or headless.
    for (std::string& line : Log::Recent(SIZE_MAX, false)) KeepLogLine(std::move(line));
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
        if (Log::WritingPlatformLine()) return;
        std::string line = Log::LevelName(level);
        line += ": ";
        line += message;
        KeepLogLine(std::move(line));
    });
}

void GameSession::KeepLogLine(std::string line) {
    // A line may come from a worker thread.
    std::lock_guard lock(logMutex_);
    logSinceDump_.push_back(std::move(line));
    if (options_.logLines && logSinceDump_.size() > static_cast<size_t>(*options_.logLines)) {
        logSinceDump_.pop_front();
        ++logDropped_;
    }
}

void GameSession::StopLogCollection() {
    if (logSink_ != 0) Log::RemoveSink(logSink_);
    logSink_ = 0;
    std::lock_guard lock(logMutex_);
    logSinceDump_.clear();
}

void GameSession::SetScreenshotHook(std::function<bool(const std::string&, std::string&)> hook) {
    screenshot_ = std::move(hook);
}

// The facade is built with the first scene and outlives every later load, so setting it once
// is enough.
void GameSession::SetScreenCapture(ScreenCapture capture) {
    if (FacebookManager* facebook = FacebookManager::Instance())
        facebook->captureScreenPng = std::move(capture);
}

GameSession::Outcome GameSession::RunFrame() {
    if (recorder_.IsOpen() && !recordBegun_) {
        recordBegun_ = true;
        // Played back, the recording's first line reseeds before its first frame; the run
        // being recorded does the same, so the two start from one state.
        Random::InitState(seed_);
        recorder_.Begin(seed_);
    }
    if (runner_ && !scriptDone_) {
        switch (runner_->BeforeFrame()) {
            case ScriptRunner::Next::RunFrame:
                break;
            case ScriptRunner::Next::Finished:
                scriptDone_ = true;
                StopLogCollection();
                return Outcome::ScriptFinished;  // no frame ran
            case ScriptRunner::Next::Quit:
                return Outcome::Quit;
            case ScriptRunner::Next::Error:
                error_ = runner_->error();
                return Outcome::Error;
        }
    }
    if (bot_) bot_->BeforeFrame(frameStep_);
    {
        // Answers reach the game between frames, like the other outside services' events.
        Scene::CallbackScope callbacks(*scene_);
        http_->Poll();
    }
    auto begin = FrameStats::Clock::now();
    scene_->Tick(frameStep_);
    stats_.AddUpdate(FrameStats::Clock::now() - begin);
    // The pause menu's Quit ends the run as the script's quit does.
    if (PauseMenuHandler* pause = PauseMenuHandler::Find(); pause && pause->quitRequested) {
        return Outcome::Quit;
    }
    if (runner_ && !scriptDone_) runner_->AfterFrame();
    if (recorder_.IsOpen()) recorder_.AfterFrame();
    return Outcome::Ran;
}

int GameSession::RunHeadless() {
    if (!runner_) return 0;
    for (;;) {
        switch (RunFrame()) {
            case Outcome::Ran:
                // A script's `key f12` saves as the key does in a window.
                if (Input::GetKeyDown(KeyCode::F12))
                    SaveKeyScreenshot(options_.width, options_.height);
                break;
            case Outcome::ScriptFinished:
            case Outcome::Quit:
                return 0;
            case Outcome::Error:
                return 3;
        }
    }
}

void GameSession::SaveKeyScreenshot(int width, int height) {
    if (!keyScreenshots_) keyScreenshots_.emplace(options_.dataDir.value_or(DefaultDataDir()));
    const std::filesystem::path file = keyScreenshots_->uniqueFilename(width, height);
    std::string err = "screenshot: nothing can draw the frame";
    // The toast goes up after the capture, so it is not in the picture it announces.
    if (screenshot_ && screenshot_(file.string(), err)) {
        Log::Info("screenshot saved to " + file.string());
        ShowToast(*scene_, "Screenshot saved to " + file.string());
    } else {
        Log::Error(err);
        ShowToast(*scene_, err);
    }
}

std::string GameSession::DumpState(bool forget) {
    nlohmann::ordered_json dump;
    dump["frame"] = Time::frameCount();
    // Rounded so that 42 frames read 0.7, not the float sum's 0.699999988.
    dump["time"] = std::round(Time::timeAsDouble() * 1e6) / 1e6;
    dump["scene"] = scene_->name();
    if (GameManager* gm = GameManager::Instance()) dump["phase"] = static_cast<int>(gm->phase);
    // The record exactly as it is saved, so a bug report carries the player's progress.
    if (std::string record = GSystem::RecordJson(); !record.empty()) {
        dump["record"] = nlohmann::ordered_json::parse(record);
    }
    if (FightManager* fm = FightManager::Instance()) dump["battle"] = DumpBattle(*fm);
    // The stage's bombs still standing, with the colour that last marked each; one that has
    // burst is gone from the list.
    if (GameManager* gm = GameManager::Instance()) {
        dump["bombs"] = DumpBombs(*gm);
        dump["boxes"] = DumpBoxes(*gm);
        if (gm->phase == GameManager::kPowerGauge) dump["gauge"] = DumpGauge(*gm);
    }
    if (nlohmann::ordered_json camera = DumpCamera(); !camera.is_null()) dump["camera"] = camera;
    if (nlohmann::ordered_json theme = DumpTheme(); !theme.is_null()) dump["theme"] = theme;
    if (FPSManager* fps = FPSManager::Instance()) dump["graphics"] = DumpGraphics(*fps);
    if (PauseMenuHandler* pause = PauseMenuHandler::Find(); pause && pause->paused()) {
        dump["paused"] = true;
    }
    if (ObjectPool::Instance()) dump["balls"] = DumpBalls();
    // Pooled objects by name: how many are handed out and how many copies exist, the object
    // pool's and then the effect manager's.
    if (ObjectPool* pool = ObjectPool::Instance()) {
        nlohmann::ordered_json counts = nlohmann::ordered_json::object();
        auto count = [&counts](const std::string& name, bool active) {
            nlohmann::ordered_json& entry = counts[name];
            if (entry.is_null()) entry = {{"active", 0}, {"total", 0}};
            entry["total"] = entry["total"].get<int>() + 1;
            if (active) entry["active"] = entry["active"].get<int>() + 1;
        };
        for (const Handle<SceneObject>& handle : pool->pool) {
            if (SceneObject* o = handle.Get()) count(o->name, o->activeSelf());
        }
        if (EffectManagerBase* effects = EffectManagerBase::Instance()) {
            for (const Handle<PoolParticle>& handle : effects->copies()) {
                if (PoolParticle* p = handle.Get()) {
                    count(p->poolName, p->gameObject().activeSelf());
                }
            }
        }
        dump["pool"] = std::move(counts);
    }
    dump["ui"] = nlohmann::ordered_json::array();
    std::vector<UiElementInfo> elements;
    CollectUiElements(elements);
    for (const UiElementInfo& e : elements) {
        nlohmann::ordered_json item;
        item["name"] = e.name;
        if (e.hasText) item["text"] = e.text;
        if (e.isButton) item["interactable"] = e.interactable;
        dump["ui"].push_back(std::move(item));
    }
    if (IdentityUI* identity = IdentityUI::Find(*scene_))
        dump["opponent"] = DumpOpponent(*identity);
    // Only while a visit runs: the room keeps nothing between visits.
    if (ChestroomManager* room = ChestroomManager::Instance(); room && room->unlockedChestIndices) {
        dump["chestroom"] = {{"keys", room->KeysLeft()},
                             {"opened", *room->unlockedChestIndices},
                             {"prizes", room->prizeData}};
    }
    // The price only while the open tab has something left to sell.
    if (ShopManager* shop = ShopManager::Instance()) {
        dump["shop"] = {{"tab", shop->shopIndex}};
        if (ShopManager::IsBuyable(shop->shopIndex))
            dump["shop"]["price"] = ShopManager::Price(shop->shopIndex);
        dump["shop"]["buying"] = shop->inBuyRandomAnimation;
    }
    if (AdManager* ads = AdManager::Instance(); ads && ads->adService) {
        const AdCounts counts = ads->adService->Counts();
        dump["ads"] = {{"rewarded", counts.rewarded},
                       {"interstitials", counts.interstitials},
                       {"banner", counts.banner}};
    }
    if (nlohmann::ordered_json social = DumpSocial(); !social.is_null())
        dump["social"] = std::move(social);
    // Reading the sounds empties their list, so a look that forgets nothing goes without them.
    if (SoundManagerBase* sounds = SoundManagerBase::Instance(); sounds && forget) {
        uint64_t dropped = 0;
        dump["sounds"] = DrainSounds(*sounds, dropped);
        dump["soundsDropped"] = dropped;
    }
    {
        std::lock_guard lock(logMutex_);
        dump["log"] = logSinceDump_;
        dump["logDropped"] = logDropped_;
        if (forget) {
            logSinceDump_.clear();
            logDropped_ = 0;
        }
    }
    // Log lines and names may carry any bytes (a path is not always UTF-8): bad ones are
    // replaced, never fatal.
    return dump.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hb
