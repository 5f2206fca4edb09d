#pragma once

#include <cstdint>

struct ButtonMap;

namespace Module::UI {

// A button a control scheme places, sizes, shows, hides and fades: the race's touch buttons and the editors' copies.
class ISchemeButton {
public:
    virtual ~ISchemeButton() = default;

    virtual bool IsHandbrake() const = 0;
    virtual std::uint8_t ButtonKey() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Reposition(const ButtonMap& map) = 0;
    // Percent, 0..100.
    virtual void SetOpacity(std::uint8_t opacity) = 0;
};

// What a button's key in a layout names: 1-2 steering, 3-4 brake, 5 turbo, 6-7 handbrake, 8-9 throttle; 0 none.
struct ButtonKeys {
    static constexpr bool IsSteer(std::uint8_t key) { return key == 1 || key == 2; }
    static constexpr bool IsBrake(std::uint8_t key) { return key == 3 || key == 4; }
    static constexpr bool IsTurbo(std::uint8_t key) { return key == 5; }
    static constexpr bool IsHandbrake(std::uint8_t key) { return key == 6 || key == 7; }
    static constexpr bool IsThrottle(std::uint8_t key) { return key == 8 || key == 9; }
};

} // namespace Module::UI
