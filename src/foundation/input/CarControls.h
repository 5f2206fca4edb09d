#pragma once

#include <ostream>

// One frame of what drives a car, as its input module takes it: from the input layer, the autopilot, a script or a
// recording. The input module's post-processing (assist blending, turbo hold, handbrake, reversing) turns it into
// the values the other modules read.
struct CarControls {
    // 0..1; a gamepad trigger read through a negative direction may give less.
    float throttle = 0.0f;
    // 0..1.
    float brake = 0.0f;
    // -1 (full left) to 1 (full right).
    float steer = 0.0f;
    bool gasPressed = false;
    bool brakePressed = false;
    bool handbrake = false;
    // The turbo was pressed this frame.
    bool turbo = false;
    // 1 throttle, -1 brake, 0 neither.
    float throttleRaw = 0.0f;
    // -1 left, 1 right, 0 neither.
    float steerRaw = 0.0f;
    // Steered by tilting the device, which scales the assists' help.
    bool tilt = false;

    friend bool operator==(const CarControls&, const CarControls&) = default;

    // Every field with its name, in declared order.
    template <typename Controls, typename Visit> static void ForEachField(Controls& controls, Visit&& visit) {
        visit("throttle", controls.throttle);
        visit("brake", controls.brake);
        visit("steer", controls.steer);
        visit("gasPressed", controls.gasPressed);
        visit("brakePressed", controls.brakePressed);
        visit("handbrake", controls.handbrake);
        visit("turbo", controls.turbo);
        visit("throttleRaw", controls.throttleRaw);
        visit("steerRaw", controls.steerRaw);
        visit("tilt", controls.tilt);
    }

    friend std::ostream& operator<<(std::ostream& out, const CarControls& controls) {
        const char* separator = "{";
        ForEachField(controls, [&](const char* name, const auto& value) {
            out << separator << name << " " << value;
            separator = ", ";
        });
        return out << "}";
    }
};
