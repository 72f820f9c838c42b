#pragma once

#include <array>
#include <string>

#include "engine/handle.h"
#include "engine/render/color.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class SceneObject;

// Switches the terrain around the arena and the scene's ambient, fog and background
// colours; the five themes follow each other stage by stage across tournaments.
class ThemeManager : public SingletonMono<ThemeManager> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "ThemeManager";
    static constexpr const char* kBuiltBy = "BuildThemes (part of BuildGameplayScene)";

    static constexpr int kThemeCount = 5;

    // The first child of each terrain holds its ground collider.
    std::array<Handle<SceneObject>, kThemeCount> terrainObjs;
    std::array<Color32, kThemeCount> ambientColors{};
    std::array<Color32, kThemeCount> fogColors{};
    std::array<Color32, kThemeCount> cameraColors{};
    std::array<std::string, kThemeCount> themeNames;

    static int ThemeIndex(int level, int stage);
    void SetupTheme(int level, int stage);
    // The theme SetupTheme last switched to; -1 before the first stage.
    int CurrentTheme() const { return current_; }

private:
    int current_ = -1;
};

}  // namespace hb
