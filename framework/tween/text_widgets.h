#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/color.h"

namespace hb {

class Button;
class Graphic;
class Text;

// A number text that runs towards its value, covering a fifth of the distance each frame and
// landing on it exactly. It shows a duration, a grouped number or a plain integer.
class UI_TextIncreaseAnimation : public Component {
public:
    Handle<Text> txt;
    bool timeFormat = false;
    bool CommasFormat = false;
    std::string prefix;
    std::string suffix;
    float value_display = 0.0f;
    float value_cur = 0.0f;

    void Set(float value) { value_cur = std::trunc(value); }
    void SetDisplay(float value) { value_display = std::trunc(value); }
    void SetUnKnown();

protected:
    void Update() override;
};

// Dims every graphic under a button while the button is not interactable, not only the one
// the button tints itself.
class ButtonAndChild : public Component {
public:
    Handle<Button> btn;
    std::vector<Handle<Graphic>> listChild;
    std::vector<Color> listColor;
    bool isInteractable = true;

    void Refresh();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace hb
