#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Module::Online {

// A scene component of the backend client that holds a game-services id; its download does nothing.
class SyncUser : public engine::Component {
public:
    std::string gs_id;

    void Download() {}
};

} // namespace Module::Online
