#pragma once

#include "cars/catalogue/CarSpeedProfileType.h"

#include <string>

namespace Module::Cars {
class Car;
struct CarSpeedGroupSettings;
} // namespace Module::Cars

namespace Module::Core {

class Chapter;

// One weather variant of a track as the race core reads it: its id, the scene it is raced in and its track, whose
// targets it answers, or fixed fallbacks without a track.
class ChapterVariant {
public:
    static constexpr int FallbackBestTime = 50000;
    static constexpr int FallbackBestDriftPts = 2000;
    static constexpr float FallbackPenaltyTime = 8.0f;

    virtual ~ChapterVariant() = default;

    int id = -1;
    std::string scene;
    const Chapter* main = nullptr;

    // Target time in milliseconds for a speed profile and car level.
    int GetBestTime(const Cars::CarSpeedGroupSettings& profile, int carLevel) const;
    // Target drift points for a car and level.
    int GetBestDriftPts(const Cars::Car& car, int carLevel) const;
    // The rallycross joker penalty in seconds.
    float GetPenaltyTime(Cars::CarSpeedProfileType type) const;
    // The track is a closed circuit.
    bool IsLoop() const;
};

} // namespace Module::Core
