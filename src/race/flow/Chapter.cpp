/*
 * Reads a track's data from JSON and works out its target times, drift scores and penalties. Load
 * reads and parses the file and passes it to FromJson, which fills a Chapter and adds variants
 * that point back to it. Time targets take one of three score tables by the car's speed profile
 * and subtract an allowance for the required level; drift targets scale the sum of the segment
 * points. The variants hold a plain pointer to their chapter, so it must stay at its address for
 * as long as they are used.
 */
#include "race/flow/Chapter.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "engine/resources/Content.h"
#include "foundation/utils/TimeUtil.h"
#include "race/flow/ChapterVariant.h"

#include <numeric>

namespace Module::Chapters {

namespace math = engine::math;
using OstrelLib::Utils::TimeUtil;

namespace {

// The single-precision value of 1 / 1.1.
constexpr float DriftTargetShare = 0.90909094f;

// Seconds taken off a target time for the required car level: the profile's step per level, and 0.2 s more per
// level from the second on.
float LevelAdjustment(const Cars::CarSpeedGroupSettings& settings, int level) {
    const float steps = settings.levelTimeDiff * static_cast<float>(level);
    // With a step of 0.5 s, level 1 takes off 0.5 s and level 3 takes off 1.5 + 0.4 = 1.9 s.
    return level < 2 ? steps : steps + 0.2f * static_cast<float>(level - 1);
}

int DriftTarget(int totalPts, float multiplier) {
    // A track worth 1100 points with a multiplier of 1.2 gives a target of 1200.
    return math::RoundToInt(static_cast<float>(totalPts) * DriftTargetShare * multiplier);
}

std::unique_ptr<ChapterVariant> ReadVariant(const engine::Json& json, const Chapter& main) {
    auto variant = std::make_unique<ChapterVariant>();
    variant->id = engine::JsonValue(json, "id", variant->id);
    variant->atmosphere = engine::ReadEnum(json, "atmosphere", Core::AtmosphereNames, variant->atmosphere);
    // Read before the name, which falls back on it.
    variant->scene = engine::JsonValue(json, "scene", variant->scene);
    // A variant is named after its scene.
    variant->name = engine::JsonValue(json, "name", variant->scene);
    // Points at the heap object FromJson is building; returning its unique_ptr does not move that
    // object.
    variant->main = &main;
    return variant;
}

} // namespace

int ScorePerLevel::TotalTimeMs() const {
    return TimeUtil::ConvertToMS(totalTime);
}

void from_json(const engine::Json& json, ScorePerLevel& scores) {
    scores.levelTimeDiff = engine::JsonValue(json, "levelTimeDiff", scores.levelTimeDiff);
    scores.totalTime = engine::JsonValue(json, "totalTime", scores.totalTime);
    // Clearing first makes a second read replace the rows instead of adding to them, and leaves
    // the list empty when the key is absent or not an array.
    scores.checkpoints.clear();
    const auto rows = json.find("checkpoints");
    if (rows == json.end() || !rows->is_array()) {
        return;
    }
    for (const engine::Json& row : *rows) {
        // Rows that are not objects are dropped, so later checkpoints move up an index.
        if (row.is_object()) {
            scores.checkpoints.push_back(
                {engine::JsonValue(row, "time", 0.0f), engine::JsonValue(row, "percent", 0.0f)});
        }
    }
}

Chapter::Chapter() = default;
// Defined here, where ChapterVariant is a complete type, as destroying the variants' unique_ptrs
// requires.
Chapter::~Chapter() = default;

// Returns null, after logging the path, when the file cannot be read or does not hold a JSON
// object. Missing fields inside a valid object are not an error.
std::unique_ptr<Chapter> Chapter::Load(std::string_view name) {
    const auto path = engine::Content::Root() / "chapters" / (std::string(name) + ".json");
    const auto text = engine::Content::ReadText(path);
    if (!text) {
        engine::Log::Error("Chapter: the track data \"{}\" is missing", path.string());
        return nullptr;
    }
    const auto json = engine::ParseJson(*text);
    if (!json || !json->is_object()) {
        engine::Log::Error("Chapter: the track data \"{}\" is not a JSON object", path.string());
        return nullptr;
    }
    return FromJson(*json);
}

std::unique_ptr<Chapter> Chapter::FromJson(const engine::Json& json) {
    auto chapter = std::make_unique<Chapter>();
    chapter->id = engine::JsonValue(json, "id", chapter->id);
    chapter->title = engine::JsonValue(json, "title", chapter->title);
    chapter->group = static_cast<ChapterGroup>(engine::JsonValue(json, "group", static_cast<int>(chapter->group)));
    chapter->closedCircuit = engine::JsonValue(json, "closedCircuit", chapter->closedCircuit);
    chapter->length = engine::JsonValue(json, "length", chapter->length);
    chapter->penaltyTime = engine::JsonValue(json, "penaltyTime", chapter->penaltyTime);
    chapter->driftSegments = engine::JsonValue(json, "driftSegments", chapter->driftSegments);
    chapter->playableModes = engine::JsonValue(json, "playableModes", chapter->playableModes);
    chapter->coverSpriteName = engine::JsonValue(json, "coverSpriteName", chapter->coverSpriteName);
    chapter->mapSpriteName = engine::JsonValue(json, "mapSpriteName", chapter->mapSpriteName);
    for (auto [key, table] :
         {std::pair{"mediumTimes", &chapter->mediumTimes}, std::pair{"fastTimes", &chapter->fastTimes},
          std::pair{"veryFastTimes", &chapter->veryFastTimes}}) {
        // A table that is absent or not an object keeps its default values.
        if (const auto found = json.find(key); found != json.end() && found->is_object()) {
            from_json(*found, *table);
        }
    }
    if (const auto variants = json.find("variants"); variants != json.end() && variants->is_array()) {
        for (const engine::Json& variant : *variants) {
            if (variant.is_object()) {
                chapter->variants.push_back(ReadVariant(variant, *chapter));
            }
        }
    }
    return chapter;
}

int Chapter::TotalPts() const {
    return std::accumulate(driftSegments.begin(), driftSegments.end(), 0);
}

const ScorePerLevel& Chapter::GetScores(Cars::CarSpeedProfileType profile) const {
    switch (profile) {
    case Cars::CarSpeedProfileType::FAST:
        return fastTimes;
    case Cars::CarSpeedProfileType::MEDIUM:
        return mediumTimes;
    // Any profile other than fast and medium lands on the very fast table.
    default:
        return veryFastTimes;
    }
}

int Chapter::GetBestTimeScore(const Cars::CarSpeedGroupSettings& settings, int requiredCarLevel) const {
    // With a table total of 60 s and an allowance of 1.9 s the target is 58.1 s, in milliseconds.
    return GetScores(settings.speedProfileType).TotalTimeMs() -
           TimeUtil::ConvertToMS(LevelAdjustment(settings, requiredCarLevel));
}

// Splits the level-adjusted total over the checkpoints, in seconds, and returns their sum in
// milliseconds. The sum matches the adjusted total only if the percents add up to 1.
int Chapter::FillCheckpointTimes(const Cars::CarSpeedGroupSettings& settings, int requiredCarLevel,
                                 std::vector<float>& times) const {
    const ScorePerLevel& scores = GetScores(settings.speedProfileType);
    const float total = scores.totalTime - LevelAdjustment(settings, requiredCarLevel);
    // Resizes and zeroes the caller's vector, so old contents do not matter; a table without
    // checkpoints gives an empty vector and a sum of 0.
    times.assign(scores.checkpoints.size(), 0.0f);
    float sum = 0.0f;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // The percent is a fraction, not a number out of 100: 0.25 of 58.1 s is 14.525 s.
        times[i] = total * scores.checkpoints[i].percent;
        sum += times[i];
    }
    return TimeUtil::ConvertToMS(sum);
}

int Chapter::GetBestDriftScore(const Cars::Car& car, int carLevel) const {
    return DriftTarget(TotalPts(), car.GetDriftMultiplier(carLevel));
}

int Chapter::GetBestDriftScore(Cars::CarGroup carGroup, int carLevel) const {
    return DriftTarget(TotalPts(), Cars::CarDB::GetDriftMultiplier(carGroup, carLevel));
}

int Chapter::GetPenaltyTime(Cars::CarSpeedProfileType profile) const {
    // Uses the enum's numeric value, so renumbering the speed profiles would change the penalties.
    return penaltyTime - static_cast<int>(profile);
}

const ChapterVariant* Chapter::GetVariant(Core::Atmosphere atmosphere) const {
    for (const auto& variant : variants) {
        if (variant->atmosphere == atmosphere) {
            return variant.get();
        }
    }
    // An atmosphere without a variant falls back on the first one in the data, so null means the
    // track has no variants at all. The pointer belongs to the chapter.
    return variants.empty() ? nullptr : variants.front().get();
}

const ChapterVariant* Chapter::GetVariantById(int variantId) const {
    for (const auto& variant : variants) {
        if (variant->id == variantId) {
            return variant.get();
        }
    }
    // Unlike the lookup by atmosphere, an unknown id has no fallback, so callers must handle null.
    return nullptr;
}

} // namespace Module::Chapters
