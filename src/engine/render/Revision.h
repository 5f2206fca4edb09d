#pragma once

#include <cstdint>

namespace engine {

// A counter that goes up with every change of the data it guards, so a drawing back end can keep its copy of that
// data and upload again only when the number it last uploaded differs.
class Revision {
public:
    std::uint64_t Value() const { return value; }
    void Bump() { ++value; }

private:
    // Starts at 1 so a cache's zero never matches fresh data.
    std::uint64_t value = 1;
};

} // namespace engine
