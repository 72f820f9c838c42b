#include <cstdio>
#include <exception>

#include "app/asset_paths.h"
#include "app/content_check.h"
#include "app/game_session.h"
#include "app/headless_screenshot.h"
#include "app/options.h"
#include "app/windowed_loop.h"
#include "engine/log.h"
#include "engine/time.h"

// Exit statuses are part of the automation interface: 0 a script ran to its end, 2 a bad
// command line, 3 a script error, 1 anything else.
int main(int argc, char** argv) {
    hb::ParseResult parsed = hb::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const hb::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(hb::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", hb::VersionText().c_str());
        return 0;
    }
    // Headless with nothing to play would exit at once with no word, which looks like a hang
    // that ended or a crash; say so, and how to give it something to do.
    if (options.headless && !options.scriptPath) {
        std::fputs(
            "huebrawl: --headless without --script: nothing to play, so nothing was done.\n"
            "Give the commands in a file: huebrawl --headless --script FILE\n"
            "(one command a line, e.g. 'frames 60' then 'dump'; see --help).\n",
            stderr);
        return 0;
    }
    hb::Log::SetEcho(true);
    // The first root is the assets folder; the others hold generated clips.
    std::string contentError;
    if (!hb::CheckStartContent(hb::FindResourceRoots(options.assetsDir).front(), contentError)) {
        std::fprintf(stderr, "huebrawl: %s\n", contentError.c_str());
        return 1;
    }
    try {
        hb::GameSession session(options);
        int status = 0;
        if (options.headless) {
            hb::HeadlessScreenshots screenshots(session, options.width, options.height);
            session.SetScreenshotHook([&screenshots](const std::string& file, std::string& err) {
                return screenshots.Take(file, err);
            });
            session.SetScreenCapture(
                [&screenshots](std::string& why) { return screenshots.CapturePng(why); });
            if (!session.LoadScript()) {
                std::fprintf(stderr, "huebrawl: %s\n", session.error().c_str());
                return 3;
            }
            status = session.RunHeadless();
            if (status != 0) std::fprintf(stderr, "huebrawl: %s\n", session.error().c_str());
        } else {
            status = hb::RunWindowed(session, options);
        }
        if (options.stats)
            std::printf("%s\n",
                        session.stats().Report(static_cast<long>(hb::Time::frameCount())).c_str());
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "huebrawl: %s\n", e.what());
        return 1;
    }
}
