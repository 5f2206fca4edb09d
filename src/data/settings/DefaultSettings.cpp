/*
 * Picks fuel intervals and tutorial hints from the loaded settings, and works out experience
 * levels from a fixed curve. CalculateLevel and ComputeXpProgress both build on GetXpRamp, so a
 * change to the curve moves the level boundaries and the progress together.
 */
#include "data/settings/DefaultSettings.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/RecordIo.h"
#include "data/services/ProfileCatalogueServices.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "foundation/utils/ThreadSafeRandom.h"

#include <algorithm>
#include <limits>

std::int32_t DefaultSettings::GetFuelInterval() const {
    return GetFuelInterval(PlayerDB::Inventory().fuelCapacity);
}

std::int32_t DefaultSettings::GetFuelInterval(std::uint8_t fuelCapacity) const {
    // With the default minimum of 6, a tank of 8 gets level 2 and one of 10 gets level 3, while 7,
    // 9 and 12 fall through to level 1.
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

std::int32_t DefaultSettings::GetXpRamp(std::int32_t level) {
    if (level <= 0) {
        return 0;
    }
    // Level 2 starts at 2000 and level 3 at 5388; the growing steps make each level longer than
    // the last.
    const float ramp = static_cast<float>(xpRamp) * engine::math::Pow(static_cast<float>(level - 1), 1.43f);
    return static_cast<std::int32_t>(engine::math::Floor(ramp));
}

std::int32_t DefaultSettings::CalculateLevel(std::int64_t xp) {
    if (xp == std::numeric_limits<std::int64_t>::max()) {
        return MaxLevel;
    }
    std::int32_t level = 1;
    // Climbs while the next level's start is already reached: 1999 stays at level 1, 2000 gives
    // level 2. A negative total also stays at 1.
    while (level < MaxLevel && GetXpRamp(level + 1) <= xp) {
        ++level;
    }
    return level;
}

float DefaultSettings::ComputeXpProgress(std::int32_t level, std::int64_t totalXp) {
    if (totalXp == 0) {
        return 0.0f;
    }
    // Level 0 is measured as level 1, since its own span would be empty.
    const std::int32_t current = level == 0 ? 1 : level;
    const auto start = static_cast<float>(GetXpRamp(current));
    const auto next = static_cast<float>(GetXpRamp(current + 1));
    // A negative level from damaged data has no span to measure against.
    if (next <= start) {
        return 0.0f;
    }
    // At level 1 a total of 500 gives 1 - 1500 / 2000 = 0.25. The result is not clamped, so a
    // total outside the level's span falls outside 0 to 1.
    return 1.0f - (next - static_cast<float>(totalXp)) / (next - start);
}

std::shared_ptr<const ICountry> DefaultSettings::GetDefaultCountry() {
    return ProfileCatalogueServices::Current().GetCountry(DefaultCountryCode);
}

const RequiredAction* DefaultSettings::GetRequiredAction(RequiredAction::Action action) const {
    auto it = std::find_if(requiredActions.begin(), requiredActions.end(),
                           [&](const RequiredAction& hint) { return hint.action == action; });
    // Points into requiredActions, so the pointer must not be kept across a reload of the
    // settings.
    return it != requiredActions.end() ? &*it : nullptr;
}

bool DefaultSettings::Deserialize(const engine::Json& data) {
    try {
        RecordIo::Read(data, *this);
        return true;
    } catch (const engine::JsonReadError& error) {
        engine::Log::Error("The default settings do not read: {}", error.what());
        return false;
    }
}
