#pragma once

namespace Module::Core {

// The base of the race descriptors of the series and events: a race as its content lists it.
class Race {
public:
    virtual ~Race() = default;
};

} // namespace Module::Core
