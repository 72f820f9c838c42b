/*
 * Opens the SDL2 window and turns SDL's events into engine input. CreateSdlWindow starts video,
 * checks that a real display is behind it, sets the GL attributes, then creates the window and its
 * context; when one of these fails, the earlier ones are undone and the caller gets null with a
 * reason. Afterwards PumpEvents drains SDL's queue through Handle, which passes pointer positions
 * and keys to Input and typed text to EventSystem. The drawable size is shared state: UpdateSize
 * refreshes it together with Screen, and the pointer conversions scale by it.
 */
#include <optional>
#include <string_view>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "app/platform/window.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/event_system.h"

namespace hb {
namespace {

// Letters and function keys are mapped by their distance from the first of their range: SDLK_c is
// 2 past SDLK_a and becomes KeyCode::A + 2. This needs A to Z and F1 to F12 to be consecutive in
// KeyCode. A key without a mapping gives nullopt, and Handle then queues nothing.
std::optional<KeyCode> ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    }
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button pauses like Escape
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return std::nullopt;
    }
}

// With no display to reach, SDL falls back to drivers that draw into memory: the game would
// then play where nobody can see it, as fast as the processor allows, until it is killed.
// Those drivers are only taken when asked for by name (SDL_VIDEODRIVER).
bool OnADisplay() {
    // Null until the video subsystem is up, so this check belongs after SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may hold a comma-separated list of drivers, so the name is searched for within it:
    // "x11,dummy" counts as asking for dummy.
    return asked != nullptr && std::string_view(asked).find(name) != std::string_view::npos;
}

// A missing or unreadable icon is no reason to refuse a window: the desktop shows its own.
void SetIcon(SDL_Window* window, const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; the 32-bit format and
    // the row length of width * 4 below rely on it.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning("window icon " + file.string() + " unreadable: " + stbi_failure_reason());
        return;
    }
    // The surface borrows the pixel memory instead of copying it, so the pixels are freed last.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

// Owns the window, the context and one reference on SDL's video subsystem, all taken over from
// CreateSdlWindow and given up in reverse order of creation.
class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
        UpdateSize();
    }
    ~SdlWindow() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool PumpEvents() override {
        SDL_Event e;
        // Stops at the first event that ends the run; later ones stay in SDL's queue.
        while (SDL_PollEvent(&e)) {
            if (!Handle(e)) return false;
        }
        return true;
    }

    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    bool focused() const override { return focused_; }

    void ToggleFullscreen() override {
        // The desktop-fullscreen flag contains the plain fullscreen bit, so this is true in either
        // fullscreen mode.
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        UpdateSize();
    }

private:
    // Mouse positions arrive in window points with y down; the engine wants drawable
    // pixels with y up.
    glm::vec2 ToPixels(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // A 540x960 window with a 1080x1920 drawable gives a factor of 2 on both axes, so a click
        // at (100, 200) becomes (200, 1520).
        float sx = static_cast<float>(width_) / ww, sy = static_cast<float>(height_) / wh;
        return {x * sx, height_ - y * sy};
    }
    // SDL gives touch positions as fractions of the window, 0 to 1 with y down: (0.25, 0.25) on a
    // 1080x1920 drawable is (270, 1440).
    glm::vec2 FingerToPixels(float nx, float ny) const {
        return {nx * width_, (1.0f - ny) * height_};
    }

    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Input::QueuePress(ToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Input::QueueRelease(ToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::QueueMove(ToPixels(e.motion.x, e.motion.y));
                break;
            // Touch drives the same single pointer; only the first finger counts.
            case SDL_FINGERDOWN:
                // A negative finger_ means that no finger is being followed. While one is, the
                // downs, moves and lifts of others are ignored, so Input gets the press and the
                // release from the same finger.
                if (finger_ < 0) {
                    finger_ = static_cast<long long>(e.tfinger.fingerId);
                    Input::QueuePress(FingerToPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
                    Input::QueueMove(FingerToPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
                    finger_ = -1;
                    Input::QueueRelease(FingerToPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_TEXTINPUT:
                EventSystem::TextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped before the shortcuts, otherwise holding F11 would keep
                // flipping the mode.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) return false;
                if (auto key = ToKey(e.key.keysym.sym)) Input::QueueKeyDown(*key);
                break;
            case SDL_KEYUP:
                if (auto key = ToKey(e.key.keysym.sym)) Input::QueueKeyUp(*key);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        return true;
    }

    // Has to run whenever the drawable may have changed, as ToPixels and FingerToPixels use these
    // members. SDL_GetDisplayDPI returns nonzero on failure; then, or when the value is not
    // positive, 96 stands in, so that Screen gets a DPI above zero.
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0 ||
            ddpi <= 0) {
            ddpi = 96.0f;
        }
        Screen::Set(width_, height_, ddpi);
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    int width_ = 0, height_ = 0;
    bool focused_ = true;
    long long finger_ = -1;
};

}  // namespace

std::unique_ptr<Window> CreateSdlWindow(const WindowSettings& settings, std::string& error) {
    // Both translations are turned off before video starts, so that one tap does not arrive as a
    // finger and as a mouse click and press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!OnADisplay()) {
        error =
            "cannot open a window: no display found (check DISPLAY or WAYLAND_DISPLAY; "
            "--headless plays without one)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // GL attributes apply to windows and contexts created afterwards, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into a multisampled buffer of its own and resolves it once; the
    // window only receives the finished picture, so it needs neither samples nor depth,
    // which would cost their memory and a second resolve on every swap.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // SDL_GetError is read before the clean-up calls, which could replace its message.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (settings.icon) SetIcon(window, *settings.icon);
    // Acts on the current context, which SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    SDL_StartTextInput();  // typed characters reach a focused input field
    return std::make_unique<SdlWindow>(window, context);
}

}  // namespace hb
