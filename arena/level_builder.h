#pragma once

#include <array>
#include <vector>

#include "engine/handle.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class Map;
class Text;
class Transform;

// Chooses the map of a stage and replaces the current map copy with a fresh one.
class LevelBuilder : public SingletonMono<LevelBuilder> {
public:
    // Named in the message of Required() when the scene lacks one.
    static constexpr const char* kTypeName = "LevelBuilder";
    static constexpr const char* kBuiltBy = "BuildLevelBuilder (part of BuildGameplayScene)";

    // Seconds the previous map stays hidden in the scene before it is destroyed.
    static constexpr float kOldMapLifetime = 0.2f;

    float y = 0;          // arena floor height
    float boxHeight = 0;  // height of one box
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    Handle<Map> map;  // the current copy
    Template bossMapTemplate;
    std::array<Template, 3> firstLevelMapTemplates;
    std::vector<Template> normalMapTemplates;
    Handle<Transform> worldTrans;
    Handle<Text> levelText;

    // The template of a level and stage (see the .cpp for the rule), or null when the
    // list it names is empty.
    const Template* ChooseMapTemplate(int level, int stage) const;
    void BuildLevel(int level, int stage);
    void BuildLevel(const Template& mapTemplate);
};

}  // namespace hb
