#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

// What the player database asks of the backend client and the inbox (start-up and online services).
class OnlineServices : public ServiceSlot<OnlineServices> {
public:
    virtual ~OnlineServices() = default;

    // Reports a problem to the backend's log service under a caller tag (rate-limited by the backend client).
    virtual void SendLog(const std::string& location, const std::string& problem) {
        (void)location;
        (void)problem;
    }
    // Puts the "disk full" message into the player's inbox.
    virtual void SendDiskFullWarning() {}
    // Makes the backend client's next availability check treat the server as reachable.
    virtual void ClearCache() {}
    // Puts the "purchase verified" message for the product into the player's inbox; the bonus text, when not
    // empty, names what came with it.
    virtual void SendPurchaseVerifiedMessage(const std::string& productName, const std::string& bonus) {
        (void)productName;
        (void)bonus;
    }
    // Puts the "try-car order expired" message into the player's inbox.
    virtual void SendTryCarOrderExpiredMessage() {}
};
