#pragma once

#include "cars/routes/IWaypointRoute.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <array>
#include <vector>

namespace Module::Cars {

// What the main racing line and the joker line share: the waypoint list, the table of positions and cumulative
// distances built from it on first need, and the queries over that table. A subclass only says whether its line is a
// closed circuit and whether it is smoothed. The route never moves anything; it only answers.
class WaypointRouteBase : public engine::Component, public IWaypointRoute {
public:
    // The waypoints in driving order; a destroyed one reads as missing.
    std::vector<engine::Ref<engine::Transform>> waypoints;
    // Waypoint positions and their distance from waypoint 0, read once; a closed circuit repeats waypoint 0 at the
    // end, at the full perimeter.
    std::vector<engine::Vector3> points;
    std::vector<float> distances;
    float length = 0.0f;
    int numPoints = 0;
    bool cached = false;
    // The indices, ratio and control points of the last position query; nothing reads them back.
    int p0n = 0;
    int p1n = 0;
    int p2n = 0;
    int p3n = 0;
    float lerpRatio = 0.0f;
    engine::Vector3 P0;
    engine::Vector3 P1;
    engine::Vector3 P2;
    engine::Vector3 P3;
    bool inited = false;

    float PathLength() const override { return pathLength; }
    void SetPathLength(float value) { pathLength = value; }
    // The tables are valid once built: this build runs the device code path, which trusts them.
    bool Cached() const { return cached; }

    // Builds the tables if that has not been tried yet and sets the racing distance.
    void Initialize();
    void Cache(bool forceCache);
    void CachePositionsAndDistances(bool forceCache);

    engine::Vector3 GetRoutePosition(float dist);
    RoutePoint GetRoutePoint(float dist, bool getIndex) override;
    // The waypoint a distance belongs to: on a closed circuit the one at the start of its segment, on an open route
    // the one at its end.
    int GetWaypointIndex(float progressDistance) const;
    // The nearest waypoint within about 316 m (squared distances below 99999), the lowest index among equals; -1 when
    // none is that close.
    int GetNearestWaypointInd(const engine::Vector3& position);
    // How far along the line a world position is (0 to the table length), continuing from a known waypoint (-1:
    // search for the nearest). The known waypoint moves on by at most one per call, once the middle of a segment is
    // passed. -1, with node -1, when there is no waypoint to continue from.
    float GetProgress(const engine::Vector3& position, int& currentNearestNodeID, int prevNearestNodeId);
    // The table distance of a waypoint; on an open route the entry before it.
    float GetProgressDistanceOnNode(int nodeIndex) const;
    engine::Transform* GetWaypoint(int index) const override;
    engine::SceneObject* GetLastWaypoint() const;

    // The uniform Catmull-Rom spline through p1 (t = 0) and p2 (t = 1).
    static engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                      const engine::Vector3& p3, float t);

    // The spline's polynomial in t, its terms worked out from the four control points once: a segment is asked for
    // positions many times a frame.
    struct SplineTerms {
        engine::Vector3 constant;
        engine::Vector3 linear;
        engine::Vector3 quadratic;
        engine::Vector3 cubic;

        static SplineTerms Through(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                   const engine::Vector3& p3);
        engine::Vector3 At(float t) const;
    };

    bool IsClosed() const { return IsClosedCircuit(); }

protected:
    virtual bool IsClosedCircuit() const = 0;
    virtual bool IsSmooth() const = 0;
    // The waypoint whose distance is the racing distance; -1 for the end of the table.
    virtual int FinishWaypointIndex() const { return -1; }

private:
    int EntryCount() const { return static_cast<int>(distances.size()); }
    float FoldIntoLength(float distance) const;
    // The first entry at or beyond the distance. `from` is where to look first (a recent answer): the search goes on
    // from there when the entry before it is short of the distance, else it stays before it.
    int FirstEntryAtOrBeyond(float distance, int from = 0) const;
    // The position at a distance along the line; `entry` gives where to start the search and takes the entry found.
    engine::Vector3 RoutePosition(float dist, int& entry);
    engine::Vector3 ClosedPosition(int entry, float distance);
    engine::Vector3 OpenPosition(int entry, float distance);
    engine::Vector3 Straight(int from, int to, float ratio);
    // The spline of the segment ending at an entry.
    engine::Vector3 Smoothed(int entry, float ratio);
    // The four control points of the spline of the segment ending at an entry.
    std::array<int, 4> SplinePoints(int entry) const;
    bool HasWaypoint(int index) const;
    engine::Vector3 WaypointPosition(int index) const;
    // A waypoint's index and its position, read once for the progress query.
    struct Waypoint {
        int index;
        engine::Vector3 position;
    };
    float ProgressOnSegment(const engine::Vector3& position, const Waypoint& from, const Waypoint& to, float& t) const;

    float pathLength = 0.0f;
    // The spline of the segment ending at a table entry: its control points' entries and its terms.
    struct SplineSegment {
        std::array<int, 4> controls{};
        SplineTerms terms;
    };

    // One segment per table entry (zeros where the line runs straight), built with the table.
    std::vector<SplineSegment> splines;
    // Whether the distance table never falls (no missing waypoint broke it), so a query can search it by halves.
    bool distancesAscend = false;
    // Where the last route point's search ended: a car asks for points close together, nearest first, and the next
    // car's points lie close to the last car's.
    int lastPointEntry = 0;
};

} // namespace Module::Cars
