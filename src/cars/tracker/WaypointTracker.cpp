/*
 * Follows a car along the racing line or the joker line and keeps a target ahead of it to steer
 * by. Initialize finds the routes, creates the target and starts from the spawn waypoint; until
 * then Update does nothing. Each Update measures the speed, moves the progress on the active line,
 * places the target and then works out the progress with laps included. Each line has its own
 * progress distance, and onJoker decides which one moves.
 */
#include "cars/tracker/WaypointTracker.h"

#include "cars/controller/ICar.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "foundation/utils/SearchUtil.h"

namespace Module::Cars {

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The joker line counts as covered this close to its end.
constexpr float JokerDoneShare = 0.999f;
// A completed lap is not added while the sum would run this far ahead of the progress distance.
constexpr float LapAddLimit = 1.1f;
// The respawn point stands this far behind the progress distance.
constexpr float RespawnBehind = 2.0f;

// The route on the tagged object, else the first of its kind in the scene.
template <typename Route> Route* FindRoute() {
    Route* route = OstrelLib::Utils::SearchUtil::FindWithTag<Route>(Route::Tag);
    return route ? route : engine::SceneObject::FindObjectOfType<Route>();
}

// How much of the look-ahead the car takes: little while it is put back or crashing, less while it touches
// something, so that it does not aim far past an obstacle.
float LookAheadFactor(const ICar& car) {
    // Recovery is tested first and so wins over a crash. With a positionOffset of 10 the
    // look-ahead is 0.5 m when recovering, 1.2 m when crashing, 3.2 m when touching something and
    // 10 m otherwise.
    if (car.IsRecovering()) {
        return 0.05f;
    }
    if (car.IsCrashing()) {
        return 0.12f;
    }
    return car.HasCollision() ? 0.32f : 1.0f;
}

} // namespace

// Falls back to the racing line when there is no joker route. Update therefore compares this
// result with baseRoute and does not test onJoker itself.
IWaypointRoute* WaypointTracker::Route() const {
    if (onJoker && jokerRoute) {
        return jokerRoute.Get();
    }
    return baseRoute.Get();
}

void WaypointTracker::Initialize(ICar* owner) {
    car = owner;
    follower = owner ? owner->Self() : nullptr;
    if (!follower) {
        engine::Log::Error("A waypoint tracker was set up without a car transform; it stays idle");
        return;
    }
    if (!baseRoute) {
        baseRoute = FindRoute<WaypointRoute>();
        if (!baseRoute) {
            engine::Log::Warning("No waypoint route in the scene; car '{}' has no racing line to follow",
                                 follower->GetSceneObject().Name());
            return;
        }
    }
    baseRoute->Initialize();
    onJoker = false;
    PathLength = baseRoute->PathLength();
    if (car->HasJokerPath()) {
        jokerRoute = FindRoute<WaypointJokerRoute>();
        if (jokerRoute) {
            jokerRoute->Initialize();
        } else {
            engine::Log::Warning("Car '{}' races with a joker lap but the scene has no joker route",
                                 follower->GetSceneObject().Name());
        }
    }
    if (!Target) {
        engine::SceneObject& target = engine::SceneObject::Create(TARGET_NAME, follower->GetSceneObject().GetScene());
        target.GetTransform().SetParent(follower.Get(), true);
        Target = &target.GetTransform();
    } else {
        // The tracker can be initialized again; the target from the earlier run is then reused,
        // not created a second time.
        Target->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    }
    // Both start at the car's place, so the first Update does not take the way from the origin for
    // speed.
    followerPosition = lastPosition = car->GetPosition();
    currentWpInd = spawnWayIndex;
    baseProgressDistance = baseRoute->GetProgressDistanceOnNode(spawnWayIndex);
    jokerProgressDistance = 0.0f;
    realProgress = 0.0f;
    speed = 0.0f;
    // Reached only with a car and a racing line. On a first set-up the early returns above leave
    // this false, which keeps Update idle.
    inited = true;
}

void WaypointTracker::Update(float deltaTime) {
    if (!inited || !follower || !baseRoute || !car) {
        return;
    }
    followerPosition = car->GetPosition();
    if (deltaTime > 0.0f) {
        const float frameSpeed = Vector3::Distance(lastPosition, followerPosition) / deltaTime;
        // Moves the speed towards this frame's value by a share equal to the frame time: from 0
        // towards 30 m/s in a 0.02 s frame it gains 0.6. The clamp keeps a frame longer than a
        // second from overshooting.
        speed += math::Clamp01(deltaTime) * (frameSpeed - speed);
    }
    if (Route() == baseRoute.Get()) {
        OnUpdate(baseProgressDistance, true);
    } else {
        OnUpdate(jokerProgressDistance, false);
        // On a 500 m joker this is met at 499.5 m. Progress closes only half the gap in a frame,
        // so it may come near the full length without reaching it.
        if (jokerProgressDistance >= JokerDoneShare * jokerRoute->PathLength()) {
            FinishJokerPath();
        }
    }
    UpdateRealProgress();
    // On the joker OnUpdate moves only the joker's distance, so the base distance follows the
    // progress measured against the racing line and is up to date when the car returns. Route() is
    // asked again because FinishJokerPath may just have switched it.
    if (Route() != baseRoute.Get()) {
        baseProgressDistance = realProgress;
    }
    lastPosition = followerPosition;
}

void WaypointTracker::FinishJokerPath() {
    ToNormalPath();
    car->SetAssistPaused(false);
    Core::CarRacer* racer = car->RacerData();
    // Only a racer in the Enter state moves on to Complete; any other state is left as it is.
    if (racer && racer->jokerState == Core::CarRacer::JokerState::Enter) {
        racer->JokerPathStateChanged(Core::CarRacer::JokerState::Complete);
    }
}

void WaypointTracker::UpdateRealProgress() {
    const float inLap = baseRoute->GetProgress(followerPosition, currentWpInd, currentWpInd);
    // No waypoint near the car: keep the last answer; the next frame searches for the nearest again.
    if (inLap < 0.0f) {
        return;
    }
    realProgress = inLap;
    const Core::CarRacer* racer = car->RacerData();
    for (int lap = 0; racer && lap < racer->laps; ++lap) {
        // With 1000 m laps, two laps done, 105 m into the lap and a base distance of 2100, the
        // limit is 2310: 1105 and 2105 both pass, giving 2105. If a lap is already counted while
        // the car is still at 995 m, 1995 is over the limit of 1094.5 and is not added.
        if (realProgress + PathLength > LapAddLimit * baseProgressDistance) {
            break;
        }
        realProgress += PathLength;
    }
}

// progressDistance refers to the base or the joker distance, so the step at the end changes the
// tracker's own field.
void WaypointTracker::OnUpdate(float& progressDistance, bool onBase) {
    IWaypointRoute& route = *Route();
    const float factor = LookAheadFactor(*car);
    // The speed adds to the look-ahead only on the racing line. At progress 100 with offset 10,
    // speed factor 0.2, speed 20 and nothing in the way, the target is at 100 + 10 + 4 = 114 there
    // and at 105 on the joker.
    const float targetDistance = onBase ? progressDistance + factor * positionOffset + positionSpeedFactor * speed
                                        : progressDistance + factor * positionOffset * 0.5f;
    const float rotationDistance = progressDistance + factor * rotationOffset + rotationSpeedFactor * speed;
    // Nearest first: the route continues each search from where the one before ended.
    ProgressPoint = route.GetRoutePoint(progressDistance, false);
    TargetRoute = route.GetRoutePoint(targetDistance, false);
    TargetRotationRoute = route.GetRoutePoint(rotationDistance, false);
    if (Target) {
        Target->SetPosition(TargetRoute.position);
        // A zero direction gives no heading, so the target keeps the rotation it had.
        if (TargetRotationRoute.direction != Vector3::Zero()) {
            Target->SetRotation(Quaternion::LookRotation(TargetRotationRoute.direction, Vector3::Up()));
        }
    }
    progressDelta = ProgressPoint.position - followerPosition;
    // Past the progress point: close half the gap, so the progress trails the car and never runs backwards.
    if (Vector3::Dot(progressDelta, ProgressPoint.direction) < 0.0f) {
        // With the car 4 m ahead of progress 100 on a straight, this gives 102, and 103 on the
        // next frame if the car stands still. The gap is the straight distance, sideways offset
        // included.
        progressDistance += 0.5f * progressDelta.Magnitude();
    }
}

int WaypointTracker::NearestBaseWaypoint() const {
    return baseRoute ? baseRoute->GetNearestWaypointInd(followerPosition) : -1;
}

void WaypointTracker::ToJokerPath() {
    if (onJoker) {
        return;
    }
    if (!jokerRoute) {
        engine::Log::Warning("No joker route to switch to; the car stays on the racing line");
        return;
    }
    // currentWpInd counts the racing line's waypoints even on the joker, because
    // UpdateRealProgress measures against that line. Both switches therefore search it again
    // there.
    currentWpInd = NearestBaseWaypoint();
    jokerProgressDistance = 0.0f;
    onJoker = true;
}

void WaypointTracker::ToNormalPath() {
    if (!onJoker) {
        return;
    }
    currentWpInd = NearestBaseWaypoint();
    jokerProgressDistance = 0.0f;
    onJoker = false;
}

// Gives the pose to put the car back at, each step replacing the one before: first the car's own
// pose, then the nearest joker waypoint on the joker, or a point just behind the progress on the
// racing line. If no route gives an answer, the car's own pose remains.
void WaypointTracker::GetCurrentWaypoint(Vector3& position, Quaternion& rotation) const {
    if (follower) {
        position = follower->Position();
        rotation = follower->Rotation();
    }
    if (onJoker && jokerRoute && follower) {
        const engine::Transform* waypoint =
            jokerRoute->GetWaypoint(jokerRoute->GetNearestWaypointInd(follower->Position()));
        if (waypoint) {
            position = waypoint->Position();
            rotation = waypoint->Rotation();
        }
        return;
    }
    if (!baseRoute) {
        return;
    }
    const RoutePoint point = baseRoute->GetRoutePoint(baseProgressDistance - RespawnBehind, true);
    position = point.position;
    // At the very end of an open route the line has no direction; the car keeps its heading there.
    if (point.direction != Vector3::Zero()) {
        rotation = Quaternion::LookRotation(point.direction, Vector3::Up());
    }
}

// Without a route the index is only stored, and Initialize works out the distance from it. Passing
// the index already set changes nothing, so it does not move the progress back to the spawn.
void WaypointTracker::SetSpawnWayIndex(int value) {
    if (value == spawnWayIndex) {
        return;
    }
    spawnWayIndex = value;
    currentWpInd = value;
    if (baseRoute) {
        baseProgressDistance = baseRoute->GetProgressDistanceOnNode(value);
    }
}

// Stops Update until Initialize runs again. The routes, the target and the spawn index stay, ready
// for that next run.
void WaypointTracker::Reset() {
    inited = false;
    baseProgressDistance = 0.0f;
    jokerProgressDistance = 0.0f;
    lastPosition = Vector3::Zero();
    speed = 0.0f;
}

// The current track's values replace the four look-ahead settings held here; without a current
// track they stay as they are.
void WaypointTracker::DOTrackSettings() {
    const TrackView* track = TrackView::Current();
    if (!track) {
        return;
    }
    positionOffset = track->positionOffset;
    positionSpeedFactor = track->positionSpeedFactor;
    rotationOffset = track->rotationOffset;
    rotationSpeedFactor = track->rotationSpeedFactor;
}

// A missing key keeps the present value. The baseProgressDistance read here holds until Initialize
// sets it from the spawn waypoint.
void WaypointTracker::Deserialize(const engine::Json& data) {
    positionOffset = engine::JsonValue(data, "positionOffset", positionOffset);
    positionSpeedFactor = engine::JsonValue(data, "positionSpeedFactor", positionSpeedFactor);
    rotationOffset = engine::JsonValue(data, "rotationOffset", rotationOffset);
    rotationSpeedFactor = engine::JsonValue(data, "rotationSpeedFactor", rotationSpeedFactor);
    baseProgressDistance = engine::JsonValue(data, "baseProgressDistance", baseProgressDistance);
}

} // namespace Module::Cars
