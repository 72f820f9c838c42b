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

// A text with a rim: the main text, then up to four copies in the outline colour nudged by
// `gap` right, left, up and down (and `gapz` in depth) behind it. With no copies the main
// text's own outline draws the rim, `gap` thick, so one text gives the same look.
class TextMeshOutLine : public Component {
public:
    // [0] the main text's colour, [1] the outline's.
    std::vector<Color> Colors;
    Color ColorForMain = Color::white;
    // The main text first, then the copies; copies beyond four are left alone. The copies
    // draw behind the main text when they come before it among their siblings.
    std::vector<Handle<Text>> textmeshs;
    float gapz = 0.01f;
    float gap = 0.01f;

    // Every text shows the value.
    void Set(const std::string& value);
    // The main text takes ColorForMain.
    void SetMain();
    // Places and colours the texts as the layout wants them; the scene's builder calls it
    // once the texts are in place.
    void Arrange();
};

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
