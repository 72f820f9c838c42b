#include "app/web/web_app.h"

#include <emscripten.h>

#include <cstdio>

#include "app/asset_paths.h"
#include "app/content_check.h"
#include "app/game_session.h"
#include "app/render/scene_renderer.h"
#include "app/web/openal_backend.h"
#include "app/web/web_canvas.h"
#include "app/web/web_page.h"
#include "engine/audio/audio.h"
#include "engine/external_link.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "scenes/shared/pause_menu.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

// Enough for a 1080 x 1920 phone screen at full resolution: past it a 3x phone costs far more
// to fill than it shows, and software GL falls behind. The URL's ?pixels=N sets another (a
// slow machine, or a test that wants its frames quick).
constexpr int kPixelCap = 1080 * 1920;

}  // namespace

WebApp::WebApp(Options options) : options_(std::move(options)), budget_(1.0 / 60.0) {
}

WebApp::~WebApp() {
    if (audio_) Audio::Install(nullptr);
    session_.reset();
    renderer_.reset();
}

std::unique_ptr<WebApp> WebApp::Create(Options options, std::string& error) {
    std::unique_ptr<WebApp> app(new WebApp(std::move(options)));
    if (!app->Start(error)) return nullptr;
    return app;
}

bool WebApp::Start(std::string& error) {
    canvas_ = WebCanvas::Create("#canvas", error);
    if (!canvas_) return false;
    const int asked = web_page::PixelCapAsked();
    canvas_->SetPixelCap(asked > 0 ? asked : kPixelCap);
    // The session lays its first frame out for the canvas, not for the desktop's default size.
    canvas_->PumpEvents();
    options_.width = canvas_->drawableWidth();
    options_.height = canvas_->drawableHeight();
    // The browser compiles shaders in its GPU process: they build while the content is read.
    gfx::SceneRenderer::PrepareShaders();
    std::string contentError;
    const bool contentOk =
        CheckStartContent(FindResourceRoots(options_.assetsDir).front(), contentError);
    renderer_ = gfx::SceneRenderer::Create(error);
    if (!renderer_) return false;
    if (!contentOk) {
        error = contentError;
        return false;
    }
    audio_ = CreateOpenAlBackend();
    Audio::Install(audio_.get());
    ExternalLink::Install([](const std::string& url) { web_page::OpenLink(url); });
    session_ = std::make_unique<GameSession>(options_);
    budget_ = FrameBudget(session_->frameStep());
    session_->SetScreenshotHook([this](const std::string& file, std::string& err) {
        if (!budget_.CanDraw()) {
            err = "screenshot before the first frame: nothing is drawn yet (put 'frames 1' first)";
            return false;
        }
        Draw();
        return renderer_->SaveScreenshot(file, err);
    });
    if (!session_->LoadScript()) {
        error = session_->error();
        return false;
    }
    web_page::ExposeDump(*this);
    lastMs_ = emscripten_get_now();
    return true;
}

const char* WebApp::Dump() {
    dump_ = session_->DumpState();
    return dump_.c_str();
}

// Out of view the game stops as it does when the desktop window loses focus: no frames and
// no sound. A page hidden outright (another tab, the phone's home screen) also comes back to
// the pause menu, since the player may have been away for a while.
void WebApp::Hold(bool held) {
    if (held == held_) return;
    held_ = held;
    Audio::SetMasterPause(held);
    if (AdManager* ads = AdManager::Instance()) ads->OnApplicationPause(held);
    if (held && !canvas_->visible()) {
        if (PauseMenuHandler* pause = PauseMenuHandler::Find()) pause->Pause();
    }
}

void WebApp::Stop(int status, const std::string& message) {
    emscripten_cancel_main_loop();
    Audio::SetMasterPause(true);
    if (!message.empty()) std::fprintf(stderr, "huebrawl: %s\n", message.c_str());
    web_page::Stopped(status, message);
}

void WebApp::FollowTextEntry() {
    EventSystem* events = EventSystem::current();
    const bool wanted = events != nullptr && events->focusedField() != nullptr;
    if (wanted != textEntry_) web_page::WantTextEntry(textEntry_ = wanted);
    if (!textEntry_) return;
    if (std::string typed = web_page::TakeTypedText(); !typed.empty())
        EventSystem::TextInput(typed);
}

void WebApp::Draw() {
    renderer_->Draw(session_->scene(), canvas_->drawableWidth(), canvas_->drawableHeight());
}

void WebApp::AnimationFrame() {
    const double now = emscripten_get_now();
    const double elapsed = (now - lastMs_) / 1000.0;
    lastMs_ = now;
    canvas_->PumpEvents();
    Hold(!canvas_->focused());
    if (held_) return;

    FollowTextEntry();
    budget_.AddRealTime(elapsed);
    while (budget_.FrameDue()) {
        switch (session_->RunFrame()) {
            case GameSession::Outcome::Ran:
                budget_.FrameRan();
                if (PauseMenuHandler* pause = PauseMenuHandler::Find();
                    pause && pause->TakeFullscreenRequest()) {
                    canvas_->ToggleFullscreen();
                }
                break;
            case GameSession::Outcome::ScriptFinished:
                break;
            case GameSession::Outcome::Quit:
                Stop(0, "");
                return;
            case GameSession::Outcome::Error:
                Stop(3, session_->error());
                return;
        }
    }
    budget_.EndOfFrames();
    if (!budget_.CanDraw()) return;
    Draw();
    if (!drewFirst_) {
        drewFirst_ = true;
        web_page::FirstFrameDrawn();
    }
}

}  // namespace hb
