/*
 * Manages the player's identity, avatar, country, version history and device list. Ids, level,
 * avatar and country are filled in on first use, which is why several getters are not const. The
 * avatar and country setters ignore null or unchanged values, then update the stored key and the
 * cached object together before notifying PlayerDB, so whoever is notified finds the new state.
 * Device facts and catalogue entries come from the current service objects, so those must be in
 * place before the methods that use them run.
 */
#include "data/records/PlayerProfileData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerLogData.h"
#include "data/records/RecordIo.h"
#include "data/services/DeviceServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/crypto/Guid.h"
#include "engine/device/Application.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/ParseUtil.h"

#include <algorithm>
#include <charconv>

namespace {

ProfileCatalogueServices& Catalogues() {
    return ProfileCatalogueServices::Current();
}

std::int32_t CurrentVersion() {
    return OstrelLib::Utils::ParseUtil::ParseInt(engine::Application::Version());
}

} // namespace

PlayerProfileData::PlayerProfileData()
    : username(DefaultSettings::GenerateDefaultUsername()), deviceModel(DeviceServices::Current().DeviceModel()) {}

bool PlayerProfileData::IsPremium() const {
    return PlayerDB::Inventory().GetPremiumPlanData() != nullptr;
}

void PlayerProfileData::Reset(PlayerLogData& log) {
    lastBackup = 0;
    underAge = 0;
    autoSync = false;
    xp = 0;
    currentAvatarId = 1;
    avatars = {1};
    highlightAvatars.clear();
    rank = 0;
    introSync = 0;
    bTime = 0;
    lastUpload = 0;
    lastSync = 0;
    lastDownload = 0;
    dataDeletedTime = UTCTime::Time();
    dataDeletedDevice = DeviceServices::Current().DeviceModel();
    // Both records take the same clock reading, so the two deletion dates agree.
    log.profileDeletedDate = dataDeletedTime;
}

const std::string& PlayerProfileData::ServiceID() {
    if (serviceId.empty()) {
        const std::string deviceId = DeviceServices::Current().DeviceId();
        // Without a device id a new GUID is generated. Either result is stored, so later calls
        // return the same id.
        serviceId = deviceId.empty() ? engine::Guid::NewGuid() : deviceId;
    }
    return serviceId;
}

const std::string& PlayerProfileData::GetRemoteID() {
    if (ID.empty()) {
        ID = ServiceID();
    }
    return ID;
}

// Returns the decrypted number, or 0 when the player is not remote, decryption fails or the text
// is not entirely a number in range.
std::int64_t PlayerProfileData::GetRemoteId() {
    if (!IsRemotePlayer()) {
        return 0;
    }
    const std::optional<std::string> plain = OstrelLib::Utils::CryptoUtil::Decrypt(ID);
    if (!plain) {
        return 0;
    }
    std::int64_t id = 0;
    const char* end = plain->data() + plain->size();
    const auto [stop, error] = std::from_chars(plain->data(), end, id);
    // Requiring the parse to stop at the end rejects trailing text: "123" gives 123, "123a" gives
    // 0.
    return error == std::errc() && stop == end ? id : 0;
}

bool PlayerProfileData::IsBlocked() const {
    // The block starts at bTime itself; 0 or a negative value means no block.
    return bTime > 0 && UTCTime::Time() >= bTime;
}

std::int32_t PlayerProfileData::Level() {
    // 0 marks a level not worked out yet; once it is non-zero, xp is not consulted again.
    if (levelCache == 0) {
        levelCache = DefaultSettings::CalculateLevel(xp);
    }
    return levelCache;
}

float PlayerProfileData::ComputeXpFill() {
    return xp == 0 ? 0.0f : DefaultSettings::ComputeXpProgress(Level(), xp);
}

// Keeps avatar 1 as the minimum, so an empty set, for example after loading, never means that
// nothing is owned.
void PlayerProfileData::EnsureAvatars() {
    if (avatars.empty()) {
        avatars = {1};
    }
}

bool PlayerProfileData::OwnedAvatar(std::int32_t id) {
    EnsureAvatars();
    return avatars.contains(id);
}

// Unlocking also selects the avatar, but one already owned returns early and leaves the current
// selection alone.
void PlayerProfileData::UnlockAvatar(std::int32_t id) {
    if (OwnedAvatar(id)) {
        return;
    }
    avatars.insert(id);
    currentAvatarId = id;
    avatarCache = Catalogues().GetAvatar(id);
    PlayerDB::OnAvatarChanged(id);
}

std::shared_ptr<const IAvatar> PlayerProfileData::GetAvatar() {
    if (currentAvatarId == 0) {
        currentAvatarId = 1;
    }
    if (!avatarCache) {
        avatarCache = Catalogues().GetAvatar(currentAvatarId);
    }
    return avatarCache;
}

void PlayerProfileData::SetAvatar(std::shared_ptr<const IAvatar> avatar) {
    if (!avatar || avatar->ID() == currentAvatarId) {
        return;
    }
    currentAvatarId = avatar->ID();
    // The id has to be read before this move, which leaves the parameter empty.
    avatarCache = std::move(avatar);
    PlayerDB::OnAvatarChanged(currentAvatarId);
}

void PlayerProfileData::AddHighlightAvatar(std::int32_t id) {
    // Has to run before UnlockAvatar for the same id, since an owned avatar is not highlighted.
    if (!OwnedAvatar(id)) {
        highlightAvatars.insert(id);
    }
}

void PlayerProfileData::SetUsername(const std::string& value) {
    // Submitting the existing name neither sets usernameSetted nor notifies.
    if (value == username) {
        return;
    }
    usernameSetted = true;
    username = value;
    PlayerDB::OnUsernameChanged(value);
}

std::shared_ptr<const ICountry> PlayerProfileData::GetCountry() {
    if (countryCache) {
        return countryCache;
    }
    if (countryCode.empty()) {
        countryCache = DefaultSettings::GetDefaultCountry();
        if (countryCache) {
            // The default's code is stored, but countrySetted stays as it was, so a default is not
            // taken for the player's choice.
            countryCode = countryCache->CountryCode();
        }
        return countryCache;
    }
    countryCache = Catalogues().GetCountry(countryCode);
    // The shared pointer is taken first and keeps its country alive whatever the catalogue lets
    // go.
    Catalogues().UnloadCountries();
    return countryCache;
}

void PlayerProfileData::SetCountry(std::shared_ptr<const ICountry> country) {
    if (!country || country->CountryCode() == countryCode) {
        return;
    }
    countrySetted = true;
    countryCode = country->CountryCode();
    countryCache = std::move(country);
    PlayerDB::OnCountryChanged();
}

std::int32_t PlayerProfileData::GetLatestVersion() {
    if (versionHistory.empty()) {
        AddVersion();
        return CurrentVersion();
    }
    // The last element of the ordered history is the highest version recorded, which can be above
    // the running one: {105, 110} gives 110.
    return *versionHistory.rbegin();
}

void PlayerProfileData::AddVersion() {
    versionHistory.insert(CurrentVersion());
}

bool PlayerProfileData::IsNewDevice(const std::string& id) const {
    return !id.empty() && id != DevDeviceId && std::find(devices.begin(), devices.end(), id) == devices.end();
}

void PlayerProfileData::AddDevice() {
    // The model is refreshed even when the id is already known and the method returns early.
    deviceModel = DeviceServices::Current().DeviceModel();
    const std::string id = DeviceServices::Current().DeviceId();
    if (!IsNewDevice(id)) {
        return;
    }
    if (devices.size() < MaxDevices) {
        devices.push_back(id);
    } else {
        // A full list gives up its last entry, so the earlier devices stay.
        devices.back() = id;
    }
}

void PlayerProfileData::AddDevices(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Each id is checked against the list as it grows, so a duplicate within the input is
        // added once.
        if (IsNewDevice(id)) {
            devices.push_back(id);
        }
    }
}

void to_json(engine::Json& json, const PlayerProfileData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerProfileData& record) {
    RecordIo::Read(json, record);
}
