#pragma once

#include "cars/routes/RoutePoint.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Module::Cars {

class ICar;
class IWaypointRoute;
class WaypointJokerRoute;
class WaypointRoute;

// A car's place and progress on the racing line: progress along the base line, real progress with laps, joker
// progress, and the look-ahead target "WP_Target" the assists steer toward. Part of the car asset; its car ticks it.
// Data: "positionOffset", "positionSpeedFactor", "rotationOffset", "rotationSpeedFactor", "baseProgressDistance".
class WaypointTracker {
public:
    static constexpr const char* TARGET_NAME = "WP_Target";

    virtual ~WaypointTracker() = default;

    // Look-ahead of the target point along the line, metres, plus so much per m/s of speed.
    float positionOffset = 10.0f;
    float positionSpeedFactor = 0.0f;
    // Look-ahead of the point whose direction orients the target.
    float rotationOffset = 10.0f;
    float rotationSpeedFactor = 0.0f;
    engine::Ref<WaypointRoute> baseRoute;
    engine::Ref<WaypointJokerRoute> jokerRoute;
    engine::Ref<engine::Transform> Target;
    // The line point at the progress distance, and where it lies from the car.
    RoutePoint ProgressPoint;
    engine::Vector3 progressDelta;
    // The length of one lap of the base line.
    float PathLength = 0.0f;
    bool inited = false;
    // Smoothed ground speed, m/s.
    float speed = 0.0f;
    engine::Vector3 lastPosition;
    engine::Vector3 followerPosition;
    engine::Ref<engine::Transform> follower;
    ICar* car = nullptr;
    RoutePoint TargetRoute;
    RoutePoint TargetRotationRoute;
    // The base line's waypoint last passed; -1 makes the next progress query search the nearest.
    int currentWpInd = -1;
    float baseProgressDistance = 0.0f;
    float jokerProgressDistance = 0.0f;
    // Where the car is within its lap, plus the laps it has completed.
    float realProgress = 0.0f;

    // Set-up for a race: finds the lines, places the target and starts at the spawn waypoint. Without a base line
    // in the scene the tracker stays uninitialised.
    virtual void Initialize(ICar* owner);
    // Once per frame from the car.
    virtual void Update(float deltaTime);
    // From the car's clearing step.
    virtual void Reset();
    // The look-ahead values of the scene's track settings, when there are any.
    virtual void DOTrackSettings();
    // The respawn pose on the line: the nearest joker waypoint on the joker line, else the base line 2 m behind the
    // progress distance, facing along it. The car's own pose while there is no line.
    virtual void GetCurrentWaypoint(engine::Vector3& position, engine::Quaternion& rotation) const;

    // The path switches of the race core's joker triggers; the joker line only when the scene has one.
    void ToJokerPath();
    void ToNormalPath();
    bool OnJokerPath() const { return onJoker; }
    // The line now followed: the base line, or the joker line between the two switches; null before set-up.
    IWaypointRoute* Route() const;

    int SpawnWayIndex() const { return spawnWayIndex; }
    void SetSpawnWayIndex(int value);
    float Progress() const { return baseProgressDistance; }
    void SetProgressDistance(float dist) { baseProgressDistance = dist; }

    virtual void Deserialize(const engine::Json& data);

private:
    // Moves the target and the progress point along the followed line for one frame.
    void OnUpdate(float& progressDistance, bool onBase);
    void UpdateRealProgress();
    void FinishJokerPath();
    // The base line's waypoint nearest the car, for the progress query to continue from.
    int NearestBaseWaypoint() const;

    int spawnWayIndex = 1;
    bool onJoker = false;
};

} // namespace Module::Cars
