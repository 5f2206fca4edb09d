/*
 * Creates a main camera object and moves it after a car once per LateUpdate. Wanted works out the
 * ideal place from the car's transform, and Follow closes part of the gap to it, then aims at the
 * car. The frame loop holds a callback into this object, so the destructor has to unsubscribe it.
 */
#include "ChaseView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr float Behind = 7.0f;
constexpr float Above = 2.6f;
constexpr float LookAbove = 1.0f;
// How quickly the view closes on where it should be, per second.
constexpr float Ease = 6.0f;

engine::Vector3 Wanted(const engine::Transform& car) {
    engine::Vector3 back = car.Forward();
    // Flattening the direction keeps the car's pitch from swinging the view up or down. A car
    // pointing straight up leaves almost no length to normalise, so the world's forward takes
    // over.
    back.y = 0.0f;
    back = back.SqrMagnitude() > 1e-6f ? back.Normalized() : engine::Vector3::Forward();
    return car.Position() - back * Behind + engine::Vector3::Up() * Above;
}

} // namespace

ChaseView::ChaseView(engine::SceneObject& targetObject) : target(&targetObject) {
    engine::SceneObject& object = engine::SceneObject::Create("ChaseCamera");
    object.SetTag(engine::Camera::MainCameraTag);
    camera = &object.AddComponent<engine::Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetNearClipPlane(0.2f);
    camera->SetFarClipPlane(1500.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.62f, 0.7f, 0.78f, 1.0f));
    object.GetTransform().SetPosition(Wanted(targetObject.GetTransform()));
    // A zero step jumps to the wanted place and aims the camera before the first LateUpdate.
    Follow(0.0f);
    subscription =
        engine::FrameLoop::Subscribe(engine::FrameStage::LateUpdate, [this] { Follow(engine::Time::DeltaTime()); });
}

ChaseView::~ChaseView() {
    engine::FrameLoop::Unsubscribe(subscription);
}

void ChaseView::Follow(float deltaTime) {
    if (!target || !camera) {
        return;
    }
    const engine::Transform& car = target->GetTransform();
    engine::Transform& view = camera->GetTransform();
    // The share of the gap closed depends on elapsed time, not on frame count: 0.02 s closes about
    // 11 percent, the same as two steps of 0.01 s.
    const float closing = 1.0f - std::exp(-Ease * deltaTime);
    view.SetPosition(engine::Vector3::Lerp(view.Position(), Wanted(car), deltaTime > 0.0f ? closing : 1.0f));
    view.LookAt(car.Position() + engine::Vector3::Up() * LookAbove);
}
