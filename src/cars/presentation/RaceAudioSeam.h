#pragma once

namespace Module::Cars {

// What a car and the race core ask of the race's audio: the race presentation's audio controller implements it.
class RaceAudioSeam {
public:
    virtual ~RaceAudioSeam() = default;

    // The mixer's paused or default snapshot.
    virtual void OnGamePaused(bool pause) = 0;
};

} // namespace Module::Cars
