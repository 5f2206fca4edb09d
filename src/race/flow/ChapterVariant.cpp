/*
 * Answers a variant's targets, penalty and track facts by passing the question to the track it
 * points at. Without a track, each answer is a fixed fallback, the variant's own name, zero or
 * false. Weather matters in the race score alone: GetBestScore goes through RaceTime, which adds
 * the rain allowance, while GetBestTime returns the track's time as it is.
 */
#include "race/flow/ChapterVariant.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "race/flow/Chapter.h"

namespace Module::Chapters {

int ChapterVariant::GetBestTime(const Cars::CarSpeedGroupSettings& profile, int carLevel) const {
    return main ? main->GetBestTimeScore(profile, carLevel) : FallbackBestTime;
}

int ChapterVariant::GetBestDriftPts(const Cars::Car& car, int carLevel) const {
    return main ? main->GetBestDriftScore(car, carLevel) : FallbackBestDriftPts;
}

int ChapterVariant::GetBestDriftPts(Cars::CarGroup carGroup, int carLevel) const {
    return main ? main->GetBestDriftScore(carGroup, carLevel) : FallbackBestDriftPts;
}

// Reads the track without a null check, so a caller must have checked it first, as both
// GetBestScore overloads do.
int ChapterVariant::RaceTime(const Cars::CarSpeedGroupSettings* profile, int requiredCarLevel) const {
    // A car without a speed profile is timed by the catalogue's default one.
    static const Cars::CarSpeedGroupSettings fallback;
    const int time = main->GetBestTimeScore(profile ? *profile : fallback, requiredCarLevel);
    // A track time of 62000 ms becomes 63000 ms in the rain.
    return atmosphere == Core::Atmosphere::Rainy ? time + RainyTimeAllowance : time;
}

int ChapterVariant::GetBestScore(ScoreType type, const Cars::Car& car, int requiredCarLevel) const {
    // A variant without a track scores 0 here, not the 50000 or 2000 that GetBestTime and
    // GetBestDriftPts fall back to.
    if (!main) {
        return 0;
    }
    return type == ScoreType::Drift ? main->GetBestDriftScore(car, requiredCarLevel)
                                    : RaceTime(car.GetSpeedProfile(), requiredCarLevel);
}

int ChapterVariant::GetBestScore(ScoreType type, Cars::CarGroup carGroup, int requiredCarLevel) const {
    if (!main) {
        return 0;
    }
    return type == ScoreType::Drift ? main->GetBestDriftScore(carGroup, requiredCarLevel)
                                    : RaceTime(Cars::CarDB::GetSpeedProfile(carGroup), requiredCarLevel);
}

int ChapterVariant::GetPenaltyTime(Cars::CarSpeedProfileType type) const {
    return main ? main->GetPenaltyTime(type) : FallbackPenaltyTime;
}

int ChapterVariant::GetLength() const {
    return main ? main->length : 0;
}

std::string ChapterVariant::GetTitle() const {
    return main ? main->title : name;
}

bool ChapterVariant::IsLoop() const {
    return main != nullptr && main->closedCircuit;
}

ChapterGroup ChapterVariant::GetGroup() const {
    return main ? main->group : FallbackGroup;
}

} // namespace Module::Chapters
