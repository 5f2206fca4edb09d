#pragma once

#include "cars/catalogue/CarSpeedProfileType.h"
#include "cars/race/Atmosphere.h"
#include "data/records/CarGroup.h"
#include "engine/core/JsonFwd.h"
#include "race/flow/ChapterGroup.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Module::Cars {
class Car;
struct CarSpeedGroupSettings;
} // namespace Module::Cars

namespace Module::Chapters {

class ChapterVariant;

// A track's target times for one speed profile: the whole race at car level 0, and each checkpoint's share of it.
struct ScorePerLevel {
    struct ScoreRow {
        float time = 0.0f;
        // The share of the total time that the stretch up to this checkpoint takes.
        float percent = 0.0f;
    };

    float levelTimeDiff = 0.5f;
    // Seconds.
    float totalTime = 0.0f;
    std::vector<ScoreRow> checkpoints;

    int TotalTimeMs() const;

    friend void from_json(const engine::Json& json, ScorePerLevel& scores);
};

// One track as authored with its scenes (content/chapters): its place and length, whether it is a loop, its penalty,
// its target times per speed profile, its drift segment weights and its weather variants. The race types read their
// targets here.
class Chapter {
public:
    int id = -1;
    std::string title;
    ChapterGroup group = ChapterGroup::Sweden;
    bool closedCircuit = false;
    int length = 0;
    // Seconds of the rallycross and endurance penalties before the speed profile's share.
    int penaltyTime = 8;
    // Weights of the drift segments, in driving order.
    std::vector<int> driftSegments;
    ScorePerLevel mediumTimes;
    ScorePerLevel fastTimes;
    ScorePerLevel veryFastTimes;
    // The game type ids the free race offers the track in.
    std::vector<int> playableModes;
    std::string coverSpriteName;
    std::string mapSpriteName;
    // The variants point back at this track.
    std::vector<std::unique_ptr<ChapterVariant>> variants;

    Chapter();
    ~Chapter();
    Chapter(const Chapter&) = delete;
    Chapter& operator=(const Chapter&) = delete;

    // The track authored under this name; none, with the reason logged, when its file is missing or unreadable.
    static std::unique_ptr<Chapter> Load(std::string_view name);
    static std::unique_ptr<Chapter> FromJson(const engine::Json& json);

    // The sum of the drift segment weights; 0 without segments.
    int TotalPts() const;
    // The time table of a speed profile: FAST and MEDIUM their own, every other the very fast one.
    const ScorePerLevel& GetScores(Cars::CarSpeedProfileType profile) const;
    // The race's target time in milliseconds for a speed profile and required car level.
    int GetBestTimeScore(const Cars::CarSpeedGroupSettings& settings, int requiredCarLevel) const;
    // Each checkpoint's target time in seconds, into a new array; returns their sum in whole milliseconds.
    int FillCheckpointTimes(const Cars::CarSpeedGroupSettings& settings, int requiredCarLevel,
                            std::vector<float>& times) const;
    // The target drift points for a car, or for any car of a group, at an upgrade level.
    int GetBestDriftScore(const Cars::Car& car, int carLevel) const;
    int GetBestDriftScore(Cars::CarGroup carGroup, int carLevel) const;
    // The penalty in seconds for a speed profile.
    int GetPenaltyTime(Cars::CarSpeedProfileType profile) const;
    // The first variant in that weather, else the first variant; null without variants.
    const ChapterVariant* GetVariant(Core::Atmosphere atmosphere) const;
    // The variant with the id; null when the track has none.
    const ChapterVariant* GetVariantById(int variantId) const;
};

} // namespace Module::Chapters
