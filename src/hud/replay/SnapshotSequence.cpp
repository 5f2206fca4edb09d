/*
 * Converts recordings between snapshot and time lists and JSON, and refuses data that could not be
 * played. Reading is lenient at first: a missing field becomes zero or false, and a value of the
 * wrong kind in a numeric field becomes NaN. Fault then checks the finished lists in one place, so
 * NaN serves as the marker that carries a bad number from the readers to that check. A refused
 * recording ends up empty, with the reason logged.
 */
#include "hud/replay/SnapshotSequence.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// The shortest decimal that reads back as the same float, so a recording's file stays small and readable.
double Shortest(float value) {
    // Widening 0.1f directly to double would give 0.10000000149011612. Printing it as a float
    // gives "0.1", and reading that back as a double gives a value that JSON writes as 0.1.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    // from_chars leaves its target untouched when it fails, so the plainly widened value is the
    // fallback.
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// The float as the shortest decimal that reads back as it.
std::string Text(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

} // namespace

namespace Module::Cars {

namespace {

engine::Json VectorJson(const engine::Vector3& value) {
    return engine::Json::array({Shortest(value.x), Shortest(value.y), Shortest(value.z)});
}

// [x, y, z]; a missing or short vector reads as zero, a value that is no number as NaN, which the recording refuses.
engine::Vector3 ReadVector(const engine::Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key)) {
        return {};
    }
    const engine::Json& array = data[key];
    std::array<float, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool present = array.is_array() && i < array.size();
        // [1, 2] reads as (1, 2, 0), while [1, "a", 3] gets NaN for y. A value that is no list at
        // all, such as 5, reads as zero, and elements past the third are ignored.
        parts[i] = !present ? 0.0f : array[i].is_number() ? array[i].get<float>() : std::nanf("");
    }
    return {parts[0], parts[1], parts[2]};
}

// A present value that is no number reads as NaN, which the recording refuses.
float ReadFloat(const engine::Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key)) {
        return 0.0f;
    }
    const engine::Json& value = data[key];
    return value.is_number() ? value.get<float>() : std::nanf("");
}

} // namespace

// The JSON library finds this pair of functions through Snapshot's own namespace, so they must
// stay in Module::Cars. Keys here and in from_json have to match: a key renamed on one side alone
// would read back as zero or false without an error.
void to_json(engine::Json& data, const Snapshot& snapshot) {
    data = engine::Json{{"position", VectorJson(snapshot.position)},
                        {"rotation", VectorJson(snapshot.rotation)},
                        {"speedFactor", Shortest(snapshot.speedFactor)},
                        {"slideAmount", Shortest(snapshot.slideAmount)},
                        {"angularVelocity", Shortest(snapshot.angularVelocity)},
                        {"skidTotal", Shortest(snapshot.skidTotal)},
                        {"steerAngle", Shortest(snapshot.steerAngle)},
                        {"stopLightsOn", snapshot.stopLightsOn},
                        {"shifting", snapshot.shifting},
                        {"RPM", Shortest(snapshot.RPM)},
                        {"speed", Shortest(snapshot.speed)}};
}

void from_json(const engine::Json& data, Snapshot& snapshot) {
    snapshot.position = ReadVector(data, "position");
    snapshot.rotation = ReadVector(data, "rotation");
    snapshot.speedFactor = ReadFloat(data, "speedFactor");
    snapshot.slideAmount = ReadFloat(data, "slideAmount");
    snapshot.angularVelocity = ReadFloat(data, "angularVelocity");
    snapshot.skidTotal = ReadFloat(data, "skidTotal");
    snapshot.steerAngle = ReadFloat(data, "steerAngle");
    snapshot.stopLightsOn = engine::JsonValue(data, "stopLightsOn", false);
    snapshot.shifting = engine::JsonValue(data, "shifting", false);
    snapshot.RPM = ReadFloat(data, "RPM");
    snapshot.speed = ReadFloat(data, "speed");
}

} // namespace Module::Cars

namespace Module::Replay {

namespace {

// Covers the numeric fields; the two flags are bools and cannot hold a NaN. A new float field in
// Snapshot has to be added here too, or a bad value in it would pass.
bool Finite(const Snapshot& snapshot) {
    return snapshot.position.IsFinite() && snapshot.rotation.IsFinite() && std::isfinite(snapshot.speedFactor) &&
           std::isfinite(snapshot.slideAmount) && std::isfinite(snapshot.angularVelocity) &&
           std::isfinite(snapshot.skidTotal) && std::isfinite(snapshot.steerAngle) && std::isfinite(snapshot.RPM) &&
           std::isfinite(snapshot.speed);
}

} // namespace

// Returns the first problem found, or nothing when the lists can be played. Two empty lists count
// as valid, so callers must still expect a recording without snapshots.
std::optional<std::string> SnapshotSequence::Fault(std::span<const Snapshot> snapshots, std::span<const float> times) {
    // Equal lengths are settled first because the loop below indexes both lists by the same i.
    if (snapshots.size() != times.size()) {
        return "its lists differ in length (" + std::to_string(snapshots.size()) + " snapshots, " +
               std::to_string(times.size()) + " times)";
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i])) {
            return "time " + std::to_string(i) + " is not a finite number";
        }
        // Equal times are refused as well as falling ones, because SnapshotReplayer::Advance
        // divides by the gap between neighbours: 0.12 followed by 0.12 would leave a gap of zero.
        if (i > 0 && !(times[i] > times[i - 1])) {
            return "time " + std::to_string(i) + " (" + Text(times[i]) + ") does not come after the one before (" +
                   Text(times[i - 1]) + ")";
        }
        if (!Finite(snapshots[i])) {
            return "snapshot " + std::to_string(i) + " holds a value that is not a finite number";
        }
    }
    return std::nullopt;
}

engine::Json SnapshotSequence::ToJson(std::span<const Snapshot> snapshots, std::span<const float> times) {
    engine::Json snapshotData = engine::Json::array();
    for (const Snapshot& snapshot : snapshots) {
        snapshotData.push_back(snapshot);
    }
    engine::Json timeData = engine::Json::array();
    for (const float time : times) {
        // Times go through Shortest like the snapshot values, so each reads back as the same
        // float.
        timeData.push_back(Shortest(time));
    }
    return engine::Json{{"snapshots", std::move(snapshotData)}, {"times", std::move(timeData)}};
}

bool SnapshotSequence::Deserialize(const engine::Json& data) {
    // Old contents go first, so that a failed load never leaves an earlier recording in place.
    snapshots.clear();
    times.clear();
    // A missing list defaults to an empty one. If both are missing, the load succeeds with nothing
    // to play; if one is missing and the other has entries, Fault reports the differing lengths.
    const engine::Json snapshotData = engine::JsonValue(data, "snapshots", engine::Json::array());
    const engine::Json timeData = engine::JsonValue(data, "times", engine::Json::array());
    if (!snapshotData.is_array() || !timeData.is_array()) {
        engine::Log::Error("The recording '{}' is refused: its snapshots and times are not lists", Name());
        return false;
    }
    for (const engine::Json& entry : snapshotData) {
        snapshots.push_back(entry.get<Snapshot>());
    }
    for (const engine::Json& entry : timeData) {
        // A bad entry is kept as NaN instead of being skipped, which would shift the later times
        // against their snapshots. Fault can then name its index.
        times.push_back(entry.is_number() ? entry.get<float>() : std::nanf(""));
    }
    if (const std::optional<std::string> fault = Fault(snapshots, times)) {
        engine::Log::Error("The recording '{}' is refused: {}", Name(), *fault);
        // The lists were filled before the check, so they are emptied again to keep refused data
        // from being played.
        snapshots.clear();
        times.clear();
        return false;
    }
    return true;
}

} // namespace Module::Replay
