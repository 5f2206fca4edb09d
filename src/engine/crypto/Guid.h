#pragma once

#include <string>

namespace engine {

class Guid {
public:
    // A random version-4 GUID as lower-case 8-4-4-4-12 text; empty if the random source fails.
    static std::string NewGuid();
};

} // namespace engine
