/*
 * Builds a short message on a canvas of its own and leaves its removal to the scene's delayed
 * Destroy. No handle is kept between calls: the next toast finds the earlier one by the canvas's
 * name.
 */
#include "app/toast.h"

#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hb {
namespace {

constexpr const char* kToastName = "Toast";
constexpr int kToastSortingOrder = 10000;  // above every canvas of the game

}  // namespace

void ShowToast(Scene& scene, const std::string& text, float seconds) {
    if (SceneObject* earlier = scene.Find(kToastName)) scene.Destroy(*earlier);
    Canvas& canvas = Canvas::Create(kToastName, kToastSortingOrder);
    RectTransform& panel = RectTransform::Create("panel", &canvas.transform());
    // Both anchors are the same point, so the size delta below is the panel's whole size.
    panel.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panel.SetAnchoredPosition({0.0f, 90.0f});
    panel.SetSizeDelta({1000.0f, 110.0f});
    Image& back = panel.gameObject().AddComponent<Image>("", Color(0.0f, 0.0f, 0.0f, 0.7f));
    back.raycastTarget = false;  // a toast never takes a tap meant for the game
    RectTransform& line = RectTransform::Create("label", &panel.transform());
    line.StretchToParent();
    Text& label = line.gameObject().AddComponent<Text>(text, 36, Color::white);
    // Long text shrinks from 36 towards 18 to fit the panel.
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 18;
    label.resizeTextMaxSize = 36;
    scene.Destroy(canvas.gameObject(), seconds);
}

}  // namespace hb
