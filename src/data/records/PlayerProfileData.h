#pragma once

#include "data/records/RecordIo.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct PlayerLogData;

// Who the player is and how the save relates to the backend: ids, cloud transfer times, ban and deletion marks,
// experience and rank, avatars, name, country, devices and the versions the save was loaded under.
class PlayerProfileData {
public:
    std::int64_t lastDownload = 0;
    std::int64_t lastUpload = 0;
    std::int64_t lastSync = 0;
    std::int64_t lastModified = 0;
    std::int64_t introSync = 0;
    std::int64_t lastBackup = 0;
    std::int64_t dataDeletedTime = 0;
    std::string dataDeletedDevice;
    bool autoSync = false;
    std::int64_t bTime = 0;
    std::int8_t underAge = 0;
    std::int64_t xp = 0;
    std::int32_t rank = 0;
    // The level computed from xp; 0 until computed. Not saved.
    std::int32_t levelCache = 0;
    std::int32_t currentAvatarId = 1;
    std::set<std::int32_t> avatars = {1};
    std::set<std::int32_t> highlightAvatars;
    bool usernameSetted = false;
    std::string username;
    bool countrySetted = false;
    std::string countryCode;
    std::string realCountry;
    std::string ID;
    std::string serviceId;
    std::string deviceModel;
    std::vector<std::string> devices;
    std::string gmsName;
    std::vector<float> appVersionHistory;
    std::set<std::int32_t> versionHistory;
    std::vector<std::string> ipLog;

    // A new profile: a generated name and the running device's model.
    PlayerProfileData();

    // The player has a running premium plan.
    bool IsPremium() const;

    const std::string& GmsId() const { return gmsId; }
    void SetGmsId(std::string id) { gmsId = std::move(id); }

    // The profile part of a profile reset: progress, sync and ban marks cleared, the deletion stamped here and in
    // the log record. Name, country, ids, devices and versions stay.
    void Reset(PlayerLogData& log);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("lastDownload", self.lastDownload);
        visit("lastUpload", self.lastUpload);
        visit("lastSync", self.lastSync);
        visit("lastModified", self.lastModified);
        visit("introSync", self.introSync);
        visit("lastBackup", self.lastBackup);
        visit("dataDeletedTime", self.dataDeletedTime);
        visit("dataDeletedDevice", self.dataDeletedDevice);
        visit("autoSync", self.autoSync);
        visit("bTime", self.bTime);
        visit("underAge", self.underAge);
        visit("xp", self.xp);
        visit("rank", self.rank);
        visit("currentAvatarId", self.currentAvatarId);
        visit("avatars", self.avatars);
        visit("highlightAvatars", self.highlightAvatars);
        visit("usernameSetted", self.usernameSetted);
        visit("username", self.username);
        visit("countrySetted", self.countrySetted);
        visit("countryCode", self.countryCode);
        visit("realCountry", self.realCountry);
        visit("ID", self.ID);
        visit("serviceId", self.serviceId);
        visit("deviceModel", self.deviceModel);
        visit("devices", self.devices);
        visit("gmsId", self.gmsId);
        visit("gmsName", self.gmsName);
        visit("appVersionHistory", self.appVersionHistory);
        visit("versionHistory", self.versionHistory);
        visit("ipLog", self.ipLog);
    }
    friend void to_json(engine::Json& json, const PlayerProfileData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerProfileData& record) { RecordIo::Read(json, record); }

private:
    // The game-services player id.
    std::string gmsId;
};
