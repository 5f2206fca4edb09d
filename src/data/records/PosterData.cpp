/*
 * Keeps two lists of part indices per car, one for collected parts and one for those still to be
 * shown as new. Collect feeds both, and AddPart keeps each list free of duplicates in order of
 * arrival. Queries use Find, so asking about an unknown car adds no entry.
 */
#include "data/records/PosterData.h"
#include "data/records/RecordIo.h"

#include <algorithm>

namespace {

using PartLists = OrderedMap<std::int32_t, std::vector<std::int32_t>>;

// Adds the part to the car's list unless it is there; true when it was added.
bool AddPart(PartLists& lists, std::int32_t carId, std::int32_t part) {
    std::vector<std::int32_t>& parts = lists[carId];
    if (std::find(parts.begin(), parts.end(), part) != parts.end()) {
        return false;
    }
    parts.push_back(part);
    return true;
}

// Counts parts, not cars: two parts for one car and one for another give 3.
int TotalLength(const PartLists& lists) {
    int total = 0;
    for (const auto& [carId, parts] : lists) {
        total += static_cast<int>(parts.size());
    }
    return total;
}

} // namespace

void PosterData::Collect(std::int32_t carId, std::int32_t part) {
    // Only a first collection highlights the part, so collecting it again after it was shown does
    // not bring the mark back.
    if (AddPart(collected, carId, part)) {
        AddHighlightPoster(carId, part);
    }
}

void PosterData::AddHighlightPoster(std::int32_t carId, std::int32_t part) {
    // The result is dropped because a part already marked needs nothing more.
    AddPart(highlightPosters, carId, part);
}

bool PosterData::IsCollected(std::int32_t carId, std::int32_t part) const {
    const std::vector<std::int32_t>* parts = collected.Find(carId);
    return parts != nullptr && std::find(parts->begin(), parts->end(), part) != parts->end();
}

int PosterData::GetCollectedPosterPartsNum(std::int32_t carId) const {
    const std::vector<std::int32_t>* parts = collected.Find(carId);
    return parts != nullptr ? static_cast<int>(parts->size()) : 0;
}

int PosterData::GetTotalCollectedPostersNum() const {
    return TotalLength(collected);
}

void PosterData::GetCarPosterHighlightList(std::int32_t carId, std::vector<std::int32_t>& list) const {
    if (const std::vector<std::int32_t>* parts = highlightPosters.Find(carId)) {
        // Replaces what the caller's list held rather than appending to it.
        list = *parts;
    }
}

int PosterData::GetHighlightedPostersNum() const {
    return TotalLength(highlightPosters);
}

void to_json(engine::Json& json, const PosterData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PosterData& record) {
    RecordIo::Read(json, record);
}
