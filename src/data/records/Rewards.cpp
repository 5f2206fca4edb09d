/*
 * Converts the reward queue to and from a JSON object with the single key rewardPacks.
 */
#include "data/records/Rewards.h"

#include "data/records/RecordIo.h"

namespace Module::Core {

void to_json(engine::Json& json, const Rewards& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, Rewards& record) {
    RecordIo::Read(json, record);
}

} // namespace Module::Core
