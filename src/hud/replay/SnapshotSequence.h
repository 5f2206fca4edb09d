#pragma once

#include "cars/wheels/Snapshot.h"
#include "engine/core/JsonFwd.h"
#include "engine/resources/Asset.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Module::Replay {

using Cars::Snapshot;

// A recording of one car: its snapshots and the recorder's clock at each, two lists of one length with times growing
// strictly. Content data: {"snapshots": [<Snapshot>...], "times": [<seconds>...]}.
class SnapshotSequence : public engine::Asset {
public:
    std::vector<Snapshot> snapshots;
    std::vector<float> times;

    // Refuses, with a logged reason, a recording whose lists differ in length, whose times do not grow or that holds
    // a value that is not a finite number; the game then goes on without it.
    bool Deserialize(const engine::Json& data) override;

    // The reason the lists cannot be played, if any.
    static std::optional<std::string> Fault(std::span<const Snapshot> snapshots, std::span<const float> times);
    // The content data of a recording.
    static engine::Json ToJson(std::span<const Snapshot> snapshots, std::span<const float> times);
};

} // namespace Module::Replay

namespace Module::Cars {

// A snapshot in a recording's data: the field names as keys, the two vectors as [x, y, z].
void to_json(engine::Json& data, const Snapshot& snapshot);
void from_json(const engine::Json& data, Snapshot& snapshot);

} // namespace Module::Cars
