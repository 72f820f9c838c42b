#include "scenes/gameplay/aim_prompt_fit.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match/player.h"

namespace hb {
namespace {

// Canvas units kept free below the centre of a ball: its drawn radius on a tall window, the
// largest the camera shows it, where the built place leaves just that.
constexpr float kBallRoom = 30.0f;
// The lowest the label may go: a margin above the bottom edge.
constexpr float kBottomMargin = 20.0f;

// Lowers the panel, as far as a waiting ball needs, whenever the label would cover one; a tall
// window gets the built place back. It looks every frame, as the balls come and go, the window
// can be resized and three balls stand wider than one.
class AimPromptFit : public Component {
public:
    Handle<RectTransform> panel;
    Handle<RectTransform> label;
    glm::vec2 built{0.0f};

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        RectTransform* area = panel.Get();
        RectTransform* pill = label.Get();
        const Camera* camera = Camera::main();
        const Player* player = Player::Instance();
        if (!area || !pill || !camera || !player || !area->gameObject().activeInHierarchy()) return;
        const Canvas* canvas = area->canvas();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        if (scale <= 0.0f) return;
        if (area->anchoredPosition() != built) area->SetAnchoredPosition(built);
        const Rect at = pill->GetScreenRect();
        float lower = 0.0f;  // in canvas units
        for (const Handle<Transform>& anchor : player->redBallTransfs) {
            const Transform* t = anchor.Get();
            if (!t || !t->gameObject().activeInHierarchy()) continue;
            const glm::vec3 p = camera->WorldToScreenPoint(t->position());
            if (p.z <= 0.0f || p.x < at.xMin() || p.x > at.xMax()) continue;
            const float ballBottom = p.y - kBallRoom * scale;
            if (ballBottom >= at.yMax() || p.y + kBallRoom * scale <= at.yMin()) continue;
            lower = std::max(lower, (at.yMax() - ballBottom) / scale);
        }
        // Never below the margin: a ball that low is the camera's problem, not the label's.
        const float room = std::max(
            0.0f, (at.yMin() - area->GetScreenRect().yMin()) / scale + built.y - kBottomMargin);
        lower = std::min(lower, room);
        if (lower > 0.0f) area->SetAnchoredPosition(built - glm::vec2(0.0f, lower));
    }
};

}  // namespace

void FitAimPrompt(SceneObject& aimPanel) {
    AimPromptFit& fit = aimPanel.AddComponent<AimPromptFit>();
    fit.panel = aimPanel.GetComponent<RectTransform>();
    if (Transform* t = aimPanel.transform().Find("dragToAim"))
        fit.label = t->gameObject().GetComponent<RectTransform>();
    if (const RectTransform* rt = fit.panel.Get()) fit.built = rt->anchoredPosition();
}

}  // namespace hb
