#pragma once

#include <memory>
#include <string>

#include "app/platform/window.h"

namespace hb {

// The browser's stand-in for the desktop window: the page's canvas with a WebGL 2 context,
// its touches, mouse and keys turned into engine input, and whether the page is in view.
class WebCanvas final : public Window {
public:
    // The canvas of the page, selected as in CSS ("#canvas"). Null (with the reason in error)
    // when the browser gives no WebGL 2 context.
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, std::string& error);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Events arrive by themselves between frames; this only follows the canvas's size.
    bool PumpEvents() override;
    // The browser shows the frame when the animation-frame callback returns.
    void SwapBuffers() override {}
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    // False while the page is hidden or its window has lost the focus.
    bool focused() const override { return focused_ && visible_; }
    bool visible() const { return visible_; }
    void ToggleFullscreen() override;

    // The canvas's CSS size times the device pixel ratio, scaled down (both sides alike) so
    // that it holds at most this many pixels: a 3x phone would otherwise fill seven million
    // pixels a frame, four times over with multisampling.
    void SetPixelCap(int pixels);

private:
    WebCanvas(std::string selector, int context);
    void UpdateSize();
    void Press(long cssX, long cssY);
    void Move(long cssX, long cssY);
    void Release(long cssX, long cssY);
    void Register();

    struct Events;  // the html5.h callbacks, friends of this class
    friend struct Events;

    std::string selector_;
    int context_;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelCap_ = 1920 * 1080;
    bool focused_ = true, visible_ = true;
    bool mouseDown_ = false;
    long finger_ = -1;  // the touch that drives the pointer; only the first finger counts
};

}  // namespace hb
