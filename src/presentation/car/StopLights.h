#pragma once

namespace Module::Cars {

// The stop lights' glow: the brake flag sampled at most every 0.1 s of game time while racing (every call in
// replays), the glow easing toward it, and the lamps' projection hidden once the glow has faded.
class StopLights {
public:
    // What one update asks of the lamps.
    struct Step {
        // Show the stop-light projection.
        bool show = false;
        // Hide it: the glow has dropped below 0.1.
        bool hide = false;
        // Write the glow to the lights material.
        bool write = false;
        float glow = 0.0f;
    };

    // braking: the car's brake-light flag; gated: sample through the 0.1 s gate; shown: the material's current glow.
    Step Update(bool braking, bool gated, double gameTime, float deltaTime, float shown);

    float stopValue = 0.0f;
    float lerpedStopValue = 0.0f;
    bool stopValueResetted = false;
    double lastBrakingChangeTime = 0.0;
};

} // namespace Module::Cars
