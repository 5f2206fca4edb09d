#include "data/records/SubData.h"

#include "data/records/RecordIo.h"
#include "data/services/StoreServices.h"
#include "foundation/time/UTCTime.h"

bool SubData::WasPremium() const {
    // A grace period, so a renewal that reaches the store a little late does not end the plan.
    constexpr std::int64_t graceSeconds = 120;
    return !id.empty() && expiryTime != 0 && UTCTime::Time() <= expiryTime + graceSeconds;
}

const IPremiumPlan* SubData::GetPlan() const {
    return StoreServices::Current().GetSubscription(id);
}

void to_json(engine::Json& json, const SubData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, SubData& record) {
    RecordIo::Read(json, record);
}
