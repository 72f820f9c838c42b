#pragma once

#include <any>
#include <vector>

namespace hb {

enum class GUIStatus { Invalid = 0, Ready = 1, Showing = 2, Showed = 3, Hiding = 4, Hidden = 5 };

// How a panel's handler moves between shown and hidden.
enum class GUIAnimationType { None = 0, AnimationClip = 1, Scripting = 2 };

// The scripted transitions, applied to the direct children of the panel's canvas.
enum class GUIAnimShowHide {
    Direct = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    RotateX = 3,
    RotateY = 4,
    RotateZ = 5,
    Zoom = 6,
};

enum class GUIHideAction { Disable = 0, Destroy = 1 };

enum class GUIAnimType {
    None = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    MoveToWorldPos = 3,
    MoveToLocalPos = 4,
    RotateX = 5,
    RotateY = 6,
    RotateZ = 7,
    Zoom = 8,
    Blink = 9,
    Gradient = 10,
    ScrollInt = 11,
    ScrollFloat = 12,
};

enum class GUIAnimPlayType { Once = 0, Several = 1, Loop = 2 };

// Values a caller passes through Show and Hide to the panel, loosely typed; each panel reads
// what it expects and ignores the rest.
using GUIParameter = std::vector<std::any>;

// The panel ids of this game's handler list.
struct GUIName {
    static constexpr int UIGamePlayHandler = 0;
    static constexpr int UIShopHandler = 1;
    static constexpr int UIMainMenuHandler = 2;
    static constexpr int UIPauseHandler = 3;
};

}  // namespace hb
