#include "scenes/gameplay/start_panel_fit.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace hb {
namespace {

// Canvas units kept free between neighbouring rows.
constexpr float kRowGap = 40.0f;
// Kept free along the bottom edge: the strip a banner ad takes there, and a margin.
constexpr float kBottomRoom = 190.0f;

// The panel as built stacks the powerup button over the tap prompt. Where the name row leaves
// too little height for that, the two stand side by side instead, lowered as far as the name
// row needs but never into the banner's strip. It looks again every frame, as a window can be
// resized or go fullscreen on a start panel, and a tall window gets the built places back.
class StartPanelFit : public Component {
public:
    Handle<RectTransform> panel;
    std::array<Handle<RectTransform>, 2> upper;  // the name input's row
    Handle<RectTransform> powerup;
    Handle<RectTransform> prompt;
    glm::vec2 powerupBuilt{0.0f};  // anchored positions as built
    glm::vec2 promptBuilt{0.0f};

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    // An element's lower and upper edges in the panel's units, were it at anchored height y.
    static glm::vec2 EdgesAt(const RectTransform& rt, float y) {
        const Rect r = rt.LayoutChain();
        const float moved = y - rt.anchoredPosition().y;
        const float at = rt.transform().localPosition.y + moved;
        return {at + r.yMin(), at + r.yMax()};
    }
    static void Put(RectTransform& rt, glm::vec2 at) {
        if (rt.anchoredPosition() != at) rt.SetAnchoredPosition(at);
    }

    void Fit() {
        RectTransform* area = panel.Get();
        RectTransform* ball = powerup.Get();
        RectTransform* tap = prompt.Get();
        if (!area || !ball || !tap) return;
        bool any = false;
        float floor = 0.0f;  // the lowest edge of the name row
        for (const Handle<RectTransform>& h : upper) {
            const RectTransform* rt = h.Get();
            if (!rt || !rt->gameObject().activeSelf()) continue;
            const float bottom = EdgesAt(*rt, rt->anchoredPosition().y).x;
            floor = any ? std::min(floor, bottom) : bottom;
            any = true;
        }
        if (!any || EdgesAt(*ball, powerupBuilt.y).y <= floor - kRowGap) {
            Put(*ball, powerupBuilt);
            Put(*tap, promptBuilt);
            return;
        }
        // Side by side on the prompt's line, the powerup first as it reads first when stacked.
        const glm::vec2 tapEdges = EdgesAt(*tap, promptBuilt.y);
        const glm::vec2 ballEdges = EdgesAt(*ball, powerupBuilt.y);
        const float line = 0.5f * (tapEdges.x + tapEdges.y);
        const float half = 0.5f * std::max(tapEdges.y - tapEdges.x, ballEdges.y - ballEdges.x);
        const float wanted = std::max(0.0f, line + half - (floor - kRowGap));
        const float room = std::max(0.0f, line - half - (area->rect().yMin() + kBottomRoom));
        const float lowered = std::min(wanted, room);
        const float ballWidth = ball->rect().width;
        const float tapWidth = tap->rect().width;
        const float left = promptBuilt.x - 0.5f * (ballWidth + kRowGap + tapWidth);
        const float ballLine = 0.5f * (ballEdges.x + ballEdges.y);
        Put(*ball, {left + 0.5f * ballWidth, powerupBuilt.y + (line - ballLine) - lowered});
        Put(*tap, {left + ballWidth + kRowGap + 0.5f * tapWidth, promptBuilt.y - lowered});
    }
};

RectTransform* Row(Transform& panel, const std::string& name) {
    Transform* t = panel.Find(name);
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void FitStartPanel(SceneObject& startPanel) {
    StartPanelFit& fit = startPanel.AddComponent<StartPanelFit>();
    Transform& panel = startPanel.transform();
    fit.panel = startPanel.GetComponent<RectTransform>();
    fit.upper = {Row(panel, "playernameInputField"), Row(panel, "countryButton")};
    fit.powerup = Row(panel, "powerupButton");
    fit.prompt = Row(panel, "tapToPlay");
    if (const RectTransform* rt = fit.powerup.Get()) fit.powerupBuilt = rt->anchoredPosition();
    if (const RectTransform* rt = fit.prompt.Get()) fit.promptBuilt = rt->anchoredPosition();
}

}  // namespace hb
