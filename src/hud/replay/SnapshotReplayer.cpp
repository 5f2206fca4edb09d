/*
 * Plays a recording by moving a clock forward and blending the two snapshots around it. Begin sets
 * the lists and rewinds; each Advance then adds one step, fetches the next pair once the later
 * time is reached, and applies the blend to the car. When no pair is left, the last snapshot is
 * applied and complete is set, which a derived class can use to end its tick.
 */
#include "hud/replay/SnapshotReplayer.h"

#include "cars/controller/CarController.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Module::Replay {

namespace {

// The step of the engine's first frames, before its fixed step has settled.
constexpr float FirstFramesStep = 0.02f;
// Inclusive bound: frames 0 to 2, matching the recorder's test for frames below 3.
constexpr std::int64_t LastUnsettledFrame = 2;

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// From `from` toward `to` the shorter way round the circle, degrees.
float LerpAngle(float from, float to, float t) {
    // The difference is wrapped into 0 to 360, then anything above 180 turns the other way. From
    // 350 to 10, -340 wraps to 20, so halfway is 360; the result itself is not wrapped back.
    float delta = to - from;
    delta = std::clamp(delta - std::floor(delta / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return from + delta * t;
}

} // namespace

bool SnapshotReplayer::TryFindNextSnapshot() {
    // Only the snapshot count is checked here, so times must be at least as long.
    if (snapshots.empty() || replayInd < 0 || static_cast<std::size_t>(replayInd) >= snapshots.size()) {
        return false;
    }
    // replayInd names the earlier snapshot of the coming pair. On the last snapshot the earlier
    // half is still loaded, but the index stays put, so further calls keep returning false.
    earlierSnapshot = snapshots[replayInd];
    earlierTime = times[replayInd];
    const std::size_t next = static_cast<std::size_t>(replayInd) + 1;
    if (next >= snapshots.size()) {
        return false;
    }
    laterSnapshot = snapshots[next];
    laterTime = times[next];
    ++replayInd;
    return true;
}

void SnapshotReplayer::LerpSnapshots(Snapshot& interpolated, const Snapshot& from, const Snapshot& to, float t) {
    // Holds the first snapshot before its time comes and the later one after its time has passed,
    // rather than extrapolating.
    t = std::clamp(t, 0.0f, 1.0f);
    interpolated.position =
        engine::Vector3{Lerp(from.position.x, to.position.x, t), Lerp(from.position.y, to.position.y, t),
                        Lerp(from.position.z, to.position.z, t)};
    interpolated.rotation =
        engine::Vector3{LerpAngle(from.rotation.x, to.rotation.x, t), LerpAngle(from.rotation.y, to.rotation.y, t),
                        LerpAngle(from.rotation.z, to.rotation.z, t)};
    interpolated.speedFactor = Lerp(from.speedFactor, to.speedFactor, t);
    interpolated.speed = Lerp(from.speed, to.speed, t);
    interpolated.skidTotal = Lerp(from.skidTotal, to.skidTotal, t);
    interpolated.angularVelocity = Lerp(from.angularVelocity, to.angularVelocity, t);
    interpolated.steerAngle = Lerp(from.steerAngle, to.steerAngle, t);
    interpolated.RPM = Lerp(from.RPM, to.RPM, t);
    interpolated.shifting = to.shifting;
    interpolated.stopLightsOn = to.stopLightsOn;
    interpolated.slideAmount = to.slideAmount;
}

void SnapshotReplayer::ApplySnapshot(const Snapshot& snapshot) {
    Cars::CarController* driven = Car();
    if (!driven) {
        return;
    }
    engine::Transform& root = driven->GetTransform();
    root.SetPosition(snapshot.position);
    root.SetLocalEulerAngles(snapshot.rotation);
    if (Cars::Wheels* wheels = driven->wheels.Get()) {
        wheels->ReplayFixedUpdate(snapshot);
    }
    if (driven->visuals) {
        driven->visuals->ReplayUpdate(snapshot);
    }
    if (driven->sound) {
        driven->sound->ReplayFixedUpdate(snapshot);
    }
    lastSnapshot = snapshot;
}

float SnapshotReplayer::DeltaTime() {
    // The physics step's length is already game time, so it carries the time scale.
    return engine::Time::FrameCount() <= LastUnsettledFrame ? FirstFramesStep * engine::Time::TimeScale()
                                                            : engine::Time::FixedDeltaTime();
}

Cars::CarController* SnapshotReplayer::Car() {
    if (!car) {
        car = GetSceneObject().GetComponent<Cars::CarController>();
    }
    return car.Get();
}

// With the controller off and the body kinematic, neither driving nor physics forces compete with
// the poses that ApplySnapshot sets. RaceRecorder::OnEnable reverses both.
void SnapshotReplayer::TakeOverCar() {
    if (Cars::CarController* driven = Car()) {
        driven->SetEnabled(false);
        if (engine::RigidBody* body = driven->Rigid.Get()) {
            body->SetIsKinematic(true);
        }
    }
}

void SnapshotReplayer::Begin(std::span<const Snapshot> played, std::span<const float> playedTimes) {
    // Spans do not keep their data alive: the owner's lists must neither be destroyed nor
    // reallocated during playback.
    snapshots = played;
    times = playedTimes;
    replayInd = 0;
    // A laterTime of zero makes the first Advance fetch the first pair at once.
    myTime = earlierTime = laterTime = 0.0f;
    complete = canReplay = false;
}

void SnapshotReplayer::Advance() {
    myTime += DeltaTime();
    // At most one pair is taken per step, so a step longer than a pair's gap leaves playback
    // behind, to catch up over the following steps. A list with a single snapshot has no pair and
    // completes on the first step.
    if (laterTime <= myTime) {
        canReplay = TryFindNextSnapshot();
        if (!canReplay) {
            // The end of the recording: the car holds its last snapshot (none without a recording).
            complete = true;
            if (!snapshots.empty()) {
                interpolatedSnapshot = snapshots.back();
                ApplySnapshot(interpolatedSnapshot);
            }
        }
    }
    if (canReplay) {
        // Times must rise strictly, or the divisor could be zero. With a first pair at 0.12 and
        // 0.21 and the clock at 0.03, t is -1, which LerpSnapshots clamps to 0, so the car waits
        // at its first snapshot.
        const float t = (myTime - earlierTime) / (laterTime - earlierTime);
        LerpSnapshots(interpolatedSnapshot, earlierSnapshot, laterSnapshot, t);
        ApplySnapshot(interpolatedSnapshot);
    }
}

} // namespace Module::Replay
