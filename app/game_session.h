#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "app/input_recorder.h"
#include "app/options.h"
#include "framework/screenshot/screenshot_names.h"

namespace hb {

class Scene;
class PreferenceStore;
class ScriptRunner;
class HttpClient;
class Bot;

// Everything one run of the game owns, headless or windowed: the preference store, the
// scene, and the script being played. The window (when there is one) drives it frame
// by frame; headless runs step it back to back.
class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the script named by the options, if any. False (with the message in error())
    // when it does not parse. The host sets its screenshot hook (the window's, or the
    // headless one) before this.
    bool LoadScript();
    void SetScreenshotHook(std::function<bool(const std::string&, std::string&)> hook);
    // How the social facade reads the screen it shares: the frame drawn now, as PNG bytes.
    using ScreenCapture = std::function<std::optional<std::vector<uint8_t>>(std::string& why)>;
    void SetScreenCapture(ScreenCapture capture);

    // One fixed frame, with the script (while it lasts) acting before it. ScriptFinished
    // means the script has just ended and no frame ran; later calls run frames without it.
    enum class Outcome { Ran, ScriptFinished, Quit, Error };
    Outcome RunFrame();
    // Runs the script to its end (or to quit) with no window; the exit status of the run.
    int RunHeadless();

    // F12's capture, windowed or headless: the frame as the screenshot hook draws it, at the
    // size given, into the data directory's screenshots folder under a name not yet taken;
    // the log and a toast say where it went, or why it could not be taken.
    void SaveKeyScreenshot(int width, int height);

    FrameStats& stats() { return stats_; }

    Scene& scene() { return *scene_; }
    double frameStep() const { return frameStep_; }
    const std::string& error() const { return error_; }
    // The state as one JSON object. The log lines and sounds it lists are those since the last
    // dump, so dumping also forgets them; without `forget` it keeps them and lists no sounds.
    std::string DumpState(bool forget = true);

private:
    Options options_;
    double frameStep_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<HttpClient> http_;  // installed for the game's requests
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<Bot> bot_;  // while `bot on`
    std::function<bool(const std::string&, std::string&)> screenshot_;
    std::optional<ScreenshotNames> keyScreenshots_;  // named on the first F12
    bool scriptDone_ = false;
    uint32_t seed_ = 0;       // the one the run started with
    InputRecorder recorder_;  // while --record
    bool recordBegun_ = false;
    FrameStats stats_;
    std::string error_;
    // Log lines since the last dump (the newest --log-lines of them) and how many the cap dropped.
    int logSink_ = 0;
    std::mutex logMutex_;
    std::deque<std::string> logSinceDump_;
    uint64_t logDropped_ = 0;

    void StartLogCollection();
    void StopLogCollection();
    void KeepLogLine(std::string line);
};

}  // namespace hb
