#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// Resources packed with the game, found by a relative path such as "Maps/map_3" or
// "Sounds/btn_click". The data refers to resources without their extension, so a lookup may
// offer a list of extensions to try.
//
// Paths come from data files, so they are treated as untrusted: an absolute path or one with a
// ".." component is refused with an error and never resolved, which keeps every lookup inside
// its root.
class Resources {
public:
    // The directories searched, in order: the assets directory first, then generated ones such
    // as the build's synthesised sounds. The first root holding a match wins.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static std::vector<std::filesystem::path> Roots();

    // The file a resource path names. In each root in turn it tries the path as written, then
    // the path with each extension appended in the order given ("wav" and ".wav" are the same).
    // Only regular files match. Missing resources are not logged: callers decide whether that
    // is a fault.
    static std::optional<std::filesystem::path> Resolve(
        std::string_view path, std::initializer_list<std::string_view> extensions = {});

    static bool Exists(std::string_view path,
                       std::initializer_list<std::string_view> extensions = {});

    // The whole file, byte for byte. A missing or unreadable resource logs a warning that names
    // the roots searched.
    static std::optional<std::string> LoadText(
        std::string_view path, std::initializer_list<std::string_view> extensions = {});

    // Whether a resource path is safe to look up: relative, non-empty, with no ".." component.
    static bool IsSafePath(std::string_view path);
};

}  // namespace hb
