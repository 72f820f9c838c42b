#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "framework/gui/gui_types.h"

namespace hb {

class Animator;
class GUIHandlerBase;

// The script on a panel's root. Showing or hiding it goes through its handler, which owns the
// transition; the four hooks let a panel react around a transition.
class GUIBase : public Component {
public:
    Handle<GUIHandlerBase> handler;
    // Plays the clip transitions; its states "showAnimClip" and "hideAnimClip" are the clips.
    Handle<Animator> animController;
    bool isCheckScale = true;

    // False when no handler owns the panel.
    virtual bool Show(const GUIParameter& parameter);
    virtual void Hide(const GUIParameter& parameter);
    virtual void HideNoAnim(const GUIParameter& parameter);
    virtual void OnBeginShowing() {}
    virtual void OnEndShowing() {}
    virtual void OnBeginHidding() {}
    virtual void OnEndHidding() {}

    // Fits the panel's canvas to wide or tall screens: wider than 9:16 leans on the height.
    void CheckScale();
    // Adds the action to every button under the panel, hidden ones included.
    void AddActionToAllButton(const std::function<void()>& action);
};

}  // namespace hb
