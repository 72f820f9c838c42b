#pragma once

#include <filesystem>
#include <string>

namespace hb {

// Numbered screenshot file names in a "screenshots" folder under a root directory:
// screen_<width>x<height>_<n>.png. The folder is made, and the numbering picked up from the
// files already there, on the first name asked for; after that the counter simply runs on, so
// a later capture at another size continues the same sequence.
class ScreenshotNames {
public:
    enum class Format { PNG = 0 };

    explicit ScreenshotNames(std::filesystem::path root, Format format = Format::PNG)
        : root_(std::move(root)), format_(format) {}

    // The next path to write. It never names a file that exists: numbering is taken from a
    // count of the earlier captures, and a gap in their numbers (one deleted by hand) would
    // otherwise hand out the name of a capture still there and overwrite it.
    std::filesystem::path uniqueFilename(int width, int height);

    const std::filesystem::path& folder() const { return folder_; }
    int counter() const { return counter_; }
    static const char* Extension(Format format);

private:
    void OpenFolder(int width, int height);
    std::filesystem::path PathFor(int width, int height, int number) const;

    std::filesystem::path root_;
    Format format_;
    std::filesystem::path folder_;  // empty until first use
    int counter_ = 0;
};

}  // namespace hb
