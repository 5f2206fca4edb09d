#pragma once

#include <string>

namespace Module::Core {

// A generated rival's name and flag.
struct Opponent {
    std::string name;
    std::string flag;

    bool IsValid() const { return !name.empty(); }
};

} // namespace Module::Core
