#pragma once

#include "engine/core/Object.h"
#include "engine/time/FrameLoop.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
} // namespace engine

// A camera that trails a car from behind and above, easing after it so the car's bumps do not shake the view.
// A stand-in until the race cameras exist.
class ChaseView {
public:
    // Places a main camera behind the target's object and follows it from then on.
    explicit ChaseView(engine::SceneObject& target);
    ChaseView(const ChaseView&) = delete;
    ChaseView& operator=(const ChaseView&) = delete;
    ~ChaseView();

    engine::Camera& Camera() const { return *camera.Get(); }

private:
    void Follow(float deltaTime);

    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Camera> camera;
    engine::FrameLoop::SubscriptionId subscription = 0;
};
