#pragma once

#include "engine/math/Vector2.h"
#include "hud/controls/TouchButton.h"

namespace engine {
class Transform;
}

namespace Module::UI {

// The on-screen wheel of the wheel schemes: a drag around its centre turns it, up to 60 degrees each way, and its
// angle is the steering value. Positions are screen pixels from the bottom-left corner.
class SteeringWheel : public TouchButton {
public:
    static constexpr const char* TypeName = "SteeringWheel";
    static constexpr float maxAngle = 60.0f;
    // A drag this close to the centre turns nothing.
    static constexpr float centerDeadZoneRadius = 20.0f;
    // Real seconds after enabling at which the centre is measured (the layout has placed the wheel by then).
    static constexpr float CentreDelay = 1.0f;

    float wheelAngle = 0.0f;
    float wheelTempAngle = 0.0f;
    float wheelNewAngle = 0.0f;
    bool isHold = false;
    engine::Vector2 wheelCenter;
    engine::Vector2 touchPos;
    engine::Transform* wheelRect = nullptr;

    // The steering value of a wheel angle, in hundredths (halves to even).
    static float SteeringOf(float angle);
    // The angle in degrees (0..180) between the screen's up and the line from the centre to the point.
    float AngleAround(engine::Vector2 point) const;
    int GetAngle() const;

    void Pressed() override {}
    void Released() override;

    void OnPress(bool isPressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void FrameStep() override;

private:
    void MeasureCentre();
    void Turn(float deltaTime);
    void Return(float deltaTime);
};

} // namespace Module::UI
