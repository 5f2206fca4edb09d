#pragma once

namespace Module::Cars {

// The race's audio controller (race presentation).
class AudioController {
public:
    virtual ~AudioController() = default;

    // The mixer's paused or default snapshot.
    virtual void OnGamePaused(bool pause) = 0;
};

} // namespace Module::Cars
