#pragma once

namespace Module::Cars {

// The exhaust-pop sound of the player's car. IsPlaying is one flag for every instance: true from the moment a pop
// loop is made until it is removed; the car's exhaust visuals show pops while it holds.
class MuffierPluckSound {
public:
    static inline bool IsPlaying = false;
};

} // namespace Module::Cars
