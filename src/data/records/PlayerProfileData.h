#pragma once

#include "data/records/IAvatar.h"
#include "data/records/ICountry.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <memory>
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
    // The catalogue avatar of currentAvatarId. Not saved.
    std::shared_ptr<const IAvatar> avatarCache;
    std::set<std::int32_t> avatars = {1};
    std::set<std::int32_t> highlightAvatars;
    bool usernameSetted = false;
    std::string username;
    bool countrySetted = false;
    std::string countryCode;
    std::string realCountry;
    // The catalogue country of countryCode. Not saved.
    std::shared_ptr<const ICountry> countryCache;
    std::string ID;
    std::string serviceId;
    std::string deviceModel;
    std::vector<std::string> devices;
    std::string gmsName;
    std::vector<float> appVersionHistory;
    std::set<std::int32_t> versionHistory;
    std::vector<std::string> ipLog;

    // Devices kept by AddDevice; merges from the backend may list more.
    static constexpr std::size_t MaxDevices = 4;
    // The id of a development device, never recorded.
    static constexpr const char* DevDeviceId = "dev_device";

    // A new profile: a generated name and the running device's model.
    PlayerProfileData();

    // The local service id: made once from the device's unique identifier, or a new GUID when the device has none,
    // and kept from then on.
    const std::string& ServiceID();
    bool ProfileExists() const { return !ID.empty(); }
    bool IsLocalPlayer() { return ID == ServiceID(); }
    bool IsRemotePlayer() { return !ID.empty() && ID != ServiceID(); }
    void CreateLocalUser() { ID = ServiceID(); }
    // The profile id, the service id until there is one.
    const std::string& GetRemoteID();
    // The cloud user id of a remote profile; 0 for any other profile or an id that does not decipher to a number.
    std::int64_t GetRemoteId();
    bool IsConnectedToGameServices() const { return !gmsId.empty(); }
    bool CanSyncWithCloud() { return IsRemotePlayer() && dataDeletedTime <= 0; }
    // Banned from the ban time on.
    bool IsBlocked() const;
    bool AccountDeleted() const { return dataDeletedTime > 0; }
    bool RemoteAccountDeleted() { return AccountDeleted() && IsRemotePlayer(); }

    // The player has a running premium plan.
    bool IsPremium() const;

    const std::string& GmsId() const { return gmsId; }
    void SetGmsId(std::string id) { gmsId = std::move(id); }

    // The level of xp, computed on first read; the game modes set it after a level-up.
    std::int32_t Level();
    void SetLevel(std::int32_t level) { levelCache = level; }
    // How far into the current level, 0 to 1.
    float ComputeXpFill();
    void RankUp() { ++rank; }

    bool OwnedAvatar(std::int32_t id);
    // Adds an avatar not owned yet and makes it the current one (OnAvatarChanged).
    void UnlockAvatar(std::int32_t id);
    // The current avatar from the catalogue; null when the catalogue has none.
    std::shared_ptr<const IAvatar> GetAvatar();
    // Makes another avatar the current one (OnAvatarChanged); the same one or none changes nothing.
    void SetAvatar(std::shared_ptr<const IAvatar> avatar);
    // Marks an avatar not owned yet as new.
    void AddHighlightAvatar(std::int32_t id);
    bool ShouldHighlightAvatar(std::int32_t id) const { return highlightAvatars.contains(id); }
    void AvatarsHighlighted() { highlightAvatars.clear(); }
    std::int32_t GetHighlightAvatarsNum() const { return static_cast<std::int32_t>(highlightAvatars.size()); }

    const std::string& Username() const { return username; }
    // A new name counts as chosen by the player (OnUsernameChanged); the same name changes nothing.
    void SetUsername(const std::string& value);
    // The player's country; the default one (stored from then on) when none was chosen. Null when the catalogue
    // has neither.
    std::shared_ptr<const ICountry> GetCountry();
    // Another country counts as chosen by the player (OnCountryChanged); the same one or none changes nothing.
    void SetCountry(std::shared_ptr<const ICountry> country);

    // The highest version this save was loaded under; the current one when none is recorded.
    std::int32_t GetLatestVersion();
    // Records the running application's version number.
    void AddVersion();
    // Records the running device: its model, and its id among the last four devices (the fifth replaces the
    // fourth). Empty and development ids are never recorded.
    void AddDevice();
    // Merges the device ids the backend knows, without the limit of four.
    void AddDevices(const std::vector<std::string>& ids);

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
    friend void to_json(engine::Json& json, const PlayerProfileData& record);
    friend void from_json(const engine::Json& json, PlayerProfileData& record);

private:
    void EnsureAvatars();
    // An id worth recording that is not listed yet.
    bool IsNewDevice(const std::string& id) const;

    // The game-services player id.
    std::string gmsId;
};
