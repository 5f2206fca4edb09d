#pragma once

#include <cstdint>

namespace Module::UI {

// A button that behaves as one tab of a group kept by its menu.
class ITabButton {
public:
    virtual ~ITabButton() = default;

    virtual std::uint8_t GetGroupID() const = 0;
    virtual void SetInteractable(bool value) = 0;
    // Told after any tab of its group was clicked, with the clicked button's engine instance id.
    virtual void ClickedTabButtonMsg(int instanceId) = 0;
};

} // namespace Module::UI
