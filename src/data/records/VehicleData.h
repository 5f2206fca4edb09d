#pragma once

#include "data/records/BodyPartData.h"
#include "data/records/CarRepairState.h"
#include "data/records/Currency.h"
#include "engine/core/JsonFwd.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace Module::Cars {
class Car;
}

// The saved state of one owned car.
struct VehicleData {
    static constexpr int PartCount = 4;
    // Race credits a car can claim in all.
    static constexpr std::int32_t MaxRaceCredits = 15;
    // A part at or below it, without a timer, puts the car in repair mode.
    static constexpr int RepairRequiredCondition = 35;

    // The catalogue id; 0 marks an empty record.
    std::int32_t id = 0;
    std::int32_t raceCr = 0;
    std::uint8_t upgradedNum = 0;
    std::int16_t vsCareerWins = -1;
    std::int16_t rxCareerWins = -1;
    std::int16_t enduranceCareerWins = -1;
    std::uint8_t lastVsCareerDifficulty = 0;
    std::uint8_t lastCareerRxDifficulty = 0;
    std::uint8_t lastCareerEnduranceDifficulty = 0;
    std::int16_t vsEventsWins = -1;
    std::int16_t rxEventsWins = -1;
    std::int16_t enduranceEventsWins = -1;
    std::uint8_t lastVsEventsDifficulty = 0;
    std::uint8_t lastEventsRxDifficulty = 0;
    std::uint8_t lastEventsEnduranceDifficulty = 0;
    std::uint8_t lastVsModeDifficulty = 0;
    std::int16_t vsModeWins = -1;
    std::int32_t repairCounter = 0;
    std::int64_t lastRepairTime = 0;
    // The older whole-car repair end; only the oldest data migration reads it.
    std::int64_t repairEndTime = 0;
    std::uint8_t wetness = 0;
    std::uint8_t dirt = 0;
    engine::Color dirtColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Indexed by body part; the plain record (as read from a file) has its parts at 0.
    std::vector<BodyPartData> parts = std::vector<BodyPartData>(PartCount);
    // The older overall condition; only the oldest data migration reads it.
    std::uint8_t condition = 0;
    std::uint8_t currentLivery = 0;
    std::vector<std::uint8_t> liveries;
    std::int16_t turboFill = 0;
    std::int32_t played = 0;
    bool isNew = false;
    // The price paid when the car was bought.
    Currency spent;

    VehicleData() = default;
    // A newly owned car: stage 0, its one livery chosen, all parts intact.
    VehicleData(std::int32_t id, std::uint8_t livery);
    static VehicleData Create(std::int32_t id, std::uint8_t livery) { return VehicleData(id, livery); }
    // The record of a car the player does not own.
    static VehicleData Empty() { return VehicleData(); }

    bool IsValid() const { return id > 0; }
    // The catalogue car of the record; null without one.
    Module::Cars::Car* GetDBData() const;
    std::int32_t GetRemainingRaceCredits() const { return MaxRaceCredits - raceCr; }
    // The seven win counters to 0 (counted from now on).
    void ResetWins();

    // Starts a part's repair after the repairs already running (or now); an index out of range is ignored. The
    // part keeps its value until the repair is finished.
    void StartRepair(int part, std::int64_t duration);
    // The latest repair end of all parts; 0 when none has one.
    std::int64_t GetRepairEndTime() const;
    // 0 for an index out of range.
    std::int64_t GetRepairEndTime(int part) const;
    // Finishes the part's repair (an index out of range finishes none); the race counter restarts either way.
    void Repair(int part);
    void Repair();
    void RepairAllParts();
    // Dirt and wetness off; the dirt colour stays.
    void WashCar() {
        wetness = 0;
        dirt = 0;
    }
    // The mean of the parts, counted over four parts, truncated.
    std::uint8_t GetCondition() const;
    // 0 for an index out of range.
    std::uint8_t GetCondition(int part) const;
    // A part without a timer at 35 or below, or a repair still running.
    bool IsInRepairMode() const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("raceCr", self.raceCr);
        visit("upgradedNum", self.upgradedNum);
        visit("vsCareerWins", self.vsCareerWins);
        visit("rxCareerWins", self.rxCareerWins);
        visit("enduranceCareerWins", self.enduranceCareerWins);
        visit("lastVsCareerDifficulty", self.lastVsCareerDifficulty);
        visit("lastCareerRxDifficulty", self.lastCareerRxDifficulty);
        visit("lastCareerEnduranceDifficulty", self.lastCareerEnduranceDifficulty);
        visit("vsEventsWins", self.vsEventsWins);
        visit("rxEventsWins", self.rxEventsWins);
        visit("enduranceEventsWins", self.enduranceEventsWins);
        visit("lastVsEventsDifficulty", self.lastVsEventsDifficulty);
        visit("lastEventsRxDifficulty", self.lastEventsRxDifficulty);
        visit("lastEventsEnduranceDifficulty", self.lastEventsEnduranceDifficulty);
        visit("lastVsModeDifficulty", self.lastVsModeDifficulty);
        visit("vsModeWins", self.vsModeWins);
        visit("repairCounter", self.repairCounter);
        visit("lastRepairTime", self.lastRepairTime);
        visit("repairEndTime", self.repairEndTime);
        visit("wetness", self.wetness);
        visit("dirt", self.dirt);
        visit("dirtColor", self.dirtColor);
        visit("parts", self.parts);
        visit("condition", self.condition);
        visit("currentLivery", self.currentLivery);
        visit("liveries", self.liveries);
        visit("turboFill", self.turboFill);
        visit("played", self.played);
        visit("isNew", self.isNew);
        visit("spent", self.spent);
    }
    friend void to_json(engine::Json& json, const VehicleData& record);
    friend void from_json(const engine::Json& json, VehicleData& record);
};
