#pragma once

namespace Module::Cars {

// A ground effect of a racing car (tyre spray, body dust) as the car's visuals drive it.
class ICarParticle {
public:
    virtual ~ICarParticle() = default;
    // Starts emitting when allowed.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Destroys the effect's scene object.
    virtual void Destroy() = 0;
    // Stop when pausing, Play when resuming.
    virtual void SetPaused(bool pause) = 0;
    // Steers the effect from the car's state this frame.
    virtual void OnUpdate(float deltaTime) = 0;
};

} // namespace Module::Cars
