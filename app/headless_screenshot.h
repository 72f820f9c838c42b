#pragma once

#include <memory>
#include <string>

namespace hb {

class GameSession;
class OffscreenGl;
namespace gfx {
class SceneRenderer;
}

// A script's `screenshot` in a run with no window: the frame the window would show at the
// same size, drawn by the same renderer into a GL context that needs no display. The context
// is made on the first screenshot, so a run that takes none never touches OpenGL.
class HeadlessScreenshots {
public:
    HeadlessScreenshots(GameSession& session, int width, int height);
    ~HeadlessScreenshots();
    HeadlessScreenshots(const HeadlessScreenshots&) = delete;
    HeadlessScreenshots& operator=(const HeadlessScreenshots&) = delete;

    bool Take(const std::string& file, std::string& error);

private:
    GameSession& session_;
    int width_, height_;
    std::unique_ptr<OffscreenGl> gl_;  // outlives the renderer, whose GL objects it holds
    std::unique_ptr<gfx::SceneRenderer> renderer_;
    std::string failure_;  // why no context could be had; it is tried once
};

}  // namespace hb
