#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

namespace hb {

// Where text sits in its rect, on both axes.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text drawn in its rect; the renderer does the layout.
//
// Unlike images, texts are not raycast targets by default: a label on a button must let the
// press through to the button's image.
class Text final : public Graphic {
public:
    // A copy of the glyphs drawn behind the text: an outline around it, or a shadow offset
    // from it. Distances are in canvas units, x right and y up.
    struct Effect {
        bool enabled = false;
        Color color{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec2 distance{1.0f, -1.0f};
    };

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    Effect outline;
    Effect shadow;
    // Shrinks (or grows) the font between the two sizes until the text fits the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();
    explicit Text(std::string content, int size = 40, Color textColor = Color::white);
};

}  // namespace hb
