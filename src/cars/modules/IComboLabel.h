#pragma once

namespace Module::Cars {

// The race HUD label a bonus module writes its running value into; the UI's label widget implements it.
class IComboLabel {
public:
    virtual ~IComboLabel() = default;

    // The decimal form of the value.
    virtual void SetText(int value) = 0;
    // The distance in the game's distance format.
    virtual void ToFloatDistance(float distance) = 0;
    // The seconds as stopwatch time.
    virtual void ToStopWatchTime(float seconds) = 0;
};

} // namespace Module::Cars
