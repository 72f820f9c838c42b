#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/color.h"
#include "engine/templates.h"

namespace hb {

class SceneObject;

// Floating texts: a score that rises and turns to face its side's player, a "live" text
// that slides, and "new" and "level up" labels that rise. Positions are in this object's
// local space. The templates are UI texts carrying a TweenPosition (and, for pf_text, a
// TweenScale that the template itself plays).
class ScoreEffect : public Component {
public:
    // The last one created.
    static inline Handle<ScoreEffect> instance;

    Template pf_text, pf_textLive, pf_text_new, pf_text_levelup;
    std::vector<Color> ColorTeam;  // by side id

    // The text takes ColorTeam[id], not `color` (which the studio's callers pass but the
    // effect never used), and is turned to its side: id 1 by -90 degrees, 2 by -180, 3 by 90.
    SceneObject* createTextScoreEffect(const std::string& value, const glm::vec3& pos,
                                       const Color& color, float scale, int id);
    // Placed and aimed, but its slide is left for the caller to start.
    SceneObject* createTextLiveEffect(const std::string& value, const glm::vec3& pos);
    SceneObject* createText_new(const glm::vec3& pos);
    SceneObject* createText_levelup(const glm::vec3& pos);

protected:
    void Awake() override { instance = this; }

private:
    SceneObject* Spawn(const Template& templ, const glm::vec3& localPos);
};

}  // namespace hb
