#pragma once

namespace Module::Core {

// The game modes whose races belong to a season or an event: the career and the events mode.
class IEventGameMode {
public:
    virtual ~IEventGameMode() = default;

    // The race ended in a way that earns the confetti.
    virtual bool ConfettiActive() = 0;
};

} // namespace Module::Core
