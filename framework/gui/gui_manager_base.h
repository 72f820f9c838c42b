#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "framework/gui/gui_handler_base.h"
#include "framework/gui/gui_types.h"
#include "framework/singletons/singleton_mono_persistent.h"

namespace hb {

class Camera;
class GUIBase;

// Holds the panel handlers, addressed by their position in the list (the GUIName ids). An id
// outside the list, or a slot whose handler is gone, makes every call do nothing.
class GUIManagerBase : public SingletonMonoPersistent<GUIManagerBase> {
public:
    Handle<Camera> guiCamera;
    std::vector<Handle<GUIHandlerBase>> listHandler;
    // Settings of the editor tool that writes the id list; nothing reads them at run time.
    std::string sourcePath = "_Scripts/GUI";
    std::string newGuiName;
    std::string destPath = "_Scripts";
    std::string destName = "GUIName.cs";

    bool ShowGUI(int index, const GUIParameter& parameter = {});
    bool ShowGUI_NoAnim(int index, const GUIParameter& parameter = {});
    void HideGUI(int index, const GUIParameter& parameter = {});
    bool IsShowed(int index) const;
    bool IsGUI(int index, const GUIBase& gUIBase) const;
    // Whether the element belongs to a panel that is sliding in or out, so a tap aimed at
    // it now may miss: automation waits for the panel to settle.
    bool InTransition(const SceneObject& element) const;

    template <class T>
    T* GetHandler(int index) const {
        return dynamic_cast<T*>(HandlerAt(index));
    }
    template <class T>
    T* GetGUI(int index) const {
        GUIHandlerBase* h = HandlerAt(index);
        return h ? h->GetGUI<T>() : nullptr;
    }

private:
    GUIHandlerBase* HandlerAt(int index) const;
};

class GUIManager : public GUIManagerBase {
public:
    bool loadAll = false;
    bool unloadAll = false;
};

}  // namespace hb
