#pragma once

namespace Module::Core {

// The services the game modes provide to the subsystems below them, installed at boot.
class ModesServices {
public:
    // Fills every slot the game modes provide.
    static void Install();
};

} // namespace Module::Core
