#pragma once

namespace hb {

// The screen the game draws to, in pixels. The window sets it (and the --size option in
// headless runs, since layout depends on it).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void Set(int width, int height, float dpi = 160.0f) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 160.0f;
};

}  // namespace hb
