/*
 * Both kinds of capture share one path: a GL context and renderer are set up on demand, the
 * session's scene is drawn offscreen at the fixed size, and the result is then saved to a file or
 * encoded.
 */
#include "app/headless_screenshot.h"

#include "app/game_session.h"
#include "app/platform/offscreen_gl.h"
#include "app/render/scene_renderer.h"
#include "engine/time.h"

namespace hb {

HeadlessScreenshots::HeadlessScreenshots(GameSession& session, int width, int height)
    : session_(session), width_(width), height_(height) {
}

// Defined here because the header only forward-declares what the unique_ptrs hold, and deleting
// needs the complete types.
HeadlessScreenshots::~HeadlessScreenshots() = default;

bool HeadlessScreenshots::Draw(std::string& error) {
    // As in the window: before the first frame nothing has laid the scene out.
    if (Time::frameCount() == 0) {
        // Not kept in failure_, so a later call succeeds once a frame has run.
        error = "screenshot before the first frame: nothing is drawn yet (put 'frames 1' first)";
        return false;
    }
    if (!renderer_ && failure_.empty()) {
        std::string why;
        gl_ = CreateOffscreenGl(why);
        if (gl_) renderer_ = gfx::SceneRenderer::Create(why);
        if (!renderer_) {
            renderer_.reset();
            gl_.reset();
            // A non-empty failure_ is what stops a second attempt.
            failure_ = "screenshot: no OpenGL without a window: " + why +
                       "; install Mesa's EGL (libegl1, libegl-mesa0) or run without --headless";
        }
    }
    if (!renderer_) {
        error = failure_;
        return false;
    }
    renderer_->DrawOffscreen(session_.scene(), width_, height_);
    return true;
}

bool HeadlessScreenshots::Take(const std::string& file, std::string& error) {
    // The && keeps renderer_ from being used when Draw failed, since it may be null then.
    return Draw(error) && renderer_->SaveScreenshot(file, error);
}

std::optional<std::vector<uint8_t>> HeadlessScreenshots::CapturePng(std::string& error) {
    if (!Draw(error)) return std::nullopt;
    return renderer_->EncodePng(error);
}

}  // namespace hb
