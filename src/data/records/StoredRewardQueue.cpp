#include "data/records/StoredRewardQueue.h"

#include "data/records/RecordIo.h"

#include <atomic>

void to_json(engine::Json& json, const StoredRewardQueue& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, StoredRewardQueue& record) {
    RecordIo::Read(json, record);
    // Read into a record that was there before, the packs are new all the same.
    record.generation = StoredRewardQueue::NextGeneration();
}

std::uint64_t StoredRewardQueue::NextGeneration() {
    // Records are also read on the save file's worker thread.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
