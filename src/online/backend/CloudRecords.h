#pragma once

#include "engine/core/JsonFwd.h"
#include "online/backend/ProfileSummaryData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The records the backend client exchanges with the backend; OstrelCloud names them as its own.

// The "local" field of a sync or upload: the summary and the date of the save's content.
struct CloudSyncSendData {
    ProfileSummaryData ozet;
    std::int64_t file_date = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("ozet", self.ozet);
        visit("file_date", self.file_date);
    }
};

// The JSON answer of a sync.
struct CloudSyncRemoteData {
    std::uint32_t uid = 0;
    bool blocked = false;
    std::string gs_id;
    bool conflict = false;
    std::uint8_t profile = 0;
    std::int64_t upload_date = 0;
    std::int64_t delete_date = 0;
    ProfileSummaryData summary;

    bool IsLocalOld() const { return profile == 1; }
    bool IsRemoteOld() const { return profile == 2; }
    bool IsDevSync() const { return profile == 3; }
    bool IsDeleted() const { return delete_date > 0; }
    // The answer speaks of the signed-in game-services account.
    bool IsCorrectUser(const std::string& gmsId) const { return uid != 0 && gs_id == gmsId; }
    static CloudSyncRemoteData Empty() { return {}; }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("uid", self.uid);
        visit("blocked", self.blocked);
        visit("gs_id", self.gs_id);
        visit("conflict", self.conflict);
        visit("profile", self.profile);
        visit("upload_date", self.upload_date);
        visit("delete_date", self.delete_date);
        visit("summary", self.summary);
    }
    friend void from_json(const engine::Json& json, CloudSyncRemoteData& record);
};

// A download's answer for an account whose data was deleted.
struct CloudDeletedProfile {
    std::int32_t id = 0;
    std::int64_t del_time = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("del_time", self.del_time);
    }
    friend void from_json(const engine::Json& json, CloudDeletedProfile& record);
};

// Overrides of the default settings; see GetMetaData for when each applies.
struct CloudDefaultMetaData {
    std::int16_t default_g = 0;
    std::int16_t default_cr = 0;
    std::int32_t default_c = 0;
    std::int32_t default_g_g = 0;
    std::int32_t default_g_cr = 0;
    std::int32_t default_g_c = 0;
    std::int32_t ad_gold = 0;
    std::int32_t ad_credit = 0;
    std::int32_t ad_cash = 0;
    std::uint8_t fuel_min = 0;
    std::uint8_t fuel_max = 0;
    std::int32_t fuel_interval1 = 0;
    std::int32_t fuel_interval2 = 0;
    std::int32_t fuel_interval3 = 0;
    std::int32_t fuel_g = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("default_g", self.default_g);
        visit("default_cr", self.default_cr);
        visit("default_c", self.default_c);
        visit("default_g_g", self.default_g_g);
        visit("default_g_cr", self.default_g_cr);
        visit("default_g_c", self.default_g_c);
        visit("ad_gold", self.ad_gold);
        visit("ad_credit", self.ad_credit);
        visit("ad_cash", self.ad_cash);
        visit("fuel_min", self.fuel_min);
        visit("fuel_max", self.fuel_max);
        visit("fuel_interval1", self.fuel_interval1);
        visit("fuel_interval2", self.fuel_interval2);
        visit("fuel_interval3", self.fuel_interval3);
        visit("fuel_g", self.fuel_g);
    }
    friend void from_json(const engine::Json& json, CloudDefaultMetaData& record);
};

// Reward multipliers in whole percents.
struct CloudModMultipliers {
    std::int32_t vs_od = 0;
    std::int32_t vs_od_g = 0;
    std::int32_t c_od = 0;
    std::int32_t c_od_g = 0;
    std::int32_t ev_od = 0;
    std::int32_t ev_od_g = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("vs_od", self.vs_od);
        visit("vs_od_g", self.vs_od_g);
        visit("c_od", self.c_od);
        visit("c_od_g", self.c_od_g);
        visit("ev_od", self.ev_od);
        visit("ev_od_g", self.ev_od_g);
    }
    friend void from_json(const engine::Json& json, CloudModMultipliers& record);
};

// One operation the backend queued for a player.
struct CloudModifyUser {
    std::int64_t id = 0;
    std::string sid;
    std::string gid;
    std::string mail;
    std::int32_t op = 0;
    std::int32_t ver = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("sid", self.sid);
        visit("gid", self.gid);
        visit("mail", self.mail);
        visit("op", self.op);
        visit("ver", self.ver);
    }
    friend void from_json(const engine::Json& json, CloudModifyUser& record);
};

// The metadata answer.
struct CloudServerMetaData {
    bool up = false;
    CloudDefaultMetaData d;
    CloudModMultipliers m;
    std::vector<CloudModifyUser> m_us;

    // The operations meant for this player (by service id, game-services id or cloud user id), in the order they
    // first appear, the first row of an op giving its version; `email` is the last non-empty mail of those rows.
    bool TryGetModificationsForUser(const std::string& serviceId, const std::string& gmsId, std::int64_t remoteId,
                                    std::vector<std::pair<std::int32_t, std::int32_t>>& operations,
                                    std::string& email) const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("up", self.up);
        visit("d", self.d);
        visit("m", self.m);
        visit("m_us", self.m_us);
    }
    friend void from_json(const engine::Json& json, CloudServerMetaData& record);
};
