#pragma once

#include "engine/core/JsonFwd.h"

namespace Module::Cars {

// How a ghost rival of one difficulty and slot drives: its top speed and speed easing, and the speed intensities
// of its catch-up rule. Set per profile in the ghost template.
struct AISpeedProfile {
    float topSpeedRate = 1.0f;
    // The distance over which the catch-up ratio runs from 0 to 1.
    float maxDistance = 0.0f;
    // Easing rates toward a higher or a lower desired speed.
    float accelSpeed = 0.0f;
    float deccelSpeed = 0.0f;
    // The intensity just ahead of and just behind the player.
    float frontSpeed = 0.0f;
    float backSpeed = 0.0f;
    // The lowest intensity while the ghost's turbo runs.
    float turboSpeed = 1.0f;
    // The intensity at maxDistance ahead, and the floor of every intensity.
    float minCompetitivity = 0.0f;
    // The intensity at maxDistance behind is 1 + this.
    float addCompetitivity = 0.0f;

    // Missing fields keep their defaults.
    static AISpeedProfile Read(const engine::Json& data);
};

} // namespace Module::Cars
