#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/frame_budget.h"
#include "app/options.h"

namespace hb {

class AudioBackend;
class GameSession;
class WebCanvas;
namespace gfx {
class SceneRenderer;
}

// One run of the game in a browser page: the canvas, the renderer, the sound and the game
// session, stepped by the browser's animation frames. The page's script reaches it through
// window.huebrawl (see web_page.js).
class WebApp {
public:
    // Null (with the reason in error) when the page cannot run the game: no WebGL 2, or
    // content missing from the page's data.
    static std::unique_ptr<WebApp> Create(Options options, std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // One animation frame: the fixed game frames that are due, then a draw.
    void AnimationFrame();
    // The dump of the headless game, kept until the next call.
    const char* Dump();

private:
    explicit WebApp(Options options);
    bool Start(std::string& error);
    void Hold(bool held);
    void Stop(int status, const std::string& message);
    void Draw();
    void FollowTextEntry();

    Options options_;
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<gfx::SceneRenderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<GameSession> session_;
    FrameBudget budget_;
    double lastMs_ = 0;
    bool held_ = false;  // the page is out of view or unfocused: no frames, no sound
    bool wasHidden_ = false;
    bool drewFirst_ = false;
    bool textEntry_ = false;  // the page's text field stands in for the focused input field
    std::string dump_;
};

}  // namespace hb
