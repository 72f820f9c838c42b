/*
 * Turns relative resource names into files by searching a list of root directories in order.
 * Resolve checks the path and does the search, and Exists and LoadText rest on it. The roots sit
 * behind a mutex and are copied out for each search, so files are probed without holding the lock,
 * and a SetRoots call during a search affects later ones only.
 */
#include "engine/resources.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/log.h"

namespace hb {
namespace {

struct ResourceState {
    std::mutex mutex;
    std::vector<std::filesystem::path> roots;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// The error_code overload makes a failed query count as "not a file" instead of throwing.
bool IsRegularFile(const std::filesystem::path& candidate) {
    std::error_code ec;
    return std::filesystem::is_regular_file(candidate, ec);
}

// Appends to the name and does not replace an existing extension: "map.v2" with either "png" or
// ".png" becomes "map.v2.png".
std::filesystem::path WithExtension(const std::filesystem::path& base, std::string_view extension) {
    std::string name = base.native();
    if (!extension.empty() && extension.front() != '.') name += '.';
    name += extension;
    return name;
}

std::string DescribeRoots(const std::vector<std::filesystem::path>& roots) {
    if (roots.empty()) return "no resource roots are set";
    std::ostringstream out;
    out << "searched ";
    for (std::size_t i = 0; i < roots.size(); ++i) out << (i ? ", " : "") << roots[i].string();
    return out.str();
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.roots = std::move(roots);
}

std::vector<std::filesystem::path> Resources::Roots() {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.roots;
}

bool Resources::IsSafePath(std::string_view path) {
    // An embedded NUL would silently cut the path short in the file system calls.
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p(path);
    // A root name is tested separately because a Windows path such as "C:file" has one without
    // being absolute.
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name()) return false;
    for (const auto& part : p) {
        // Compares whole components, so "a..b" passes while "a/../b" is refused even though it
        // would end up inside the root.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) {
        Log::Error("resources: refused the path \"" + std::string(path) +
                   "\"; resource paths must be relative to a root and may not contain \"..\"");
        return std::nullopt;
    }
    for (const auto& root : Roots()) {
        std::filesystem::path base = root / std::filesystem::path(path);
        // Root order outranks the exact name: a match with an extension in the first root is
        // returned before an exact match in the second.
        if (IsRegularFile(base)) return base;
        for (std::string_view extension : extensions) {
            std::filesystem::path candidate = WithExtension(base, extension);
            if (IsRegularFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path, std::initializer_list<std::string_view> extensions) {
    return Resolve(path, extensions).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) {
    std::optional<std::filesystem::path> file = Resolve(path, extensions);
    if (!file) {
        // A refused path has already been reported as an error by Resolve.
        if (IsSafePath(path)) {
            Log::Warning("resources: \"" + std::string(path) + "\" was not found (" +
                         DescribeRoots(Roots()) + ")");
        }
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are stored.
    std::ifstream in(*file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is a success and yields an empty string; only a failed open or read gives
    // nullopt.
    if (!in.is_open() || in.bad()) {
        Log::Warning("resources: could not read " + file->string());
        return std::nullopt;
    }
    return text;
}

}  // namespace hb
