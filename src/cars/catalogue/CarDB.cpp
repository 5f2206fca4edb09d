/*
 * Answers catalogue questions about cars by turning a group value into that group's resource and
 * reading its record. ForGroup is the switch from value to type, and Data, UnloadGroup, GetGroup
 * and IsLoaded are built on it. Going through Data loads a group that is not yet in memory, while
 * GetGroup only compares id ranges. Two pieces of static state outlive single calls:
 * lastRivalCarId, which both random pickers consult, and vsCars, which VsCars fills on demand.
 * Read fills a record from its asset's JSON.
 */
#include "cars/catalogue/CarDB.h"

#include "cars/catalogue/CarGroups.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/services/CarModeServices.h"
#include "cars/services/CarRaceServices.h"
#include "cars/services/CarUiServices.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>

namespace Module::Cars {

namespace {

// The groups that GetGroup, Unload and ResetCache walk. A new group needs an entry here as well as
// a case in ForGroup; with only the case, its ids would never be found by GetGroup.
constexpr CarGroup AllGroups[] = {CarGroup::CLASSIC, CarGroup::GRC,   CarGroup::LEGEND,
                                  CarGroup::GROUP_B, CarGroup::BONUS, CarGroup::RX};

// Calls visit with the group's resource type (as std::type_identity); false for a value outside the enumeration.
template <typename Visit> bool ForGroup(CarGroup group, Visit&& visit) {
    // The visitor is compiled for all six types, so whatever it calls must exist on every group
    // class.
    switch (group) {
    case CarGroup::CLASSIC:
        visit(std::type_identity<ClassicCars>());
        return true;
    case CarGroup::GRC:
        visit(std::type_identity<WRCCars>());
        return true;
    case CarGroup::LEGEND:
        visit(std::type_identity<LegendCars>());
        return true;
    case CarGroup::GROUP_B:
        visit(std::type_identity<GroupBCars>());
        return true;
    case CarGroup::BONUS:
        visit(std::type_identity<BonusCars>());
        return true;
    case CarGroup::RX:
        visit(std::type_identity<RallycrossCars>());
        return true;
    }
    return false;
}

// The group's record, loading the group; null for a value outside the enumeration.
CarDB* Data(CarGroup group) {
    CarDB* db = nullptr;
    // Instance() loads the group when needed, so merely asking for the record can be costly. Check
    // IsLoaded first where loading is unwanted.
    ForGroup(group, [&](auto type) { db = &decltype(type)::type::Instance().data; });
    return db;
}

void UnloadGroup(CarGroup group) {
    ForGroup(group, [](auto type) { decltype(type)::type::UnloadStatic(); });
}

// Values outside the enumeration read as CLASSIC.
const CarSpecs& SpecsOrClassic(CarGroup group) {
    const CarDB* db = Data(group);
    return db != nullptr ? db->specs : Data(CarGroup::CLASSIC)->specs;
}

// Returns the address of the list's own shared_ptr, so the caller can copy it and share ownership.
// The address holds only until the list changes. Empty entries are skipped, and the first of two
// equal ids wins.
const std::shared_ptr<Car>* FindShared(const CarDB::CarList& cars, std::int32_t id) {
    auto found = std::find_if(cars.begin(), cars.end(), [id](const auto& car) { return car && car->id == id; });
    return found != cars.end() ? &*found : nullptr;
}

// A uniformly random entry; null for an empty list.
Car* PickRandom(const std::vector<Car*>& candidates) {
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[engine::Random::Shared().Range(0, static_cast<int>(candidates.size()))];
}

// Keeps list order and drops empty entries, so keep always receives a real car. The result holds
// plain pointers that do not own the cars; they must not outlive the shared pointers in the list.
template <typename Keep> std::vector<Car*> CarsWhere(const CarDB::CarList& cars, Keep keep) {
    std::vector<Car*> kept;
    for (const std::shared_ptr<Car>& car : cars) {
        if (car && keep(*car)) {
            kept.push_back(car.get());
        }
    }
    return kept;
}

std::vector<Car*> NonEmpty(const CarDB::CarList& cars) {
    return CarsWhere(cars, [](const Car&) { return true; });
}

// Both parameters are taken by value because the coroutine continues after LoadInBackground has
// returned; references to the caller's variables could dangle by then.
engine::Task<void> LoadGroupAsync(CarGroup group, std::function<void()> onLoaded) {
    bool loaded = false;
    try {
        co_await CarUiServices::Current().ShowLoadingCover("Cover.Loading", 0.0f);
        // Checked once per frame at the update, from the next one on; the first check loads the group by name.
        co_await engine::Yield();
        co_await engine::WaitUntil([group] { return Data(group) != nullptr && CarDB::IsLoaded(group); });
        loaded = true;
    } catch (const std::exception& error) {
        engine::Log::Error("Loading car group {} failed: {}", static_cast<int>(group), error.what());
    } catch (...) {
        engine::Log::Error("Loading car group {} failed", static_cast<int>(group));
    }
    // Released on failure too: a cover or lock left behind would freeze the menus.
    CarUiServices::Current().HideLoadingCover();
    CarUiServices::Current().SetButtonsLocked(false);
    // Runs outside the try block and after the unlock, so the callback finds the buttons free, and
    // an exception it throws is not logged as a failed load.
    if (loaded && onLoaded) {
        onLoaded();
    }
}

} // namespace

Car* CarDB::FindCar(std::int32_t id) const {
    const std::shared_ptr<Car>* car = FindShared(cars, id);
    return car != nullptr ? car->get() : nullptr;
}

int CarDB::GetVsCarsNum() const {
    // Tests for a list without entries, not for one without versus cars: a filled catalogue with
    // no versus car gives 0, not 5.
    if (cars.empty()) {
        return 5;
    }
    return static_cast<int>(CarsWhere(cars, [](const Car& car) { return car.IsVSCar(); }).size());
}

std::optional<std::vector<Car*>> CarDB::GetVsCars() const {
    if (cars.empty()) {
        // No value means the record has no entries at all; a record with cars but no versus car
        // gives an empty vector instead.
        return std::nullopt;
    }
    return CarsWhere(cars, [](const Car& car) { return car.IsVSCar(); });
}

void CarDB::Reset() {
    for (const std::shared_ptr<Car>& car : cars) {
        if (car) {
            car->ResetCache();
        }
    }
}

// The ranges do not overlap, so the order of AllGroups does not affect the answer. There are gaps
// between them: 499999 is CLASSIC and 500001 is GRC, but 500000 belongs to no group.
std::optional<CarGroup> CarDB::GetGroup(std::int32_t id) {
    for (CarGroup group : AllGroups) {
        bool contains = false;
        ForGroup(group, [&](auto type) { contains = decltype(type)::type::Contains(id); });
        if (contains) {
            return group;
        }
    }
    return std::nullopt;
}

Car* CarDB::GetCar(std::int32_t id) {
    const std::optional<CarGroup> group = GetGroup(id);
    return group ? Data(*group)->FindCar(id) : nullptr;
}

CarDB::CarList* CarDB::GetCarsByGroup(CarGroup group) {
    CarDB* db = Data(group);
    return db != nullptr ? &db->cars : nullptr;
}

const CarSpecs& CarDB::GetSpecs(CarGroup group) {
    static const CarSpecs defaults;
    const CarDB* db = Data(group);
    return db != nullptr ? db->specs : defaults;
}

const CarSpeedGroupSettings* CarDB::GetSpeedProfile(CarGroup group) {
    return SpecsOrClassic(group).GetSpeedProfile();
}

float CarDB::GetDriftMultiplier(CarGroup group, int level) {
    // Each level adds 30% of the base: level 2 gives base * 1.6. Level 0 and negative levels give
    // the base itself.
    const float base = SpecsOrClassic(group).driftMultiplier;
    return level > 0 ? base * (1.0f + 0.3f * static_cast<float>(level)) : base;
}

float CarDB::GetPriceMultiplier(CarGroup group, int level) {
    const float levelF = static_cast<float>(level);
    // Two level factors are multiplied together. With a cash multiplier of 100, level 2 gives 100
    // * 1.04 = 104, then 104 * 1.6 = 166.4; level 0 leaves 100.
    float multiplier = static_cast<float>(SpecsOrClassic(group).cashMultiplier) * (1.0f + 0.02f * levelF);
    if (level >= 1) {
        multiplier *= 1.0f + 0.3f * levelF;
    }
    return multiplier;
}

const CarDB::CarList& CarDB::VsCars() {
    // Emptiness doubles as the "not built yet" mark, so a search that found nothing is repeated on
    // the next call.
    if (!vsCars.empty()) {
        return vsCars;
    }
    for (std::int32_t id : CarModeServices::Current().VSGameCarIds()) {
        const std::optional<CarGroup> group = GetGroup(id);
        // Ids without a group or a car are skipped, so positions here, as used by GetVSCarByIndex,
        // count found cars and can differ from positions in the id list.
        if (!group) {
            continue;
        }
        if (const std::shared_ptr<Car>* car = FindShared(Data(*group)->cars, id)) {
            vsCars.push_back(*car);
        }
    }
    return vsCars;
}

Car* CarDB::GetVSCar(std::int32_t id) {
    const std::shared_ptr<Car>* car = FindShared(VsCars(), id);
    return car != nullptr ? car->get() : nullptr;
}

Car* CarDB::GetVSCarByIndex(int index) {
    const CarList& cars = VsCars();
    return index >= 0 && index < static_cast<int>(cars.size()) ? cars[index].get() : nullptr;
}

int CarDB::GetPostersNum() {
    return static_cast<int>(VsCars().size()) * PosterData::PARTS_NUM;
}

// Counts flagged cars group by group, loading each one, and does not use the VsCars list. A group
// without entries adds its default of 5.
int CarDB::GetVSCarsNum() {
    int total = 0;
    for (CarGroup group : {CarGroup::CLASSIC, CarGroup::GRC, CarGroup::LEGEND, CarGroup::RX, CarGroup::GROUP_B}) {
        total += Data(group)->GetVsCarsNum();
    }
    return total;
}

Car* CarDB::GetRandomCar(CarGroup group, bool eliminatePremium) {
    const CarList* cars = GetCarsByGroup(group);
    if (cars == nullptr) {
        return nullptr;
    }
    // lastRivalCarId is shared by all groups and by GetRandomBonusCar. With cars 10001 and 10002
    // and 10001 as the last rival, only 10002 remains to be drawn.
    Car* picked = PickRandom(CarsWhere(*cars, [eliminatePremium](const Car& car) {
        return !(eliminatePremium && car.IsPremium()) && car.id != lastRivalCarId;
    }));
    if (picked == nullptr) {
        // Nobody left but the previous rival (or only premium cars): any car of the group will do.
        return PickRandom(NonEmpty(*cars));
    }
    lastRivalCarId = picked->id;
    return picked;
}

Car* CarDB::GetRandomBonusCar(std::int32_t playerCarId) {
    const CarList& cars = BonusCars::Instance().data.cars;
    const std::vector<Car*> candidates =
        CarsWhere(cars, [playerCarId](const Car& car) { return car.id != playerCarId && car.id != lastRivalCarId; });
    if (candidates.size() == 1) {
        return candidates.front();
    }
    // With bonus cars 600001 and 600002, the player in the first and the second as last rival,
    // nothing is left, so either of the two may be returned.
    if (candidates.empty()) {
        return PickRandom(NonEmpty(cars));
    }
    Car* picked = PickRandom(candidates);
    lastRivalCarId = picked->id;
    return picked;
}

const CarOptimizationData* CarDB::GetOptimizationData(std::int32_t carId, std::string& glassMaterial) {
    // Cleared before the first return so that the caller never keeps a material from an earlier
    // car. It is filled from the group even when the car has no entry of its own and the result is
    // null.
    glassMaterial.clear();
    const std::optional<CarGroup> group = GetGroup(carId);
    if (!group) {
        return nullptr;
    }
    const CarDB& db = *Data(*group);
    if (db.optimization) {
        glassMaterial = db.optimization->glassMaterial;
    }
    return GetOptimizationData(db, carId);
}

const CarOptimizationData* CarDB::GetOptimizationData(const CarDB& db, std::int32_t carId) {
    if (!db.optimization) {
        return nullptr;
    }
    const std::vector<CarOptimizationData>& data = db.optimization->data;
    auto found = std::find_if(data.begin(), data.end(), [carId](const auto& entry) { return entry.carId == carId; });
    return found != data.end() ? &*found : nullptr;
}

bool CarDB::IsLoaded(CarGroup group) {
    bool loaded = false;
    ForGroup(group, [&](auto type) { loaded = decltype(type)::type::IsLoaded(); });
    return loaded;
}

void CarDB::LoadInBackground(CarGroup group, std::function<void()> onLoaded) {
    CarUiServices::Current().SetButtonsLocked(true);
    // The empty visitor only asks whether the value is a known group. An unknown one could never
    // finish loading, so it takes the immediate path and its callback still runs.
    if (IsLoaded(group) || !ForGroup(group, [](auto) {})) {
        CarUiServices::Current().SetButtonsLocked(false);
        if (onLoaded) {
            onLoaded();
        }
        return;
    }
    // From here the coroutine owns the button lock set above and releases it itself.
    LoadGroupAsync(group, std::move(onLoaded)).Forget();
}

void CarDB::Unload() {
    const Car* playerCar = CarRaceServices::Current().PlayerCar();
    for (CarGroup group : AllGroups) {
        // The player's car is consulted on each pass, so its own group has to stay loaded
        // throughout the loop.
        const bool kept = group == CarGroup::BONUS || (playerCar != nullptr && playerCar->group == group);
        if (!kept) {
            UnloadGroup(group);
        }
    }
    if (playerCar == nullptr) {
        CarSettings::UnloadStatic();
    }
}

void CarDB::ResetCache() {
    for (CarGroup group : AllGroups) {
        // Asked first because Data would load a group that is absent.
        if (IsLoaded(group)) {
            Data(group)->Reset();
        }
    }
    // The versus list may hold cars of groups unloaded since.
    for (const std::shared_ptr<Car>& car : vsCars) {
        // Needs no null check, since VsCars adds only entries that FindShared matched to a car.
        car->ResetCache();
    }
}

void CarDB::Read(const engine::Json& json) {
    if (const engine::Json lowQuality = engine::JsonValue(json, "optimization", engine::Json());
        lowQuality.is_object()) {
        optimization = lowQuality.get<CarOptimizationSettings>();
    }
    specs = engine::JsonValue(json, "specs", specs);
    // Cleared before the array check, so a malformed "cars" value leaves an empty list and not the
    // previous cars. The specs and optimization fall back to their current values instead.
    cars.clear();
    const engine::Json entries = engine::JsonValue(json, "cars", engine::Json::array());
    if (!entries.is_array()) {
        return;
    }
    for (const engine::Json& entry : entries) {
        std::shared_ptr<Car> car;
        if (entry.is_object()) {
            car = std::make_shared<Car>();
            car->Read(entry);
        }
        // An entry that is not an object is stored as an empty pointer to keep positions equal to
        // those in the asset: object, null, object gives three entries.
        cars.push_back(std::move(car));
    }
}

Car* BonusCars::GetLockedCar() {
    const std::vector<Car*> locked = CarsWhere(Instance().data.cars, [](const Car& car) { return !car.IsOwned(); });
    return locked.empty() ? nullptr : locked.front();
}

} // namespace Module::Cars
