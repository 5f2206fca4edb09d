/*
 * Binds a car part to the player's collections record: counts are read and written there by the
 * part's id, with MaxCount handed over when collecting.
 */
#include "modes/collections/CarPart.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerCollectionsData.h"
#include "modes/collections/CarPartSet.h"
#include "ui/localization/Strings.h"

namespace Module::Collections {

void CarPart::Collect() {
    PlayerDB::Collection().CollectCarPart(Id(), MaxCount(), true);
    // Without a loaded set there is no cache to drop.
    if (CarPartSet::IsLoaded()) {
        CarPartSet::Instance().DropUncollectedCache();
    }
}

void CarPart::UnCollect() {
    PlayerDB::Collection().UnCollectCarPart(Id());
}

std::string CarPart::GetTypeName() const {
    return Strings::Localize("CarPart");
}

std::int32_t CarPart::GetSavedCount() const {
    return PlayerDB::Collection().GetCollectedCarPartCount(Id());
}

} // namespace Module::Collections
