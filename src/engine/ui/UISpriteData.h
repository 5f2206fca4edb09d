#pragma once

#include <string>

namespace engine {

// One sprite of an atlas: its rectangle in the atlas image (pixels from the top-left corner) and the border widths
// that a sliced sprite keeps unstretched.
struct UISpriteData {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int borderLeft = 0;
    int borderRight = 0;
    int borderTop = 0;
    int borderBottom = 0;

    bool HasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
};

} // namespace engine
