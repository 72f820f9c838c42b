/*
 * Lets callers show, hide and query panels by their index in listHandler. These calls go through
 * HandlerAt, which gives null for an index out of range or an empty slot, so a bad index does
 * nothing or returns false. InTransition instead searches all handlers for the panel that holds an
 * element.
 */
#include "framework/gui/gui_manager_base.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/gui/gui_base.h"

namespace hb {

GUIHandlerBase* GUIManagerBase::HandlerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(listHandler.size())) return nullptr;
    return listHandler[static_cast<size_t>(index)].Get();
}

bool GUIManagerBase::ShowGUI(int index, const GUIParameter& parameter) {
    GUIHandlerBase* h = HandlerAt(index);
    return h && h->Show(parameter);
}

bool GUIManagerBase::ShowGUI_NoAnim(int index, const GUIParameter& parameter) {
    GUIHandlerBase* h = HandlerAt(index);
    return h && h->Show_NoAnim(parameter);
}

void GUIManagerBase::HideGUI(int index, const GUIParameter& parameter) {
    if (GUIHandlerBase* h = HandlerAt(index)) h->Hide(parameter);
}

bool GUIManagerBase::IsShowed(int index) const {
    const GUIHandlerBase* h = HandlerAt(index);
    return h && h->IsShowed();
}

bool GUIManagerBase::IsGUI(int index, const GUIBase& gUIBase) const {
    const GUIHandlerBase* h = HandlerAt(index);
    // The null check matters: a panel without a handler would otherwise match an empty slot.
    return h && gUIBase.handler.Get() == h;
}

}  // namespace hb

namespace hb {

bool GUIManagerBase::InTransition(const SceneObject& element) const {
    for (const Handle<GUIHandlerBase>& slot : listHandler) {
        const GUIHandlerBase* h = slot.Get();
        const SceneObject* panel = h ? h->guiObject.Get() : nullptr;
        if (!panel || !h->InTransition()) continue;
        // Climbs from the element through its parents, so the panel's root and anything nested
        // below it count. Panels at rest were skipped above.
        for (const Transform* t = &element.transform(); t; t = t->parent()) {
            if (t == &panel->transform()) return true;
        }
    }
    return false;
}

}  // namespace hb
