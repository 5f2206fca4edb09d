#pragma once

#include <string>
#include <string_view>

namespace engine {

// Shader property handles. The back ends compile the shaders; headless, only the names and their ids exist.
class Shader {
public:
    // The same id for the same name for the whole run (engine restarts included), so game code may cache it.
    static int PropertyToID(std::string_view name);
    // The name an id was made for; empty for an id never handed out.
    static std::string PropertyName(int id);
};

} // namespace engine
