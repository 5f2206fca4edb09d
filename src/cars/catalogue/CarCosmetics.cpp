// The livery and poster rules of a catalogue car.

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PosterData.h"
#include "engine/math/Random.h"
#include "foundation/utils/ArrayUtil.h"

#include <algorithm>

namespace Module::Cars {

namespace {

using OstrelLib::Utils::ArrayUtil;

// A uniformly random livery among those that pass; null when none does.
template <typename Keep> const CarLivery* RandomLivery(const std::vector<CarLivery>& liveries, Keep keep) {
    // Holds pointers into the caller's list, so the result is valid only while that list is
    // unchanged.
    std::vector<const CarLivery*> candidates;
    for (const CarLivery& livery : liveries) {
        if (keep(livery)) {
            candidates.push_back(&livery);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The end of the range is exclusive, so the draw is always a valid index; the empty case has
    // to leave before this.
    return candidates[engine::Random::Shared().Range(0, static_cast<int>(candidates.size()))];
}

} // namespace

const CarLivery* Car::GetLiveryById(int liveryId) const {
    auto found = std::find_if(liveries.begin(), liveries.end(),
                              [liveryId](const CarLivery& livery) { return livery.id == liveryId; });
    return found != liveries.end() ? &*found : nullptr;
}

const CarLivery* Car::GetDefaultLivery() const {
    return liveries.empty() ? nullptr : &liveries.front();
}

// Can be null for an unlocked car too, when its saved livery id is not in the catalogue list.
const CarLivery* Car::GetSelectedLivery() const {
    return IsUnlocked() ? GetLiveryById(Data().currentLivery) : GetDefaultLivery();
}

bool Car::IsSelectedLivery(int liveryId) const {
    return IsUnlocked() && GetLiveryById(liveryId) != nullptr && Data().currentLivery == liveryId;
}

bool Car::IsLiveryOwned(int liveryId) const {
    return IsUnlocked() && ArrayUtil::Contains(Data().liveries, liveryId);
}

bool Car::AllLiveriesPurchased() const {
    if (liveries.empty() || !IsUnlocked()) {
        return false;
    }
    const std::vector<std::uint8_t>& owned = Data().liveries;
    // Compares counts only, which relies on the owned ids being free of duplicates; UnlockLivery
    // keeps them so.
    return !owned.empty() && owned.size() == liveries.size();
}

void Car::UnlockLivery(int liveryId) {
    if (!IsUnlocked() || GetLiveryById(liveryId) == nullptr) {
        return;
    }
    VehicleData& record = Data();
    // The record stores liveries in eight bits, so catalogue livery ids must stay within 0 to 255.
    const auto livery = static_cast<std::uint8_t>(liveryId);
    // A livery already owned is not added twice, but it is still selected and saved below.
    if (!ArrayUtil::Contains(record.liveries, livery)) {
        record.liveries.push_back(livery);
    }
    record.currentLivery = livery;
    PlayerDB::Save(true, "Save@UnlockLivery");
}

const CarLivery* Car::GetRandomLivery() const {
    return RandomLivery(liveries, [](const CarLivery&) { return true; });
}

const CarLivery* Car::GetLiveryExcept(const CarLivery* livery) const {
    // A car with a single livery returns it even when it is the one to avoid, so the caller still
    // gets something to show.
    if (liveries.size() == 1) {
        return &liveries.front();
    }
    // Compares addresses, not ids: the argument must point into this car's own list, as the
    // getters return. A copy or null excludes nothing.
    return RandomLivery(liveries, [livery](const CarLivery& other) { return &other != livery; });
}

void Car::CollectPosterPart(int part) {
    if (part < 0) {
        return;
    }
    // An index past the end counts as the last part, while a negative one was dropped above.
    part = std::min(part, PosterData::PARTS_NUM - 1);
    if (!IsPosterPartCollected(part)) {
        PlayerDB::Cars().posterData.Collect(id, part);
    }
    // Runs even if the part was collected before, so the hand-out list can't offer it again.
    std::erase(uncollectedPosterParts, part);
}

bool Car::IsPosterPartCollected(int part) const {
    return IsUnlocked() && PlayerDB::Cars().posterData.IsCollected(id, part);
}

int Car::GetCollectedPosterPartsNum() const {
    return IsUnlocked() ? PlayerDB::Cars().posterData.GetCollectedPosterPartsNum(id) : 0;
}

const std::vector<int>& Car::GetUnCollectedPosterPartList() {
    // Empty means either not built yet or nothing left. In the second case the rebuild finds no
    // parts and the list stays empty.
    if (uncollectedPosterParts.empty()) {
        InitializePosterParts();
    }
    return uncollectedPosterParts;
}

// Only looks at the front: repeated calls return the same part until CollectPosterPart removes it.
int Car::GetUncollectedPosterPart() {
    const std::vector<int>& parts = GetUnCollectedPosterPartList();
    return parts.empty() ? -1 : parts.front();
}

bool Car::TryGetPosterParts(int count, std::optional<std::vector<int>>& parts) {
    const std::vector<int>& uncollected = GetUnCollectedPosterPartList();
    if (uncollected.empty()) {
        parts.reset();
        return false;
    }
    // Asking for 5 parts with 3 left gives 3. A count of 0 or less gives an empty list and the
    // result false.
    const auto taken = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(uncollected.size())));
    // The parts are copied, so collecting them later does not alter the caller's list.
    parts.emplace(uncollected.begin(), uncollected.begin() + static_cast<std::ptrdiff_t>(taken));
    return !parts->empty();
}

// Relies on IsPosterPartCollected, which is false for a locked car, so such a car lists all its
// parts.
void Car::InitializePosterParts() {
    uncollectedPosterParts.clear();
    for (int part = 0; part < PosterData::PARTS_NUM; ++part) {
        if (!ArrayUtil::Contains(poster.center, part) && !IsPosterPartCollected(part)) {
            uncollectedPosterParts.push_back(part);
        }
    }
    // The shuffle must come before the centre parts are appended, or they would lose their place
    // at the end. With parts 0 to 3 and centre 2, the list might be 3, 0, 1, 2.
    ArrayUtil::Shuffle(uncollectedPosterParts);
    for (int part : poster.center) {
        // The first test keeps a part named twice in the centre list from being added twice.
        if (!ArrayUtil::Contains(uncollectedPosterParts, part) && !IsPosterPartCollected(part)) {
            uncollectedPosterParts.push_back(part);
        }
    }
}

} // namespace Module::Cars
