#include "app/windowed_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/asset_paths.h"
#include "app/audio/sdl_mixer_backend.h"
#include "app/frame_budget.h"
#include "app/game_session.h"
#include "app/platform/window.h"
#include "app/render/scene_renderer.h"
#include "engine/audio/audio.h"
#include "engine/external_link.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/device/device_profile.h"
#include "framework/device/fps_manager.h"
#include "framework/device/hardware_score.h"
#include "framework/screenshot/screenshot_names.h"
#include "scenes/shared/pause_menu.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

// The draw rate the machine's band asks for. Every band targets the same rate today; ranking
// the machine still logs its band, which is what a bug report about a slow machine needs.
int ChooseFrameRate() {
    MachineHardwareScore scorer;
    const float score = scorer.Compute();
    const ProfileRange band = DeviceProfile::GetDeviceProfileByScore(score);
    const Log::PlatformLines platform;
    Log::Info("device: score " + std::to_string(static_cast<int>(score)) + ", graphic level " +
              std::to_string(FPSManager::GraphicLevelFor(band)) + ", " +
              std::to_string(FPSManager::kTargetFrameRate) + " fps");
    return FPSManager::kTargetFrameRate;
}

// Holds the draws to the target rate on displays that refresh faster, or when the driver
// ignores vsync; the game's own frames are fixed steps and do not depend on it.
void PaceDraw(std::chrono::steady_clock::time_point drawBegan, int framesPerSecond) {
    if (framesPerSecond <= 0) return;
    const double budget = 1.0 / framesPerSecond;
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - drawBegan).count();
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

}  // namespace

int RunWindowed(GameSession& session, const Options& options) {
    session.stats().MarkStartUpStep("scene");
    std::string error;
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.icon = FindWindowIcon();
    // What the window, the renderer and the audio device say of the machine stays out of the
    // game's own log.
    std::optional<Log::PlatformLines> platform;
    platform.emplace();
    std::unique_ptr<Window> window = CreateSdlWindow(settings, error);
    if (!window) {
        std::fprintf(stderr, "huebrawl: %s\n", error.c_str());
        return 1;
    }
    session.stats().MarkStartUpStep("window");
    // After the window: SDL's video is up, so the device's own start-up on its thread
    // overlaps the renderer's and the first frame's.
    SdlAudioDevice audio;
    std::unique_ptr<gfx::SceneRenderer> renderer = gfx::SceneRenderer::Create(error);
    if (!renderer) {
        std::fprintf(stderr, "huebrawl: %s\n", error.c_str());
        return 1;
    }
    session.stats().MarkStartUpStep("renderer");
    platform.reset();
    ExternalLink::Install([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("cannot open ") + url);
    });

    auto draw = [&] {
        // The scene's FPSManager (a new one after each scene load) sets how finely the 3D
        // view is drawn.
        if (const FPSManager* fps = FPSManager::Instance()) {
            renderer->SetRenderScale(fps->renderScale());
        }
        session.stats().SetRenderScale(renderer->renderScale());
        auto begin = FrameStats::Clock::now();
        renderer->Draw(session.scene(), window->drawableWidth(), window->drawableHeight());
        session.stats().AddRender(FrameStats::Clock::now() - begin);
        session.stats().SetDrawCalls(renderer->lastDrawCalls());
    };
    FrameBudget budget(session.frameStep());
    // A script's screenshot shows the state as of its line: draw it now, then read it back.
    session.SetScreenshotHook([&](const std::string& file, std::string& err) {
        if (!budget.CanDraw()) {
            err = "screenshot before the first frame: nothing is drawn yet (put 'frames 1' first)";
            return false;
        }
        draw();
        return renderer->SaveScreenshot(file, err);
    });
    session.SetScreenCapture([&](std::string& why) -> std::optional<std::vector<uint8_t>> {
        if (!budget.CanDraw()) {
            why = "nothing is drawn before the first frame";
            return std::nullopt;
        }
        draw();
        return renderer->EncodePng(why);
    });
    if (!session.LoadScript()) {
        std::fprintf(stderr, "huebrawl: %s\n", session.error().c_str());
        return 3;
    }

    const int framesPerSecond = ChooseFrameRate();
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool paused = false;
    while (window->PumpEvents()) {
        audio.Poll();
        Clock::time_point now = Clock::now();
        const Clock::time_point frameBegan = now;
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!window->focused()) {
            if (!paused) {
                Audio::SetMasterPause(paused = true);
                if (AdManager* ads = AdManager::Instance()) ads->OnApplicationPause(true);
            }
            SDL_Delay(30);
            continue;
        }
        if (paused) {
            Audio::SetMasterPause(paused = false);
            if (AdManager* ads = AdManager::Instance()) ads->OnApplicationPause(false);
        }

        budget.AddRealTime(elapsed);
        while (budget.FrameDue()) {
            switch (session.RunFrame()) {
                case GameSession::Outcome::Ran:
                    budget.FrameRan();
                    if (PauseMenuHandler* pause = PauseMenuHandler::Find();
                        pause && pause->TakeFullscreenRequest()) {
                        window->ToggleFullscreen();
                    }
                    // Read from the frame's input, so a script's `key f12` takes the same
                    // screenshot, and taken at once, showing that frame, so a quit right after
                    // it cannot lose it.
                    if (Input::GetKeyDown(KeyCode::F12)) {
                        session.SaveKeyScreenshot(window->drawableWidth(),
                                                  window->drawableHeight());
                    }
                    break;
                case GameSession::Outcome::ScriptFinished:
                    break;
                case GameSession::Outcome::Quit:
                    return 0;
                case GameSession::Outcome::Error:
                    std::fprintf(stderr, "huebrawl: %s\n", session.error().c_str());
                    return 3;
            }
        }
        budget.EndOfFrames();
        if (!budget.CanDraw()) {
            PaceDraw(frameBegan, framesPerSecond);
            continue;
        }

        draw();
        window->SwapBuffers();
        const Clock::duration frameTook = Clock::now() - frameBegan;
        session.stats().AddFrame(frameTook);
        session.stats().MarkFirstInteractiveFrame();
        if (FPSManager* fps = FPSManager::Instance()) {
            fps->ReportFrame(std::chrono::duration<double>(frameTook).count());
        }
        PaceDraw(frameBegan, framesPerSecond);
    }
    return 0;
}

}  // namespace hb
