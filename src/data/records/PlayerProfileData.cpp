#include "data/records/PlayerProfileData.h"

#include "data/records/PlayerLogData.h"
#include "data/services/DeviceServices.h"
#include "data/settings/DefaultSettings.h"
#include "foundation/time/UTCTime.h"

PlayerProfileData::PlayerProfileData()
    : username(DefaultSettings::GenerateDefaultUsername()), deviceModel(DeviceServices::Current().DeviceModel()) {}

bool PlayerProfileData::IsPremium() const {
    // Plans are looked up through the store's plan products; without them no plan runs.
    return false;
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
    log.profileDeletedDate = dataDeletedTime;
}
