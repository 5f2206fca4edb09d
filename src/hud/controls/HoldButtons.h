#pragma once

#include "hud/controls/TouchButton.h"

namespace Module::UI {

// A pedal or steering button: held, it holds one of the two sources of its control in the input layer (the left or
// the right instance); either source held counts as held.
class HoldButton : public TouchButton {
public:
    bool isLeft = false;

    void Pressed() override { Hold(true); }
    void Released() override { Hold(false); }

    void Deserialize(const engine::Json& data) override;

protected:
    virtual void Hold(bool held) = 0;
};

class ThrottleButton : public HoldButton {
public:
    static constexpr const char* TypeName = "ThrottleButton";

protected:
    void Hold(bool held) override;
};

class BrakeButton : public HoldButton {
public:
    static constexpr const char* TypeName = "BrakeButton";

protected:
    void Hold(bool held) override;
};

// Shown only while the player's automatic handbrake is off.
class HandbrakeButton : public HoldButton {
public:
    static constexpr const char* TypeName = "HandbrakeButton";

protected:
    void OnEnable() override;
    void Hold(bool held) override;
};

class SteeringButton : public HoldButton {
public:
    static constexpr const char* TypeName = "SteeringButton";

protected:
    void Hold(bool held) override;
};

} // namespace Module::UI
