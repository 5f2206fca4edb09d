#pragma once

#include "cars/catalogue/CarSpeedProfileType.h"
#include "cars/race/Atmosphere.h"
#include "data/records/CarGroup.h"
#include "data/records/ScoreType.h"
#include "race/flow/ChapterGroup.h"

#include <string>

namespace Module::Cars {
class Car;
struct CarSpeedGroupSettings;
} // namespace Module::Cars

namespace Module::Chapters {

class Chapter;

// One weather version of a track: its id, its weather, the scene it is raced in and its track, whose targets it
// answers, or fixed fallbacks without a track.
class ChapterVariant {
public:
    static constexpr int FallbackBestTime = 50000;
    static constexpr int FallbackBestDriftPts = 2000;
    static constexpr int FallbackPenaltyTime = 8;
    static constexpr ChapterGroup FallbackGroup = ChapterGroup::Australia;
    // The race target of a rainy variant is this much slower, milliseconds.
    static constexpr int RainyTimeAllowance = 1000;

    virtual ~ChapterVariant() = default;

    // The id race descriptors, saves and recorded bests name the variant by.
    int id = -1;
    std::string name;
    Core::Atmosphere atmosphere = Core::Atmosphere::Sunny;
    std::string scene;
    const Chapter* main = nullptr;

    // Target time in milliseconds for a speed profile and car level.
    int GetBestTime(const Cars::CarSpeedGroupSettings& profile, int carLevel) const;
    // Target drift points for a car, or any car of a group, and level.
    int GetBestDriftPts(const Cars::Car& car, int carLevel) const;
    int GetBestDriftPts(Cars::CarGroup carGroup, int carLevel) const;
    // The race's target for a score type: drift points for Drift, else the target time for the car's (or group's)
    // speed profile, slower on a rainy variant.
    int GetBestScore(ScoreType type, const Cars::Car& car, int requiredCarLevel) const;
    int GetBestScore(ScoreType type, Cars::CarGroup carGroup, int requiredCarLevel) const;
    // The rallycross and endurance penalty in seconds.
    int GetPenaltyTime(Cars::CarSpeedProfileType type) const;
    int GetLength() const;
    std::string GetTitle() const;
    // The track is a closed circuit.
    bool IsLoop() const;
    ChapterGroup GetGroup() const;

private:
    int RaceTime(const Cars::CarSpeedGroupSettings* profile, int requiredCarLevel) const;
};

} // namespace Module::Chapters
