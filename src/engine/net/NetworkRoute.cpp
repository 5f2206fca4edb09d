/*
 * Decides whether the machine seems to have a way out to a network, from the system's interface
 * list and, failing that, its IPv4 routing table. Available keeps the answer in static variables
 * without a lock and asks the system again once it is a second old.
 */
#include "engine/net/NetworkRoute.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

namespace {

// A failed listing counts as no interface, which leaves the decision to DefaultRoute.
bool InterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        const bool hasAddress = entry->ifa_addr != nullptr &&
                                (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
             !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

// A line of /proc/net/route whose destination is 00000000.
bool DefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string destination;
        // The first two columns are the interface and the destination in hex. If the file cannot
        // be opened, no line is read and the answer is false.
        if (fields >> name >> destination && destination == "00000000") {
            return true;
        }
    }
    return false;
}

} // namespace

bool NetworkRoute::Available() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point readAt;
    static bool available = false;
    static bool read = false;
    const auto now = Clock::now();
    // The read flag forces the first look, whatever readAt holds. After a look at 10.0 s, a call
    // at 10.6 s gets the stored answer and one at 11.0 s looks again.
    if (!read || now - readAt >= std::chrono::seconds(1)) {
        available = InterfaceUp() || DefaultRoute();
        readAt = now;
        read = true;
    }
    return available;
}

} // namespace engine
