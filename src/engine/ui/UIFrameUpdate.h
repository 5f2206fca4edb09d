#pragma once

namespace engine {

// A UI component the root steps once a frame before it lays out anchors: grids and tables reposition, scroll views
// glide. The time is unscaled, so menus move while the game is paused.
class UIFrameUpdate {
public:
    virtual ~UIFrameUpdate() = default;
    virtual void UIUpdate(float unscaledDeltaTime) = 0;
};

} // namespace engine
