/*
 * Derives a part's repair state from its timer first, then its condition; JSON goes through
 * RecordIo.
 */
#include "data/records/BodyPartData.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

Module::Cars::CarRepairState BodyPartData::GetRepairState(int minVal) const {
    using Module::Cars::CarRepairState;
    if (repairEndTime > 0) {
        return repairEndTime <= UTCTime::Time() ? CarRepairState::Complete : CarRepairState::Repairing;
    }
    // A minVal of 80 makes 80 Required and 81 None; 100 makes 99 Required and 100 None.
    const bool required = minVal < 100 ? value <= minVal : value < minVal;
    return required ? CarRepairState::Required : CarRepairState::None;
}

void to_json(engine::Json& json, const BodyPartData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, BodyPartData& record) {
    RecordIo::Read(json, record);
}
