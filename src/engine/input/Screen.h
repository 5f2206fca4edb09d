#pragma once

namespace engine {

// The size of the screen (the window, on a desktop) in pixels, as the input back end last reported it.
class Screen {
public:
    static int Width();
    static int Height();
};

} // namespace engine
