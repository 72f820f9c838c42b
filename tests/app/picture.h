#pragma once

#include <filesystem>
#include <memory>

namespace hb::test {

struct Rgb {
    int r, g, b;
};

// A screenshot, top row first (as the PNG stores it).
class Picture {
public:
    explicit Picture(const std::filesystem::path& file);
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        }
        return n;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

// The RenderTest scene at 540x960 as every way of drawing it must show it: the title panel
// across the top, the sky beside it, the grass, the buttons and the red fighter in the arena.
void ExpectRenderTestRegions(const Picture& picture);

}  // namespace hb::test
