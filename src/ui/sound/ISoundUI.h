#pragma once

namespace Module::UI {

// A sound hook that can be played after a delay.
class ISoundUI {
public:
    virtual ~ISoundUI() = default;
    virtual void PlayDelayed(float delay) = 0;
};

} // namespace Module::UI
