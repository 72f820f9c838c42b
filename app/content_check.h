#pragma once

#include <filesystem>
#include <string>

namespace hb {

// Checks the content the game cannot play without before its first frame: the assets folder,
// the gameplay scene's tuning, the themes and the maps. False with `error` naming the file and
// the field when one of them is unusable, so that the start ends with a message rather than a
// crash, a blank window or an arena that never fills. Faults a shipped default stands in for
// (one theme, one map) pass here; the scene logs them once when it is built.
bool CheckStartContent(const std::filesystem::path& assetsDir, std::string& error);

}  // namespace hb
