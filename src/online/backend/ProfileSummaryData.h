/*
 * Holds a short summary of a save as plain values that start out empty or zero. Fields pairs each
 * value with its JSON key, so reading code can walk the record without naming its members, and
 * from_json is the hook that fills one from JSON.
 */
#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <vector>

// What the client tells the backend about a save, and what the backend tells of the cloud copy.
struct ProfileSummaryData {
    std::string gs_name;
    std::string service_id;
    std::string username;
    std::string country;
    // Zero stands for no avatar; GetAvatarId turns it into 1 while the stored value stays 0.
    std::int32_t avatar_id = 0;
    std::int64_t xp = 0;
    std::int32_t rank = 0;
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    std::int32_t credits = 0;
    std::int32_t progress = 0;
    std::int32_t cars = 0;
    std::int32_t day = 0;
    std::int64_t time_played = 0;
    std::int32_t verint = 0;
    std::string device_id;
    std::string device;
    std::vector<std::string> devices;

    // The avatar to show: 1 for none.
    std::int32_t GetAvatarId() const { return avatar_id == 0 ? 1 : avatar_id; }
    // The game-services name, else the user name.
    const std::string& GetAccountHolder() const { return gs_name.empty() ? username : gs_name; }
    static ProfileSummaryData Empty() { return {}; }

    // Self may be const or not, so one list can serve both reading and writing. A new member has
    // to be added here too, or visitors pass it over; the key is what the JSON must use.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("gs_name", self.gs_name);
        visit("service_id", self.service_id);
        visit("username", self.username);
        visit("country", self.country);
        visit("avatar_id", self.avatar_id);
        visit("xp", self.xp);
        visit("rank", self.rank);
        visit("cash", self.cash);
        visit("gold", self.gold);
        visit("credits", self.credits);
        visit("progress", self.progress);
        visit("cars", self.cars);
        visit("day", self.day);
        visit("time_played", self.time_played);
        visit("verint", self.verint);
        visit("device_id", self.device_id);
        visit("device", self.device);
        visit("devices", self.devices);
    }
    friend void from_json(const engine::Json& json, ProfileSummaryData& record);
};
