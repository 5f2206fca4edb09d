#include "data/records/PlayerDataContainer.h"

#include "foundation/time/UTCTime.h"

void PlayerDataContainer::Init() {
    Inventory.Init();
}

PlayerDataContainer PlayerDataContainer::SavedCopy() const {
    PlayerDataContainer copy = *this;
    copy.Profile.avatarCache.reset();
    copy.Profile.countryCache.reset();
    return copy;
}

void PlayerDataContainer::Reset() {
    Profile.Reset(Log);
    Inventory.Reset(Log);
    Cars = PlayerCarsData();
    Games = PlayerGameData();
    Rewards = PlayerRewardsData();
    Misc.Reset();
    Settings.steeringControl = SteeringControl::Buttons;
    Settings.autoThrottle = true;
    Settings.autoHandbrake = true;
    Settings.assists = true;
    Metric = PlayerMetricData();
    Collection = PlayerCollectionsData();
    Profile.lastModified = UTCTime::Time();
}
