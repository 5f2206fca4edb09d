#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// One bug report of the player and the developers' answer.
struct BugReportData {
    // The backend's case number; 0 until it answered with one.
    std::int32_t id = 0;
    std::string email;
    std::string problem;
    std::string devMsg;
    std::int64_t userMsgDate = 0;
    // 0 while the case is open.
    std::int64_t devMsgDate = 0;
    bool isNew = false;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("email", self.email);
        visit("problem", self.problem);
        visit("devMsg", self.devMsg);
        visit("userMsgDate", self.userMsgDate);
        visit("devMsgDate", self.devMsgDate);
        visit("isNew", self.isNew);
    }
    friend void to_json(engine::Json& json, const BugReportData& record);
    friend void from_json(const engine::Json& json, BugReportData& record);
};
