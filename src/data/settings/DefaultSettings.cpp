#include "data/settings/DefaultSettings.h"

#include "data/PlayerDB.h"
#include "foundation/utils/ThreadSafeRandom.h"

std::int32_t DefaultSettings::GetFuelInterval() const {
    return GetFuelInterval(PlayerDB::Inventory().fuelCapacity);
}

std::int32_t DefaultSettings::GetFuelInterval(std::uint8_t fuelCapacity) const {
    if (fuelCapacity == minFuelCapacity + 2) {
        return fuelIntervalLv2;
    }
    if (fuelCapacity == minFuelCapacity + 4) {
        return fuelIntervalLv3;
    }
    return fuelIntervalLv1;
}

std::string DefaultSettings::GenerateDefaultUsername() {
    return "Roruz Urera " + std::to_string(OstrelLib::Utils::ThreadSafeRandom::Next(1, 999));
}

bool DefaultSettings::Deserialize(const engine::Json& data) {
    RecordIo::Read(data, *this);
    return true;
}
