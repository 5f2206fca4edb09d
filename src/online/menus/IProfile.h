#pragma once

#include <cstdint>

namespace Module::Online {

// What the sync-conflict menu reports to whoever opened it.
enum class ProfileResponse : std::int32_t {
    Pending = 0,
    Download = 1,
    Cancel = 2,
    GMSSignInError = 3,
    Error = 4,
    Upload = 5,
    Suspended = 6,
};

// An opener of the sync-conflict menu: it sets State to Pending, opens the menu and waits while it stays so.
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual ProfileResponse State() const = 0;
    virtual void SetState(ProfileResponse state) = 0;
};

} // namespace Module::Online
