/*
 * Spawns short floating texts from templates as children of this object and sets up their tweens,
 * text and colour. Each create method goes through Spawn, which places the copy, and passes on its
 * null when the template is not set. Positions are local to this object.
 */
#include "framework/effects/score_effect.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/tween/tween_position.h"
#include "framework/tween/tween_scale.h"

namespace hb {
namespace {

void SetText(SceneObject& obj, const std::string& value) {
    if (Text* t = obj.GetComponent<Text>()) t->text = value;
}

// Runs the text's position tweener from one local point to another, from its start.
void Rise(SceneObject& obj, const glm::vec3& from, const glm::vec3& to) {
    // A template without a position tweener is allowed: its text simply stays where it was
    // spawned.
    TweenPosition* tween = obj.GetComponent<TweenPosition>();
    if (!tween) return;
    tween->from = from;
    tween->to = to;
    tween->PlayForward();
    tween->ResetToBeginning();
}

// Degrees about the z axis that turn a score text for its side; side 0 and unknown sides stay
// unturned.
float TurnFor(int id) {
    switch (id) {
        case 1:
            return -90.0f;
        case 2:
            return -180.0f;
        case 3:
            return 90.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

SceneObject* ScoreEffect::Spawn(const Template& templ, const glm::vec3& localPos) {
    if (!templ) {
        Log::Error("ScoreEffect: a text template is not set");
        return nullptr;
    }
    SceneObject& obj = Instantiate(templ, &transform());
    obj.transform().localPosition = localPos;
    return &obj;
}

// The text starts one unit up in y and moves half a unit along z: from pos (2, 0, 3) it goes from
// (2, 1, 3) to (2, 1, 3.5). The colour argument is ignored, since id picks the colour from
// ColorTeam.
SceneObject* ScoreEffect::createTextScoreEffect(const std::string& value, const glm::vec3& pos,
                                                const Color& /*color*/, float scale, int id) {
    const glm::vec3 start = pos + glm::vec3(0.0f, 1.0f, 0.0f);
    SceneObject* obj = Spawn(pf_text, start);
    if (!obj) return nullptr;
    SetText(*obj, value);
    Rise(*obj, start, start + glm::vec3(0.0f, 0.0f, 0.5f));
    // A scale of 1 leaves the template's own scale tween as it was set.
    if (scale != 1.0f) {
        if (TweenScale* grow = obj->GetComponent<TweenScale>()) grow->to = glm::vec3(scale);
    }
    if (id >= 0 && id < static_cast<int>(ColorTeam.size())) {
        if (Text* t = obj->GetComponent<Text>()) t->color = ColorTeam[static_cast<size_t>(id)];
    } else {
        // The text is still shown, in the template's colour.
        Log::Warning("ScoreEffect: no team colour for side " + std::to_string(id));
    }
    obj->transform().SetLocalEulerAngles({0.0f, 0.0f, TurnFor(id)});
    return obj;
}

SceneObject* ScoreEffect::createTextLiveEffect(const std::string& value, const glm::vec3& pos) {
    SceneObject* obj = Spawn(pf_textLive, pos);
    if (!obj) return nullptr;
    // Sets the end points, 0.3 and 0.6 to the side in x, but unlike Rise leaves the tweener's play
    // state alone.
    if (TweenPosition* tween = obj->GetComponent<TweenPosition>()) {
        tween->from = pos + glm::vec3(0.3f, 0.0f, 0.0f);
        tween->to = pos + glm::vec3(0.6f, 0.0f, 0.0f);
    }
    SetText(*obj, value);
    return obj;
}

SceneObject* ScoreEffect::createText_new(const glm::vec3& pos) {
    const glm::vec3 start = pos + glm::vec3(0.0f, 0.0f, 0.5f);
    SceneObject* obj = Spawn(pf_text_new, start);
    if (obj) Rise(*obj, start, pos + glm::vec3(0.0f, 0.0f, 1.0f));
    return obj;
}

SceneObject* ScoreEffect::createText_levelup(const glm::vec3& pos) {
    const glm::vec3 start = pos + glm::vec3(0.0f, 0.0f, 0.8f);
    SceneObject* obj = Spawn(pf_text_levelup, start);
    if (obj) Rise(*obj, start, pos + glm::vec3(0.0f, 0.0f, 1.3f));
    return obj;
}

}  // namespace hb
