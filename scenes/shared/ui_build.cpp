/*
 * Builds interface nodes in layers: a placed rectangle first, then a picture or text component on
 * it, then a button on a picture. Each helper calls the one below it and adjusts the result, so
 * placement rules live in UiNode alone. The returned references point at components attached to
 * the new objects, which callers go on to adjust or wire up.
 */
#include "scenes/shared/ui_build.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hb {

RectTransform& UiNode(const std::string& name, Transform* parent, const UiPlace& place) {
    RectTransform& rt = RectTransform::Create(name, parent);
    rt.SetAnchors(place.anchor, place.anchor);
    // Only x is tested for the "same as the anchor" mark. With anchor (0.5, 1) and no pivot given,
    // the pivot becomes (0.5, 1).
    rt.SetPivot(place.pivot.x < 0 ? place.anchor : place.pivot);
    rt.SetSizeDelta(place.size);
    rt.SetAnchoredPosition(place.position);
    return rt;
}

RectTransform& UiFill(const std::string& name, Transform* parent) {
    RectTransform& rt = RectTransform::Create(name, parent);
    rt.StretchToParent();
    return rt;
}

Image& UiImage(const std::string& name, Transform* parent, const UiPlace& place,
               const std::string& sprite, const Color& color) {
    RectTransform& rt = UiNode(name, parent, place);
    Image& image = rt.gameObject().AddComponent<Image>(sprite, color);
    image.raycastTarget = false;
    return image;
}

Button& UiImageButton(const std::string& name, Transform* parent, const UiPlace& place,
                      const std::string& sprite, const Color& color) {
    // The press-catching picture has to be the button's own face, since a plain UiImage would let
    // the press through.
    Image& face = UiBlocker(name, parent, place, sprite, color);
    return face.gameObject().AddComponent<Button>();
}

Image& UiBlocker(const std::string& name, Transform* parent, const UiPlace& place,
                 const std::string& sprite, const Color& color) {
    Image& image = UiImage(name, parent, place, sprite, color);
    image.raycastTarget = true;
    return image;
}

Text& UiText(const std::string& name, Transform* parent, const UiPlace& place,
             const std::string& text, int fontSize, const Color& color, bool bold) {
    RectTransform& rt = UiNode(name, parent, place);
    Text& t = rt.gameObject().AddComponent<Text>(text, fontSize, color);
    t.bold = bold;
    t.raycastTarget = false;
    // A soft dark edge keeps white text readable over any sky or terrain.
    t.shadow.enabled = true;
    t.shadow.color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    t.shadow.distance = {0.0f, -4.0f};
    return t;
}

Button& UiButton(const std::string& name, Transform* parent, const UiPlace& place,
                 const std::string& label, const Color& color) {
    Button& button = UiImageButton(name, parent, place, "panel_lip", color);
    // The label box is as large as the button and raised 6 units. Its font follows the height, cut
    // to a whole number: a 110-high button gets size 46.
    UiPlace inside{{0.5f, 0.5f}, {0.0f, 6.0f}, place.size};
    UiText(name + "Text", &button.transform(), inside, label,
           static_cast<int>(place.size.y * 0.42f));
    return button;
}

}  // namespace hb
