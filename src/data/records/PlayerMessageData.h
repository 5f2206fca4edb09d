#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// One inbox message; a message is the same message when its type and data id are both equal.
struct PlayerMessageData {
    std::int32_t type = 0;
    std::int32_t dataId = 0;
    std::string summary;
    std::string msg;
    std::int64_t receiveDate = 0;
    // 0 = unread.
    std::int64_t readDate = 0;
    bool deleted = false;
    bool ignoreRead = false;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("dataId", self.dataId);
        visit("summary", self.summary);
        visit("msg", self.msg);
        visit("receiveDate", self.receiveDate);
        visit("readDate", self.readDate);
        visit("deleted", self.deleted);
        visit("ignoreRead", self.ignoreRead);
    }
    friend void to_json(engine::Json& json, const PlayerMessageData& record);
    friend void from_json(const engine::Json& json, PlayerMessageData& record);
};
