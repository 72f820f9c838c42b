#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hb {

// What the game needs of a window, so that a phone or browser back end can stand in for
// the desktop one: events become engine input, and a GL context to draw into.
class Window {
public:
    virtual ~Window() = default;

    // Handles pending events (input goes to hb::Input). False once the window was closed.
    virtual bool PumpEvents() = 0;
    virtual void SwapBuffers() = 0;
    // Size of the drawable in pixels (larger than the window on high-DPI screens).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual bool focused() const = 0;
    // F11 calls this; F12 (the screenshot) reaches the game as a key like any other.
    virtual void ToggleFullscreen() = 0;
};

struct WindowSettings {
    std::string title = "Huebrawl";
    int width = 540;
    int height = 960;
    bool vsync = true;
    std::optional<std::filesystem::path> icon;  // a PNG; the desktop's default without one
};

// The SDL2 window with an OpenGL 3.3 core context. Null (with the reason in `error`) when
// no display or no suitable OpenGL is available.
std::unique_ptr<Window> CreateSdlWindow(const WindowSettings& settings, std::string& error);

}  // namespace hb
