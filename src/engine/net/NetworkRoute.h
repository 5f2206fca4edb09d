#pragma once

namespace engine {

// Whether this machine has a way out to a network: an interface other than loopback that is up and has an
// address, or a default route. Read from the system at most once a second of wall time. Main thread only.
class NetworkRoute {
public:
    static bool Available();
};

} // namespace engine
