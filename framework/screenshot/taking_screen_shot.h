#pragma once

#include <filesystem>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "framework/screenshot/screenshot_names.h"

namespace hb {

class SceneObject;

// A development aid: it holds the capture size and hands out unique screenshot names under the
// data directory, and takes capture requests. It captures nothing itself; whoever draws the
// frame reads captureScreenshot, writes the image to uniqueFilename and clears the flag.
class TakingScreenShot : public Component {
public:
    using Format = ScreenshotNames::Format;

    explicit TakingScreenShot(std::filesystem::path dataDir) : names_(std::move(dataDir)) {}

    int captureWidth = 1920;  // replaced by the screen size before the first frame
    int captureHeight = 1080;
    std::vector<Handle<SceneObject>> hideObjects;  // to hide while capturing; the capturer's job
    bool captureScreenshot = false;
    bool captureVideo = false;

    std::filesystem::path uniqueFilename(int width, int height) {
        return names_.uniqueFilename(width, height);
    }
    void CaptureScreenshot() { captureScreenshot = true; }
    const ScreenshotNames& names() const { return names_; }

protected:
    void Start() override;
    void Update() override;

private:
    ScreenshotNames names_;
};

}  // namespace hb
