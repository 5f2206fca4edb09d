#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

// Moves a Vector3 through a list of points, in straight segments. Two styles: a path through waypoints at an even
// speed with the ease over the whole path (Tweens::Path), or swings of equal time around the start value, each eased
// on its own (Tweens::Punch, Tweens::Shake).
class PathTweener : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    // Fires with a point's index in the given list each time playback reaches it.
    PathTweener& OnWaypointChange(std::function<void(int)> callback);

private:
    friend class Tweens;

    enum class Style { Path, Swings };

    PathTweener(Getter getter, Setter setter, std::vector<Vector3> points, float duration, Style style);

    double LoopDuration() const override { return duration; }
    bool Startup() override;
    void ApplyPose(double from, double to, Move move) override;
    // The point list's index of the last point reached at this share of the route (-1 before the first).
    int ReachedAt(float share) const;

    Getter getter;
    Setter setter;
    std::vector<Vector3> points; // as given: waypoints, or offsets from the start value (swings, relative paths)
    double duration;
    Style style;
    std::vector<Vector3> route;  // the start value, then the points where they lie
    std::vector<float> arrivals; // the share of the duration at which each route point is reached, 0 .. 1
    int reached = -1;
    std::function<void(int)> onWaypointChange;
};

} // namespace engine
