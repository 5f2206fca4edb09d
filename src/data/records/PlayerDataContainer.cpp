/*
 * Sets up, resets, copies and converts the player's whole saved state, leaving most of the work to
 * the single records.
 */
#include "data/records/PlayerDataContainer.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

#include <stdexcept>

void PlayerDataContainer::Init() {
    Inventory.Init();
}

PlayerDataContainer PlayerDataContainer::SavedCopy() const {
    PlayerDataContainer copy = *this;
    // Only the copy loses its caches; the live container keeps using its own.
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
    // Set after Profile.Reset, so that the reset profile carries the time of this change whatever
    // that call left there.
    Profile.lastModified = UTCTime::Time();
}

void to_json(engine::Json& json, const PlayerDataContainer& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerDataContainer& record) {
    // Checked before reading, so a damaged value throws while the record is still untouched.
    if (!json.is_object()) {
        throw std::invalid_argument("the stored player data is not an object");
    }
    RecordIo::Read(json, record);
}
