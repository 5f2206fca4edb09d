/*
 * Moves one value by reading it through a getter when the tween starts and writing each pose
 * through a setter. Startup, or From ahead of it, fixes startValue and endValue as absolute
 * values, and ApplyPose blends between them for the loop and eased fraction that a time falls on.
 * User calls run inside Guarded, whose false result makes From and ApplyPose terminate the tween.
 */
#include "engine/tween/Tweener.h"

#include "engine/math/MathFunctions.h"

#include <algorithm>

namespace engine {

namespace {

// Exact at both ends, so a finished tween lands on its end value to the bit.
template <typename T> T Interpolate(const T& a, const T& b, float t) {
    // t is not clamped here, so a t past 1 overshoots: from 2 to 10, t = 1.25 gives -0.5 + 12.5 =
    // 12.
    return a * (1.0f - t) + b * t;
}
int Interpolate(const int& a, const int& b, float t) {
    return math::RoundToInt(static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t);
}
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

// A relative end value on top of the start value.
template <typename T> T Combine(const T& start, const T& offset) {
    return start + offset;
}
Quaternion Combine(const Quaternion& start, const Quaternion& offset) {
    return start * offset;
}

// value moved on by `loops` times the change from start to end (incremental loops).
template <typename T> T Shifted(const T& value, const T& start, const T& end, std::int64_t loops) {
    return value + (end - start) * static_cast<float>(loops);
}
int Shifted(const int& value, const int& start, const int& end, std::int64_t loops) {
    return value + (end - start) * static_cast<int>(loops);
}
// The turn from start to end is taken as an angle about an axis so that it can be multiplied: 30
// degrees over 3 loops adds 90.
Quaternion Shifted(const Quaternion& value, const Quaternion& start, const Quaternion& end, std::int64_t loops) {
    float degrees = 0.0f;
    Vector3 axis;
    (Quaternion::Inverse(start) * end).ToAngleAxis(degrees, axis);
    return value * Quaternion::AngleAxis(degrees * static_cast<float>(loops), axis);
}

} // namespace

template <TweenValue T>
Tweener<T>::Tweener(Getter getter, Setter setter, T endValue, float duration)
    : getter(std::move(getter)), setter(std::move(setter)), endValue(endValue), duration(std::max(0.0f, duration)) {}

template <TweenValue T> Tweener<T>& Tweener<T>::From(bool relativeFrom) {
    if (!IsActive() || IsStarted()) {
        return *this;
    }
    if (!TargetAlive()) {
        Terminate(false);
        return *this;
    }
    MarkStarted();
    bool read = Guarded([&] {
        T current = getter();
        // Must come before endValue is overwritten, since the given value becomes the start. With
        // 10 current and 4 given, the tween runs from 4 to 10, or from 14 to 10 when relative.
        startValue = relativeFrom || IsRelative() ? Combine(current, endValue) : endValue;
        endValue = current;
        setter(startValue);
    });
    if (!read) {
        Terminate(false);
    }
    return *this;
}

template <TweenValue T> bool Tweener<T>::Startup() {
    return Guarded([&] {
        startValue = getter();
        if (IsRelative()) {
            // The offset becomes an absolute end here, so a second pass over the same endValue
            // would add the start again.
            endValue = Combine(startValue, endValue);
        }
    });
}

// Only `to` decides the pose, so time may jump or run backwards without any error building up.
template <TweenValue T> void Tweener<T>::ApplyPose(double, double to, Move) {
    LoopPoint point = At(to);
    float t = Eased(VisibleTime(point), duration);
    T from = startValue;
    T target = endValue;
    // Both ends shift by whole loops: 0 to 10 at loop 2 runs from 20 to 30.
    if (GetLoopType() == LoopType::Incremental && point.loop > 0) {
        from = Shifted(startValue, startValue, endValue, point.loop);
        target = Shifted(endValue, startValue, endValue, point.loop);
    }
    T value = Interpolate(from, target, t);
    if (!Guarded([&] { setter(value); })) {
        Terminate(false);
    }
}

// These match the extern templates in the header; a new value type needs a line in both places and
// in TweenValue.
template class Tweener<float>;
template class Tweener<int>;
template class Tweener<Vector2>;
template class Tweener<Vector3>;
template class Tweener<Vector4>;
template class Tweener<Color>;
template class Tweener<Quaternion>;

} // namespace engine
