/*
 * Moves a value along straight segments between points. Startup lays out the route and the share
 * of the duration at which each point is reached, ApplyPose finds the segment for a time and
 * places the value on it, and ReachedAt tells how far along the points that is. `arrivals` runs
 * parallel to `route`, whose first entry is the start value, so route indices are one above those
 * of the given points.
 */
#include "engine/tween/PathTweener.h"

#include "engine/math/MathFunctions.h"

#include <algorithm>

namespace engine {

PathTweener::PathTweener(Getter getter, Setter setter, std::vector<Vector3> points, float duration, Style style)
    : getter(std::move(getter)), setter(std::move(setter)), points(std::move(points)),
      duration(std::max(0.0f, duration)), style(style) {}

PathTweener& PathTweener::OnWaypointChange(std::function<void(int)> callback) {
    onWaypointChange = std::move(callback);
    return *this;
}

bool PathTweener::Startup() {
    return Guarded([&] {
        Vector3 start = getter();
        route.assign(1, start);
        for (const Vector3& point : points) {
            route.push_back(style == Style::Swings || IsRelative() ? start + point : point);
        }
        std::vector<float> lengths(route.size(), 0.0f);
        float total = 0.0f;
        for (size_t i = 1; i < route.size(); ++i) {
            // Waypoints 1 and 3 units apart get the arrivals 0, 0.25 and 1; swings all weigh the
            // same.
            lengths[i] = style == Style::Path ? Vector3::Distance(route[i - 1], route[i]) : 1.0f;
            total += lengths[i];
        }
        arrivals.assign(route.size(), 0.0f);
        float sum = 0.0f;
        for (size_t i = 1; i < route.size(); ++i) {
            // A path of no length at all is walked point by point in equal times.
            sum += total > 0.0f ? lengths[i] : 1.0f;
            arrivals[i] = sum;
        }
        for (float& arrival : arrivals) {
            arrival /= sum > 0.0f ? sum : 1.0f;
        }
        arrivals.back() = 1.0f;
    });
}

void PathTweener::ApplyPose(double, double to, Move move) {
    double time = VisibleTime(At(to));
    float share = duration > 0.0 ? static_cast<float>(time / duration) : 1.0f;
    if (style == Style::Path) {
        share = math::Clamp01(Eased(time, duration));
    }
    Vector3 value = route.front();
    if (route.size() > 1) {
        // The search leaves out the first and last arrivals, so shares of 0 and 1 still fall in a
        // segment.
        auto next = std::upper_bound(arrivals.begin() + 1, arrivals.end() - 1, share);
        size_t segment = static_cast<size_t>(next - arrivals.begin()) - 1;
        float begin = arrivals[segment];
        float length = arrivals[segment + 1] - begin;
        float t = length > 0.0f ? (share - begin) / length : 1.0f;
        if (style == Style::Swings) {
            // Given in seconds, because Elastic's period is in seconds too.
            double swing = static_cast<double>(length) * duration;
            t = Eased(static_cast<double>(t) * swing, swing);
        }
        value = route[segment] * (1.0f - t) + route[segment + 1] * t;
    }
    if (!Guarded([&] { setter(value); })) {
        Terminate(false);
        return;
    }
    int now = ReachedAt(share);
    if (move != Move::Playback || now <= reached || !onWaypointChange) {
        // Jumps and backward moves fire nothing; after a move back, playback fires the points it
        // passes again.
        reached = now;
        return;
    }
    std::uint32_t thisMove = CurrentMove();
    while (reached < now) {
        int index = ++reached;
        auto callback = onWaypointChange;
        Guarded([&] { callback(index); });
        if (Interrupted(thisMove)) {
            return;
        }
    }
}

int PathTweener::ReachedAt(float share) const {
    auto after = std::upper_bound(arrivals.begin() + 1, arrivals.end(), share);
    // One less for the search's step past the point, one for the start value: with arrivals 0,
    // 0.25, 1 a share of 0.5 gives 2 - 2 = 0.
    return static_cast<int>(after - arrivals.begin()) - 2;
}

} // namespace engine
