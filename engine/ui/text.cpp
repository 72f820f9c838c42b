/*
 * Both constructors clear raycastTarget themselves, since neither one delegates to the other.
 */
#include "engine/ui/text.h"

namespace hb {

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string content, int size, Color textColor)
    : text(std::move(content)), fontSize(size) {
    raycastTarget = false;
    color = textColor;
}

}  // namespace hb
