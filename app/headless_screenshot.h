#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The same frame as PNG bytes, for the social network's screen sharing.
    std::optional<std::vector<uint8_t>> CapturePng(std::string& error);

private:
    bool Draw(std::string& error);

    GameSession& session_;
    int width_, height_;
    std::unique_ptr<OffscreenGl> gl_;  // outlives the renderer, whose GL objects it holds
    std::unique_ptr<gfx::SceneRenderer> renderer_;
    std::string failure_;  // why no context could be had; it is tried once
};

}  // namespace hb
