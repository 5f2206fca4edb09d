/*
 * Counts trophies and car parts with one shared set of helpers, each public method choosing the
 * map and highlight list to work on. Collect and UnCollect keep the two in step, while
 * CollectTrophyMultiple writes the count directly.
 */
#include "data/records/PlayerCollectionsData.h"
#include "data/records/RecordIo.h"

#include <algorithm>

void PlayerCollectionsData::Collect(Counts& map, Highlights& highlights, std::int32_t id, std::int32_t max,
                                    bool highlight) {
    if (std::int32_t* count = map.Find(id)) {
        // At the maximum nothing changes, highlights included. With a maximum of 3, a count of 2
        // becomes 3 and the next call returns here.
        if (*count >= max) {
            return;
        }
        ++*count;
    } else {
        map[id] = 1;
    }
    // The search keeps an id from being listed twice, since the highlight counts are plain list
    // sizes.
    if (highlight && std::find(highlights.begin(), highlights.end(), id) == highlights.end()) {
        highlights.push_back(id);
    }
}

void PlayerCollectionsData::UnCollect(Counts& map, Highlights& highlights, std::int32_t id) {
    if (std::int32_t* count = map.Find(id)) {
        if (*count > 0) {
            --*count;
        }
        if (*count == 0) {
            map.erase(id);
        }
    }
    // The highlight goes even when copies remain, as when 3 becomes 2, or when the id had no
    // count.
    std::erase(highlights, id);
}

std::int32_t PlayerCollectionsData::CountOf(const Counts& map, std::int32_t id) {
    // Find leaves the map unchanged, so asking about an unknown id adds no zero entry.
    const std::int32_t* count = map.Find(id);
    return count ? *count : 0;
}

void PlayerCollectionsData::CollectTrophy(std::int32_t id, std::int32_t max, bool highlight) {
    Collect(cups, highlightTrophies, id, max, highlight);
}

void PlayerCollectionsData::UnCollectTrophy(std::int32_t id) {
    UnCollect(cups, highlightTrophies, id);
}

void PlayerCollectionsData::CollectTrophyMultiple(std::int32_t id, std::int32_t count) {
    cups[id] = count;
}

std::int32_t PlayerCollectionsData::GetCollectedTrophyNum(std::int32_t id) const {
    return CountOf(cups, id);
}

void PlayerCollectionsData::CollectCarPart(std::int32_t id, std::int32_t max, bool highlight) {
    Collect(collectedCarParts, highlightCarParts, id, max, highlight);
}

void PlayerCollectionsData::UnCollectCarPart(std::int32_t id) {
    UnCollect(collectedCarParts, highlightCarParts, id);
}

std::int32_t PlayerCollectionsData::GetCollectedCarPartCount(std::int32_t id) const {
    return CountOf(collectedCarParts, id);
}

void PlayerCollectionsData::Reset() {
    collectedCarParts.clear();
    highlightCarParts.clear();
    highlightTrophies.clear();
    cups.clear();
}

void to_json(engine::Json& json, const PlayerCollectionsData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerCollectionsData& record) {
    RecordIo::Read(json, record);
}
