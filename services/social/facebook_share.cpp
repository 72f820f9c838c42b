/*
 * Posts PNG pictures to the user's photos from routines that first wait for a delay or the end of
 * the frame. Each public method starts one routine, and all paths end in PostPhoto or, when the
 * screen cannot be read, in a callback with false. The routines take their parameters by value
 * because they outlive the call that started them; references would dangle after the first
 * co_await.
 */
#include <utility>

#include "services/development.h"
#include "services/social/facebook_manager.h"

namespace hb {

void FacebookManager::ShareScreenRoutine(std::vector<uint8_t> png, std::string message,
                                         PostCallback callback) {
    StartRoutine(IShareScreen(std::move(png), std::move(message), std::move(callback)));
}

void FacebookManager::ShareFeedWithScreenShotWait(std::string message, PostCallback callback,
                                                  float time) {
    StartRoutine(IShareFeedWait(std::move(message), std::move(callback), time));
}

void FacebookManager::TakeScreenshotToFeed(std::string message, PostCallback callback) {
    StartRoutine(ITakeScreenshotToFeed(std::move(message), std::move(callback)));
}

void FacebookManager::ShareFeedWithScreenShot(std::string message, std::vector<uint8_t> screenshot,
                                              PostCallback callback, float /*time*/) {
    StartRoutine(IShareFeed(std::move(message), std::move(screenshot), std::move(callback)));
}

Routine FacebookManager::IShareScreen(std::vector<uint8_t> png, std::string message,
                                      PostCallback callback) {
    co_await Seconds(kShareScreenDelay);
    PostPhoto(std::move(png), std::move(message), std::move(callback), ResultLine::Error);
}

Routine FacebookManager::IShareFeedWait(std::string message, PostCallback callback, float time) {
    co_await Seconds(time);
    // Starts a second routine, so the capture comes at the end of a frame after the `time`
    // seconds, not exactly when they are over.
    TakeScreenshotToFeed(std::move(message), std::move(callback));
}

// The frame must be drawn before it can be read.
Routine FacebookManager::ITakeScreenshotToFeed(std::string message, PostCallback callback) {
    co_await EndOfFrame();
    // This reason stands when no capture function is set; one that is set can replace it with its
    // own.
    std::string why = "nothing here draws the screen";
    std::optional<std::vector<uint8_t>> png =
        captureScreenPng ? captureScreenPng(why) : std::nullopt;
    if (!png) {
        Development::Log(
            "FacebookManager: the screen cannot be read (" + why + "); nothing is posted",
            LogType::Warning);
        if (callback) callback(false);
        co_return;
    }
    PostPhoto(std::move(*png), std::move(message), std::move(callback), ResultLine::Plain);
}

Routine FacebookManager::IShareFeed(std::string message, std::vector<uint8_t> screenshot,
                                    PostCallback callback) {
    co_await Seconds(kShareScreenshotDelay);
    PostPhoto(std::move(screenshot), std::move(message), std::move(callback), ResultLine::None);
}

void FacebookManager::PostPhoto(std::vector<uint8_t> png, std::string message,
                                PostCallback callback, ResultLine line) {
    SocialSdk* s = Sdk();
    if (s == nullptr) {
        if (callback) callback(false);
        return;
    }
    GraphForm form;
    // The names "image" and "message" are a contract with the receiver: LocalSocialNetwork looks
    // up the file and the text by them and refuses a form without an image.
    form.files.push_back({"image", kPhotoFileName, std::move(png)});
    form.fields.emplace_back("message", std::move(message));
    s->Api(
        kPhotosPath, GraphMethod::Post,
        [callback = std::move(callback), line](const GraphResult& result) {
            // The level is the calling routine's choice and says nothing about the outcome.
            if (line != ResultLine::None) {
                Development::Log("Upload Photo Result:" + result.rawResult,
                                 line == ResultLine::Error ? LogType::Error : LogType::Log);
            }
            // An empty error is the sole sign of success; the body is not examined. The lambda
            // holds no pointer to the manager, so the answer arrives even after the manager is
            // gone.
            if (callback) callback(result.error.empty());
        },
        std::move(form));
}

}  // namespace hb
