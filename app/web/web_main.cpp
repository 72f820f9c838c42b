#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "app/options.h"
#include "app/web/web_app.h"
#include "app/web/web_page.h"
#include "engine/log.h"

namespace {

void Fail(int status, const std::string& message) {
    std::fprintf(stderr, "huebrawl: %s\n", message.c_str());
    hb::web_page::Stopped(status, message);
}

// What ends the desktop game with status 1 stops the page's loop the same way.
void AnimationFrame(void* app) {
    try {
        static_cast<hb::WebApp*>(app)->AnimationFrame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        Fail(1, e.what());
    }
}

}  // namespace

// The page passes the command line as Module.arguments, built from its URL (see
// web_page.js): the same options and exit statuses as the desktop game, reported to the
// page instead of a shell.
int main(int argc, char** argv) {
    hb::ParseResult parsed = hb::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        Fail(2, parsed.error);
        return 2;
    }
    hb::Log::SetEcho(true);
    std::string error;
    std::unique_ptr<hb::WebApp> app;
    try {
        app = hb::WebApp::Create(*parsed.options, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!app) {
        Fail(error.find("WebGL") != std::string::npos ? 4 : 1, error);
        return 1;
    }
    // The app lives as long as the page: the browser's animation frames step it from now on,
    // and main's frame is never returned to.
    emscripten_set_main_loop_arg(AnimationFrame, app.release(), 0, EM_FALSE);
    return 0;
}
