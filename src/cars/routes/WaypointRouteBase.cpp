/*
 * Turns a list of waypoints into a table of positions and running distances, with a spline per
 * entry, and answers where a distance lies and how far along a position is. The table must be
 * built first: position queries give zero without it, while the nearest-waypoint and progress
 * queries try to build it themselves. A position query brings the distance into range, finds the
 * first table entry at or beyond it, and interpolates over the segment ending there. Those queries
 * also write the last-query fields and the search hint, so they change the route although the line
 * stays the same.
 */
#include "cars/routes/WaypointRouteBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;

namespace {

// Squared metres: a waypoint farther than this from a position is not near it.
constexpr float NearestSearchLimit = 99999.0f;
// The tangent is taken toward the point this far ahead.
constexpr float TangentStep = 0.1f;
// The waypoint reported with a route point is the one this far ahead.
constexpr float IndexLookAhead = 3.0f;
// A search continued from a known entry steps through this many entries before it searches the rest by halves.
constexpr int NearbyEntries = 8;

} // namespace

void WaypointRouteBase::Initialize() {
    if (!inited) {
        Cache(false);
    }
    if (distances.empty()) {
        engine::Log::Error("The route on '{}' has fewer than two waypoints; it answers no positions",
                           GetSceneObject().Name());
        SetPathLength(0.0f);
        return;
    }
    // A closed circuit has one entry more than it has waypoints, so with 4 waypoints a finish
    // index of 4 is accepted and means the full lap.
    int finish = FinishWaypointIndex();
    if (finish < -1 || finish >= EntryCount()) {
        engine::Log::Warning("The route on '{}' names finish waypoint {} of {}; racing to the end of the line",
                             GetSceneObject().Name(), finish, EntryCount());
        finish = -1;
    }
    SetPathLength(distances[finish == -1 ? EntryCount() - 1 : finish]);
}

void WaypointRouteBase::Cache(bool forceCache) {
    CachePositionsAndDistances(forceCache);
    // Set even when too few waypoints left the table unbuilt; Initialize then does not try again,
    // but the queries that test Cached() do.
    inited = true;
}

// With fewer than two waypoints even a forced call returns early and leaves an earlier table as it
// was.
void WaypointRouteBase::CachePositionsAndDistances(bool forceCache) {
    // One waypoint makes no line: a closed table of it would have nothing to wrap around.
    if ((Cached() && !forceCache) || waypoints.size() < 2) {
        return;
    }
    const int n = static_cast<int>(waypoints.size());
    const bool closed = IsClosedCircuit();
    const int entries = closed ? n + 1 : n;
    points.assign(entries, Vector3::Zero());
    distances.assign(entries, 0.0f);
    // A segment whose ends are not both there leaves its entry at zero and adds nothing to the running sum.
    float sum = 0.0f;
    // The extra closed pass writes the repeated waypoint 0. A square with sides of 10 gives
    // distances 0, 10, 20, 30, 40; that pass also adds to the sum, but only after 40 is stored.
    const int segments = closed ? n + 1 : n - 1;
    for (int i = 0; i < segments; ++i) {
        const int a = i % n;
        const int b = (i + 1) % n;
        if (!HasWaypoint(a) || !HasWaypoint(b)) {
            continue;
        }
        points[i] = WaypointPosition(a);
        distances[i] = sum;
        sum += Vector3::Distance(points[i], WaypointPosition(b));
    }
    // The last waypoint of an open route starts no segment, so the loop never reaches it.
    if (!closed) {
        points[n - 1] = WaypointPosition(n - 1);
        distances[n - 1] = sum;
    }
    // Must be set before the splines are built, because SplinePoints wraps its indices by it.
    numPoints = n;
    splines.assign(entries, SplineSegment{});
    // An open route's first two entries and its last are straight.
    for (int entry = closed ? 0 : 2; entry < (closed ? entries : n - 1); ++entry) {
        const std::array<int, 4> at = SplinePoints(entry);
        splines[entry] = {at, SplineTerms::Through(points[at[0]], points[at[1]], points[at[2]], points[at[3]])};
    }
    length = distances.back();
    // Five open waypoints 10 apart with the fourth missing give 0, 10, 0, 0, 20, which falls and
    // rules out the search by halves. Writing the test as a negated comparison makes a NaN count
    // as a fall too.
    distancesAscend = std::adjacent_find(distances.begin(), distances.end(),
                                         [](float a, float b) { return !(a <= b); }) == distances.end();
    cached = true;
}

Vector3 WaypointRouteBase::GetRoutePosition(float dist) {
    // Starting at 0 means a search of the whole table, and the hint kept for route points stays
    // untouched.
    int entry = 0;
    return RoutePosition(dist, entry);
}

Vector3 WaypointRouteBase::RoutePosition(float dist, int& entry) {
    if (!Cached()) {
        return Vector3::Zero();
    }
    const bool closed = IsClosedCircuit();
    // A closed line wraps the distance, an open one stops at its ends; a distance that is not
    // finite counts as 0.
    const float d = closed ? FoldIntoLength(dist) : math::Clamp(std::isfinite(dist) ? dist : 0.0f, 0.0f, length);
    entry = FirstEntryAtOrBeyond(d, entry);
    return closed ? ClosedPosition(entry, d) : OpenPosition(entry, d);
}

RoutePoint WaypointRouteBase::GetRoutePoint(float dist, bool getIndex) {
    int entry = lastPointEntry;
    const Vector3 position = RoutePosition(dist, entry);
    // Searches on from the entry just found, which is usually the right one since the step is so
    // short.
    const Vector3 ahead = RoutePosition(dist + TangentStep, entry);
    lastPointEntry = entry;
    const Vector3 toAhead = ahead - position;
    const float step = toAhead.Magnitude();
    // Beyond the end of an open route both distances clamp to the same point, so the direction is
    // zero there instead of a division by zero.
    const Vector3 direction = step > 0.00001f ? toAhead / step : Vector3::Zero();
    return {getIndex ? GetWaypointIndex(dist + IndexLookAhead) : 0, position, direction};
}

int WaypointRouteBase::GetWaypointIndex(float progressDistance) const {
    if (!Cached() || (!IsClosedCircuit() && progressDistance < 0.0f)) {
        return 0;
    }
    const int entry = FirstEntryAtOrBeyond(FoldIntoLength(progressDistance));
    // The entry found ends the segment, so a closed circuit steps back one. With distances 0, 10,
    // 20, 30, 40, distance 25 finds entry 3 and gives waypoint 2; distance 0 finds entry 0 and
    // gives waypoint 3.
    return IsClosedCircuit() ? (entry + numPoints - 1) % numPoints : entry;
}

int WaypointRouteBase::GetNearestWaypointInd(const Vector3& position) {
    if (!Cached()) {
        Cache(false);
    }
    float best = NearestSearchLimit;
    int nearest = -1;
    for (int k = 0; k < static_cast<int>(waypoints.size()); ++k) {
        if (!HasWaypoint(k)) {
            continue;
        }
        const float squared = (WaypointPosition(k) - position).SqrMagnitude();
        if (squared < best) {
            best = squared;
            nearest = k;
        }
    }
    return nearest;
}

// Measures against the waypoints' present positions but takes distances from the table, so
// waypoints that move after the build need a forced Cache. On an open route with waypoints at 0,
// 10 and 20, position 16 from node 1 gives t 0.6, progress 16 and node 2.
float WaypointRouteBase::GetProgress(const Vector3& position, int& currentNearestNodeID, int prevNearestNodeId) {
    if (!Cached()) {
        Cache(false);
    }
    if (prevNearestNodeId == -1) {
        prevNearestNodeId = GetNearestWaypointInd(position);
    }
    const int n = numPoints;
    const bool closed = IsClosedCircuit();
    // Nothing to continue from (no waypoint near, an index off the line, or no table): the caller searches again.
    if (!Cached() || prevNearestNodeId < 0 || prevNearestNodeId > (closed ? n - 1 : n)) {
        currentNearestNodeID = -1;
        return -1.0f;
    }
    const int p = closed || prevNearestNodeId < n ? prevNearestNodeId : n - 1;
    // At the last waypoint of an open route next equals p, so the dot product below is 0 and the
    // segment behind is used.
    const int next = closed ? (p + 1) % n : math::Min(p + 1, n - 1);
    const Vector3 at = WaypointPosition(p);
    const Vector3 ahead = WaypointPosition(next);
    float t = 0.0f;
    if (Vector3::Dot(position - at, ahead - at) > 0.0f) {
        const float progress = ProgressOnSegment(position, {p, at}, {next, ahead}, t);
        // t is not clamped, so a position past the segment's end also moves the node on, by one.
        currentNearestNodeID = t > 0.5f ? next : prevNearestNodeId;
        return progress;
    }
    currentNearestNodeID = prevNearestNodeId;
    // Before the first waypoint of an open route the car has covered nothing yet.
    if (!closed && p == 0) {
        return 0.0f;
    }
    // Wraps to the last waypoint when a car on a closed circuit is just behind waypoint 0.
    const int before = (p + n - 1) % n;
    return ProgressOnSegment(position, {before, WaypointPosition(before)}, {p, at}, t);
}

float WaypointRouteBase::GetProgressDistanceOnNode(int nodeIndex) const {
    if (!Cached()) {
        return 0.0f;
    }
    const int entry = IsClosedCircuit() ? nodeIndex : nodeIndex - 1;
    return distances[math::Clamp(entry, 0, EntryCount() - 1)];
}

engine::Transform* WaypointRouteBase::GetWaypoint(int index) const {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) {
        return nullptr;
    }
    if (IsClosedCircuit()) {
        // A negative index gives the last waypoint however far below zero it is; it does not wrap
        // by its size.
        index = index < 0 ? count - 1 : index % count;
    } else {
        index = math::Clamp(index, 0, count - 1);
    }
    return waypoints[index].Get();
}

engine::SceneObject* WaypointRouteBase::GetLastWaypoint() const {
    engine::Transform* last = waypoints.empty() ? nullptr : waypoints.back().Get();
    return last ? &last->GetSceneObject() : nullptr;
}

Vector3 WaypointRouteBase::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      float t) {
    return SplineTerms::Through(p0, p1, p2, p3).At(t);
}

WaypointRouteBase::SplineTerms WaypointRouteBase::SplineTerms::Through(const Vector3& p0, const Vector3& p1,
                                                                       const Vector3& p2, const Vector3& p3) {
    // These terms are twice the spline's, and At halves the sum. At t = 1 they add up to 2 * p2,
    // which gives p2.
    return {2.0f * p1, p2 - p0, 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3, -1.0f * p0 + 3.0f * p1 - 3.0f * p2 + p3};
}

Vector3 WaypointRouteBase::SplineTerms::At(float t) const {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (constant + linear * t + quadratic * t2 + cubic * t3);
}

float WaypointRouteBase::FoldIntoLength(float distance) const {
    if (!(length > 0.0f) || !std::isfinite(distance)) {
        return 0.0f;
    }
    // Floor makes negative distances wrap forward: with length 40, -5 becomes 35 and 95 becomes
    // 15. A full 40 becomes 0. The clamp catches rounding just outside the range.
    return math::Clamp(distance - length * std::floor(distance / length), 0.0f, length);
}

// With distances 0, 10, 20, 30, 40 and distance 25, starting from 1 steps through entries 1 and 2
// and returns 3; starting from 4 sees 30 before it and searches only entries 0 to 3. A distance
// beyond the table gives the last entry.
int WaypointRouteBase::FirstEntryAtOrBeyond(float distance, int from) const {
    if (distancesAscend && !std::isnan(distance)) {
        auto first = distances.begin();
        auto last = distances.end();
        if (from > 0 && from < EntryCount()) {
            if (distances[from - 1] < distance) {
                // A point a little further along the line lies within a few entries; a far one is searched by halves.
                first += from;
                for (const auto near = first + std::min(NearbyEntries, EntryCount() - from); first != near; ++first) {
                    if (!(*first < distance)) {
                        return static_cast<int>(first - distances.begin());
                    }
                }
            } else {
                // The entry before `from` already reaches the distance: the first such entry lies before `from`.
                last = first + from;
            }
        }
        const auto entry = std::lower_bound(first, last, distance);
        return entry == distances.end() ? EntryCount() - 1 : static_cast<int>(entry - distances.begin());
    }
    // A table that falls somewhere cannot be halved, so it is scanned from the start. A NaN
    // distance matches nothing and ends at the last entry.
    for (int i = 0; i < EntryCount(); ++i) {
        if (distance <= distances[i]) {
            return i;
        }
    }
    return EntryCount() - 1;
}

Vector3 WaypointRouteBase::ClosedPosition(int entry, float distance) {
    const int n = numPoints;
    // Entry 0 is reached only at distance 0 and pairs with the last waypoint; the ratio is then 1,
    // which lands on waypoint 0.
    const int previous = (entry - 1 + n) % n;
    const float ratio = math::InverseLerp(distances[previous], distances[entry], distance);
    if (!IsSmooth()) {
        return Straight(previous, entry, ratio);
    }
    return Smoothed(entry, ratio);
}

Vector3 WaypointRouteBase::OpenPosition(int entry, float distance) {
    // The first two entries and the last have no neighbour on one side for the spline.
    if (entry < 2 || entry == EntryCount() - 1) {
        const int a = entry == 0 ? 0 : entry - 1;
        const int b = entry == 0 ? 1 : entry;
        return Straight(a, b, math::InverseLerp(distances[a], distances[b], distance));
    }
    const float ratio = math::InverseLerp(distances[entry - 1], distances[entry], distance);
    if (!IsSmooth()) {
        return Straight(entry - 1, entry, ratio);
    }
    return Smoothed(entry, ratio);
}

Vector3 WaypointRouteBase::Straight(int from, int to, float ratio) {
    p0n = p1n = from;
    p2n = p3n = to;
    lerpRatio = ratio;
    return Vector3::Lerp(points[from], points[to], ratio);
}

Vector3 WaypointRouteBase::Smoothed(int entry, float ratio) {
    // The position comes from the terms stored at build time; the control points copied below are
    // only a record.
    const SplineSegment& segment = splines[entry];
    p0n = segment.controls[0];
    p1n = segment.controls[1];
    p2n = segment.controls[2];
    p3n = segment.controls[3];
    lerpRatio = ratio;
    P0 = points[p0n];
    P1 = points[p1n];
    P2 = points[p2n];
    P3 = points[p3n];
    return segment.terms.At(ratio);
}

// The open form is valid only from entry 2 to the last but one. With 4 waypoints, closed entry 4
// gives 2, 3, 0, 1, the same as entry 0.
std::array<int, 4> WaypointRouteBase::SplinePoints(int entry) const {
    if (!IsClosedCircuit()) {
        return {entry - 2, entry - 1, entry, entry + 1};
    }
    const int n = numPoints;
    return {(entry - 2 + n) % n, (entry - 1 + n) % n, entry % n, (entry + 1) % n};
}

bool WaypointRouteBase::HasWaypoint(int index) const {
    return index >= 0 && index < static_cast<int>(waypoints.size()) && waypoints[index];
}

Vector3 WaypointRouteBase::WaypointPosition(int index) const {
    return HasWaypoint(index) ? waypoints[index]->Position() : Vector3::Zero();
}

float WaypointRouteBase::ProgressOnSegment(const Vector3& position, const Waypoint& from, const Waypoint& to,
                                           float& t) const {
    const Vector3 segment = to.position - from.position;
    const float squared = segment.SqrMagnitude();
    t = squared > 0.0f ? Vector3::Dot(position - from.position, segment) / squared : 0.0f;
    // Waypoint 0 has table distance 0, but as the end of the closing segment it stands at the full
    // lap. Halfway from 30 on a lap of 40 gives 35; without the added length, progress would run
    // backwards.
    const float end = distances[to.index] + (to.index == 0 ? length : 0.0f);
    return distances[from.index] + math::Clamp01(t) * (end - distances[from.index]);
}

} // namespace Module::Cars
