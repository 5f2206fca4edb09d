#pragma once

#include <cstdint>

namespace Module::Online {

// The notification back end's view of the system's permission to post.
enum class PermissionState : std::int32_t { NotRequested = 0, Pending = 1, Allowed = 2, Denied = 3 };

} // namespace Module::Online
