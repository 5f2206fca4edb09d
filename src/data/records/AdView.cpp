/*
 * Checks a placement's view cap and minimum gap against the clock, and passes JSON to RecordIo.
 */
#include "data/records/AdView.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

bool AdView::IsResetted() const {
    const AdCredents credents = Credents();
    if (credents.reset == 0) {
        return true;
    }
    // With num 3 and reset 3600, the third view blocks until 3600 after lastView; a num of 0 sets
    // no cap.
    if (credents.num != 0 && count >= credents.num) {
        return UTCTime::Time() >= lastView + credents.reset;
    }
    return true;
}

bool AdView::IsFrequencyTimeOut() const {
    const std::int64_t freq = Credents().freq;
    return freq == 0 || lastView == 0 || UTCTime::Time() >= lastView + freq;
}

void to_json(engine::Json& json, const AdView& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, AdView& record) {
    RecordIo::Read(json, record);
}
