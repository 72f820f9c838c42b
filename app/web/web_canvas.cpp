#include "app/web/web_canvas.h"
#include "app/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/event_system.h"

namespace hb {
namespace {

// A CSS pixel is 1/96 inch, whatever the device's own pixels.
constexpr float kCssDpi = 96.0f;

std::optional<KeyCode> ToKey(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -100;
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    if (code == "Space") return KeyCode::Space;
    if (code == "Escape" || code == "GoBack" || code == "BrowserBack") return KeyCode::Escape;
    if (code == "Enter" || code == "NumpadEnter") return KeyCode::Return;
    if (code == "Backspace") return KeyCode::Backspace;
    if (code == "ArrowLeft") return KeyCode::Left;
    if (code == "ArrowRight") return KeyCode::Right;
    if (code == "ArrowUp") return KeyCode::Up;
    if (code == "ArrowDown") return KeyCode::Down;
    return std::nullopt;
}

// Ctrl, Alt and Meta chords belong to the browser (reload, tabs, copy), and so does F5.
bool BrowserChord(const EmscriptenKeyboardEvent& e) {
    return e.ctrlKey || e.altKey || e.metaKey || std::strcmp(e.code, "F5") == 0;
}

// A key that types a character (and so goes into a focused input field, as SDL's text input
// does): one character, where named keys ("Enter", "Shift") are ASCII words.
bool Printable(const char* key) {
    const size_t length = std::strlen(key);
    const auto first = static_cast<unsigned char>(key[0]);
    if (length == 1) return first >= 0x20 && first != 0x7f;
    return length > 1 && length <= 4 && first >= 0x80;
}

}  // namespace

struct WebCanvas::Events {
    static EM_BOOL TouchStart(int, const EmscriptenTouchEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged && c->finger_ < 0) {
                c->finger_ = t.identifier;
                c->Press(t.targetX, t.targetY);
            }
        }
        return EM_TRUE;  // no emulated mouse events, no scrolling or zooming the page
    }
    static EM_BOOL TouchMove(int, const EmscriptenTouchEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged && t.identifier == c->finger_) c->Move(t.targetX, t.targetY);
        }
        return EM_TRUE;
    }
    static EM_BOOL TouchEnd(int, const EmscriptenTouchEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged && t.identifier == c->finger_) {
                c->finger_ = -1;
                c->Release(t.targetX, t.targetY);
            }
        }
        return EM_TRUE;
    }
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                if (e->button != 0) return EM_FALSE;
                c->mouseDown_ = true;
                c->Press(e->targetX, e->targetY);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                c->Move(e->targetX, e->targetY);
                return EM_FALSE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
            case EMSCRIPTEN_EVENT_MOUSELEAVE:  // a drag that leaves the canvas ends there
                if (!c->mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0))
                    return EM_FALSE;
                c->mouseDown_ = false;
                c->Release(e->targetX, e->targetY);
                return EM_TRUE;
            default:
                return EM_FALSE;
        }
    }
    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        if (BrowserChord(*e)) return EM_FALSE;
        std::optional<KeyCode> key = ToKey(e->code);
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            // While the page's text field has the focus, typing reaches the game through it
            // (web_page.h): letters and the space are text then, not the game's keys (A and
            // D would change the stage), and every key goes on to the field.
            const bool typing = web_page::TextEntryFocused();
            if (typing && key && (*key <= KeyCode::Z || *key == KeyCode::Space)) return EM_FALSE;
            if (!e->repeat) {
                if (key == KeyCode::F11) c->ToggleFullscreen();
                if (key) Input::QueueKeyDown(*key);
            }
            if (typing) return EM_FALSE;
            if (Printable(e->key)) EventSystem::TextInput(e->key);
        } else if (key) {
            Input::QueueKeyUp(*key);
        }
        return key.has_value() ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* user) {
        static_cast<WebCanvas*>(user)->focused_ = type != EMSCRIPTEN_EVENT_BLUR;
        return EM_FALSE;
    }
    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        static_cast<WebCanvas*>(user)->visible_ = !e->hidden;
        return EM_FALSE;
    }
    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
        static_cast<WebCanvas*>(user)->UpdateSize();
        return EM_FALSE;
    }
};

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws into its own multisampled buffer and only copies the result here.
    // The page's script has already made the context with these same attributes (a second
    // request returns the first context whatever it asks), so the two must stay alike.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attrs);
    if (context <= 0) {
        error = "this browser gives no WebGL 2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector, static_cast<int>(context)));
    canvas->Register();
    canvas->UpdateSize();
    return canvas;
}

WebCanvas::WebCanvas(std::string selector, int context)
    : selector_(std::move(selector)), context_(context) {
}

WebCanvas::~WebCanvas() {
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Register() {
    const char* canvas = selector_.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, Events::TouchStart);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, Events::TouchMove);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, Events::TouchEnd);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, Events::TouchEnd);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, Events::Mouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, Events::Mouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, Events::Mouse);
    emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, Events::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::Key);
    // Not in the capture phase: there the window would also hear every element of the page
    // take and lose the focus (the text field's), not only itself.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::Focus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, Events::Visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::Resize);
    EmscriptenVisibilityChangeEvent state;
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS)
        visible_ = !state.hidden;
}

bool WebCanvas::PumpEvents() {
    // Rotating a phone or the address bar folding away resizes the page without always
    // firing a resize event on the window; the CSS size is cheap to read.
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    if (w != cssWidth_ || h != cssHeight_) UpdateSize();
    return true;
}

void WebCanvas::SetPixelCap(int pixels) {
    pixelCap_ = pixels;
    UpdateSize();
}

void WebCanvas::UpdateSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    cssWidth_ = std::max(1.0, w);
    cssHeight_ = std::max(1.0, h);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    double scale = ratio;
    const double pixels = cssWidth_ * cssHeight_ * ratio * ratio;
    if (pixels > pixelCap_) scale *= std::sqrt(pixelCap_ / pixels);
    width_ = std::max(1, static_cast<int>(std::lround(cssWidth_ * scale)));
    height_ = std::max(1, static_cast<int>(std::lround(cssHeight_ * scale)));
    emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    Screen::Set(width_, height_, kCssDpi * static_cast<float>(width_ / cssWidth_));
}

// Events come in CSS pixels from the canvas's top-left; the engine wants drawable pixels
// with y up.
void WebCanvas::Press(long cssX, long cssY) {
    Input::QueuePress({cssX * width_ / cssWidth_, height_ - cssY * height_ / cssHeight_});
}
void WebCanvas::Move(long cssX, long cssY) {
    Input::QueueMove({cssX * width_ / cssWidth_, height_ - cssY * height_ / cssHeight_});
}
void WebCanvas::Release(long cssX, long cssY) {
    Input::QueueRelease({cssX * width_ / cssWidth_, height_ - cssY * height_ / cssHeight_});
}

void WebCanvas::ToggleFullscreen() {
    // The whole page goes full screen, not the canvas alone, so its layout keeps the game
    // in portrait. Browsers allow it only shortly after a tap or key, which is when the pause
    // menu's button or F11 asks for it.
    // clang-format off
    EM_ASM({
        const page = document.documentElement;
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (page.requestFullscreen) {
            page.requestFullscreen({navigationUI : "hide"}).catch(() => {});
        }
    });
    // clang-format on
}

}  // namespace hb
