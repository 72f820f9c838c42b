#include "arena/level_builder.h"

#include <cstdint>

#include "arena/map.h"
#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "record/user_data.h"

namespace hb {

// Level 1 has its own three maps and every fourth stage is the boss; later levels walk the
// normal list three entries per level, starting at entry 2 for level 2 and wrapping.
const Template* LevelBuilder::ChooseMapTemplate(int level, int stage) const {
    if (level == 1 && stage != UserData::kBossStage) {
        if (stage < 1 || stage > 3) return nullptr;
        return &firstLevelMapTemplates[stage - 1];
    }
    if (stage == UserData::kBossStage) return &bossMapTemplate;
    if (normalMapTemplates.empty()) return nullptr;
    const int n = static_cast<int>(normalMapTemplates.size());
    return &normalMapTemplates[WrapIndex(stage + std::int64_t{3} * level - 5, n)];
}

void LevelBuilder::BuildLevel(int level, int stage) {
    const Template* chosen = ChooseMapTemplate(level, stage);
    if (!chosen || !*chosen) {
        Log::Error("LevelBuilder: no map for level " + std::to_string(level) + " stage " +
                   std::to_string(stage));
        return;
    }
    BuildLevel(*chosen);
}

void LevelBuilder::BuildLevel(const Template& mapTemplate) {
    if (Map* old = map.Get()) {
        // Hidden at once; the delay lets code still holding the old copy this frame finish.
        old->gameObject().SetActive(false);
        gameObject().scene().Destroy(old->gameObject(), kOldMapLifetime);
    }
    SceneObject& copy = Instantiate(mapTemplate, worldTrans.Get());
    map = copy.GetComponent<Map>();
    if (!map) Log::Error("LevelBuilder: template " + mapTemplate.name + " has no Map");
}

}  // namespace hb
