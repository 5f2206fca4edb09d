#pragma once

namespace engine {
class UIWidget;
}

namespace Module::UI {

// A button of a layout editor that the player moves and resizes; its resize handle talks to it through this.
class IDraggable {
public:
    virtual ~IDraggable() = default;

    virtual engine::UIWidget* Widget() = 0;
    // After a size change: the bounds again, kept in the area, the mirror partner told.
    virtual void Resize() = 0;
    // Records the button's place and size in the scheme's layout.
    virtual void AssignMap() = 0;
    virtual int MinWidth() const = 0;
    virtual int MinHeight() const = 0;
    virtual int MaxWidth() const = 0;
    virtual int MaxHeight() const = 0;
};

} // namespace Module::UI
