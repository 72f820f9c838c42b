/*
 * Bridges the C++ game and the page's script: thin wrappers pass ints and C strings to JavaScript
 * bodies, which call the browser or hooks on Module, skipping a hook the page has not set. The
 * dump runs the other way, from the page into the exported function.
 */
#include "app/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

#include "app/web/web_app.h"

// clang-format off
EM_JS(void, hb_page_expose_dump, (void* app), {
    const api = window.huebrawl = window.huebrawl || {};
    api.dump = () => JSON.parse(UTF8ToString(Module["_hb_web_dump"](app)));
});
EM_JS(void, hb_page_first_frame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});
EM_JS(void, hb_page_stopped, (int status, const char* message), {
    if (Module["onGameStopped"]) Module["onGameStopped"](status, UTF8ToString(message));
});
EM_JS(void, hb_page_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// A missing parameter becomes 0 and "abc" NaN, so both give 0, which makes WebApp::Start use its
// own cap.
EM_JS(int, hb_page_pixel_cap, (), {
    const asked = Number(new URLSearchParams(location.search).get("pixels"));
    return Number.isInteger(asked) && asked > 0 ? asked : 0;
});
EM_JS(void, hb_page_want_text_entry, (int wanted), {
    if (Module["textEntry"]) Module["textEntry"].want(wanted !== 0);
});
EM_JS(int, hb_page_text_entry_focused, (), {
    return Module["textEntry"] && Module["textEntry"].focused() ? 1 : 0;
});
// The buffer needs one byte past the UTF-8 length for the terminator: "é" takes 3. Null means
// nothing was typed.
EM_JS(char*, hb_page_take_typed_text, (), {
    const typed = Module["textEntry"] ? Module["textEntry"].take() : "";
    if (!typed) return 0;
    const size = lengthBytesUTF8(typed) + 1;
    const text = _malloc(size);
    stringToUTF8(typed, text, size);
    return text;
});
// clang-format on

extern "C" {
// window.huebrawl.dump() calls this with the app it was handed.
EMSCRIPTEN_KEEPALIVE const char* hb_web_dump(hb::WebApp* app) {
    return app->Dump();
}
}

namespace hb::web_page {

// The page keeps this raw pointer, so the app must outlive its use; Start calls this after every
// step that can fail.
void ExposeDump(WebApp& app) {
    hb_page_expose_dump(&app);
}

void FirstFrameDrawn() {
    hb_page_first_frame();
}

void Stopped(int status, const std::string& message) {
    hb_page_stopped(status, message.c_str());
}

void OpenLink(const std::string& url) {
    hb_page_open_link(url.c_str());
}

void WantTextEntry(bool wanted) {
    hb_page_want_text_entry(wanted ? 1 : 0);
}

bool TextEntryFocused() {
    return hb_page_text_entry_focused() != 0;
}

std::string TakeTypedText() {
    // The JavaScript side allocated this with malloc, so it is copied and freed here.
    char* text = hb_page_take_typed_text();
    if (!text) return {};
    std::string typed(text);
    std::free(text);
    return typed;
}

int PixelCapAsked() {
    return hb_page_pixel_cap();
}

}  // namespace hb::web_page
