#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

// A tutorial hint: the action it asks for and how often it is shown.
struct RequiredAction {
    enum class Action : std::int32_t {
        Repair = 0,
        Upgrade = 1,
        GoBack = 2,
        Race = 3,
        BuyLivery = 4,
        General = 5,
        FirstPlay = 6,
        ClaimReward = 7,
        CustomizeControl = 8,
        InstallUpgrade = 9,
        LuckyTimeWatchAd = 10,
    };

    Action action = Action::Repair;
    std::int8_t requireTimes = 0;
    std::uint8_t showTimes = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("action", self.action);
        visit("requireTimes", self.requireTimes);
        visit("showTimes", self.showTimes);
    }
    friend void to_json(engine::Json& json, const RequiredAction& record);
    friend void from_json(const engine::Json& json, RequiredAction& record);
};
