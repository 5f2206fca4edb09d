#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

// A tutorial hint's rule: the action it asks for, how many times it must be done before it is no longer required,
// and how many times at most it is shown; the player's misc record counts the doings.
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
    // 0: always required; negative: never.
    std::int8_t requireTimes = 1;
    // 0: highlighted always.
    std::uint8_t showTimes = 0;

    // The rule of the hint being shown, if any.
    static const RequiredAction* current;

    // A highlight button of the action highlights: with both counts set, while the action is required or was done
    // fewer than showTimes times; otherwise always.
    bool ShouldHighlightAction() const;
    // requireTimes 0 is always required, a negative one never; otherwise while done fewer times than that.
    bool IsRequired() const;
    // A counted rule clears the current hint and counts one more doing; a rule without counts records nothing.
    void Done() const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("action", self.action);
        visit("requireTimes", self.requireTimes);
        visit("showTimes", self.showTimes);
    }
    friend void to_json(engine::Json& json, const RequiredAction& record);
    friend void from_json(const engine::Json& json, RequiredAction& record);

private:
    // The saved count of the action's doings.
    int DoneTimes() const;
};
