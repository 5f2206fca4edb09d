#pragma once

namespace Module::Core {

// What the race core asks of the game modes whose races belong to a season or an event (the career and the events
// mode); their event interface derives from it.
class RaceEventModeSeam {
public:
    virtual ~RaceEventModeSeam() = default;

    // The race ended in a way that earns the confetti.
    virtual bool ConfettiActive() = 0;
};

} // namespace Module::Core
