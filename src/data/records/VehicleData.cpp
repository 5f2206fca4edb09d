/*
 * Keeps the condition and repair timers of one owned car's parts and answers questions about the
 * whole car from them. StartRepair only sets a part's end time; the part's value is restored by
 * Repair or RepairAllParts, which also clear the timer. Nothing here finishes a repair when its
 * time runs out.
 */
#include "data/records/VehicleData.h"

#include "data/records/RecordIo.h"
#include "data/services/CarCatalogueServices.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>

namespace {

// Checked against the real size, not PartCount, because a loaded file can hold another number of
// parts.
bool InRange(const std::vector<BodyPartData>& parts, int part) {
    return part >= 0 && part < static_cast<int>(parts.size());
}

} // namespace

// The win counters stay at -1 until ResetWins sets them to 0.
VehicleData::VehicleData(std::int32_t id, std::uint8_t livery)
    : id(id), parts(PartCount, BodyPartData{100, 0}), currentLivery(livery), liveries{livery}, isNew(true) {}

Module::Cars::Car* VehicleData::GetDBData() const {
    return CarCatalogueServices::Current().GetCar(id);
}

void VehicleData::ResetWins() {
    vsCareerWins = rxCareerWins = enduranceCareerWins = 0;
    vsEventsWins = rxEventsWins = enduranceEventsWins = 0;
    vsModeWins = 0;
}

void VehicleData::StartRepair(int part, std::int64_t duration) {
    if (!InRange(parts, part)) {
        return;
    }
    // Repairs queue one after another: at 1000, with another part done at 1600, a 300 s repair
    // ends at 1900. The part's own running timer counts too, so starting it again extends it.
    const std::int64_t start = std::max(GetRepairEndTime(), UTCTime::Time());
    parts[part].repairEndTime = start + duration;
}

std::int64_t VehicleData::GetRepairEndTime() const {
    std::int64_t latest = 0;
    for (const BodyPartData& part : parts) {
        latest = std::max(latest, part.repairEndTime);
    }
    return latest;
}

std::int64_t VehicleData::GetRepairEndTime(int part) const {
    return InRange(parts, part) ? parts[part].repairEndTime : 0;
}

void VehicleData::Repair(int part) {
    if (InRange(parts, part)) {
        parts[part] = BodyPartData{100, 0};
    }
    repairCounter = 0;
}

void VehicleData::Repair() {
    repairCounter = 0;
    RepairAllParts();
}

void VehicleData::RepairAllParts() {
    for (BodyPartData& part : parts) {
        part = BodyPartData{100, 0};
    }
}

std::uint8_t VehicleData::GetCondition() const {
    float sum = 0.0f;
    for (const BodyPartData& part : parts) {
        // Parts at 100, 100, 50 and 30 sum to 280 and give 70. The divisor is fixed, so two parts
        // at 100 give only 50.
        sum += static_cast<float>(part.value);
    }
    // A file with more than four parts must not overflow the byte.
    return static_cast<std::uint8_t>(std::min(sum * 0.25f, 255.0f));
}

std::uint8_t VehicleData::GetCondition(int part) const {
    return InRange(parts, part) ? parts[part].value : 0;
}

bool VehicleData::IsInRepairMode() const {
    // A timer in the future on any part is also what makes the latest end lie in the future.
    const std::int64_t now = UTCTime::Time();
    bool repairing = false;
    for (const BodyPartData& part : parts) {
        // A part whose timer has passed but was not cleared does not count, however low its value:
        // at 1000, value 20 with end 900 leaves the car out of repair mode unless another part
        // puts it there.
        if (part.repairEndTime <= 0 && part.value <= RepairRequiredCondition) {
            return true;
        }
        repairing = repairing || part.repairEndTime > now;
    }
    return repairing;
}

void to_json(engine::Json& json, const VehicleData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, VehicleData& record) {
    RecordIo::Read(json, record);
}
