/*
 * Reaches a graphic's placement and root canvas through the RectTransform on its own object, which
 * Awake adds when there is none.
 */
#include "engine/ui/graphic.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace hb {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

}  // namespace hb
