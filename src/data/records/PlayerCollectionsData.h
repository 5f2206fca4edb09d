#pragma once

#include "data/records/OrderedMap.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// How many of each trophy and car part the player holds, and which are newly collected and not yet seen.
class PlayerCollectionsData {
public:
    using Counts = OrderedMap<std::int32_t, std::int32_t>;
    using Highlights = std::vector<std::int32_t>;

    // Trophy id -> count.
    Counts cups;
    Highlights highlightTrophies;
    // Car-part id -> count.
    Counts collectedCarParts;
    Highlights highlightCarParts;

    // One more, up to `max` (the first one is always stored); a new one joins the highlights when asked.
    void CollectTrophy(std::int32_t id, std::int32_t max, bool highlight);
    // One fewer; the id leaves the map at 0 and leaves the highlights.
    void UnCollectTrophy(std::int32_t id);
    // Sets the count, whatever the maximum, without highlighting.
    void CollectTrophyMultiple(std::int32_t id, std::int32_t count);
    std::int32_t GetCollectedTrophyNum(std::int32_t id) const;
    std::int32_t GetHighlightTrophyCount() const { return static_cast<std::int32_t>(highlightTrophies.size()); }
    void ClearTrophyHighlights() { highlightTrophies.clear(); }

    void CollectCarPart(std::int32_t id, std::int32_t max, bool highlight);
    void UnCollectCarPart(std::int32_t id);
    std::int32_t GetCollectedCarPartCount(std::int32_t id) const;
    std::int32_t GetHighlightCarPartCount() const { return static_cast<std::int32_t>(highlightCarParts.size()); }
    void ClearCarPartHighlights() { highlightCarParts.clear(); }

    void Reset();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("cups", self.cups);
        visit("highlightTrophies", self.highlightTrophies);
        visit("collectedCarParts", self.collectedCarParts);
        visit("highlightCarParts", self.highlightCarParts);
    }
    friend void to_json(engine::Json& json, const PlayerCollectionsData& record);
    friend void from_json(const engine::Json& json, PlayerCollectionsData& record);

private:
    static void Collect(Counts& map, Highlights& highlights, std::int32_t id, std::int32_t max, bool highlight);
    static void UnCollect(Counts& map, Highlights& highlights, std::int32_t id);
    static std::int32_t CountOf(const Counts& map, std::int32_t id);
};
