#include "scenes/gameplay/start_panel_fit.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace hb {
namespace {

// Canvas units kept free between the lowest top row and the highest bottom row, and under
// the lowest bottom row.
constexpr float kRowGap = 40.0f;
constexpr float kBottomMargin = 40.0f;

// Lowers the bottom rows, all by the same amount, as far as the top rows need; a tall canvas
// has room to spare and leaves them where they were built. It looks again every frame, as a
// window can be resized or go fullscreen on a start panel.
class StartPanelFit : public Component {
public:
    Handle<RectTransform> panel;
    std::array<Handle<RectTransform>, 2> upper;  // the name input's row
    std::array<Handle<RectTransform>, 2> lower;  // the highest bottom row first
    std::array<float, 2> builtY{};               // the bottom rows' anchored heights as built

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    // Edges in the panel's units, the element laid out where it stands now.
    static float Bottom(const RectTransform& rt) {
        const float y = rt.LayoutChain().yMin();
        return rt.transform().localPosition.y + y;
    }
    static float Top(const RectTransform& rt) {
        const float y = rt.LayoutChain().yMax();
        return rt.transform().localPosition.y + y;
    }

    void Fit() {
        RectTransform* area = panel.Get();
        RectTransform* first = lower.front().Get();
        RectTransform* last = lower.back().Get();
        if (!area || !first || !last) return;
        bool any = false;
        float floor = 0.0f;
        for (const Handle<RectTransform>& h : upper) {
            const RectTransform* rt = h.Get();
            if (!rt || !rt->gameObject().activeSelf()) continue;
            floor = any ? std::min(floor, Bottom(*rt)) : Bottom(*rt);
            any = true;
        }
        if (!any) return;
        // The rows' edges as built, whatever shift they carry now.
        const float carried = builtY.front() - first->anchoredPosition().y;
        const float topAsBuilt = Top(*first) + carried;
        const float bottomAsBuilt = Bottom(*last) + carried;
        const float wanted = std::max(0.0f, topAsBuilt - (floor - kRowGap));
        // The lowest row stays on screen even on a canvas too short for every row.
        const float limit = std::max(0.0f, bottomAsBuilt - (area->rect().yMin() + kBottomMargin));
        const float shift = std::min(wanted, limit);
        for (size_t i = 0; i < lower.size(); ++i) {
            RectTransform* rt = lower[i].Get();
            if (!rt) continue;
            const glm::vec2 at = rt->anchoredPosition();
            if (at.y != builtY[i] - shift) rt->SetAnchoredPosition({at.x, builtY[i] - shift});
        }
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
    fit.lower = {Row(panel, "powerupButton"), Row(panel, "tapToPlay")};
    for (size_t i = 0; i < fit.lower.size(); ++i) {
        if (RectTransform* rt = fit.lower[i].Get()) fit.builtY[i] = rt->anchoredPosition().y;
    }
}

}  // namespace hb
