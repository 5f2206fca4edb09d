#pragma once

namespace Module::Presentation {

// The services the race presentation provides to the subsystems below it, installed at boot.
class PresentationServices {
public:
    // Fills every slot the race presentation provides.
    static void Install();
};

} // namespace Module::Presentation
