#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>

namespace engine {

// The value types a tweener can move.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

// Moves a value, reached through a getter and a setter, from its value at the start to an end value. Ints are
// rounded; quaternions turn the short way (slerp); an incremental loop adds the change once more each loop.
// Made by Tweens::To.
template <TweenValue T> class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener& From(bool relative = false) override;

    const T& StartValue() const { return startValue; }
    const T& EndValue() const { return endValue; }

private:
    friend class Tweens;

    Tweener(Getter getter, Setter setter, T endValue, float duration);

    double LoopDuration() const override { return duration; }
    bool Startup() override;
    void ApplyPose(double from, double to, Move move) override;

    Getter getter;
    Setter setter;
    T startValue{};
    T endValue;
    double duration;
};

extern template class Tweener<float>;
extern template class Tweener<int>;
extern template class Tweener<Vector2>;
extern template class Tweener<Vector3>;
extern template class Tweener<Vector4>;
extern template class Tweener<Color>;
extern template class Tweener<Quaternion>;

} // namespace engine
