/*
 * Turns a drag around a measured centre into a steering value for InputManager. OnPress and OnDrag
 * only store the touch position; FrameStep does the work, calling Turn while isHold is set and
 * Return otherwise. The wheel's own angle, not the turn of its picture, is what steers: the
 * picture merely eases after it. The centre is measured in a delayed call after enabling, and all
 * angles are taken from it.
 */
#include "hud/controls/SteeringWheel.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragging.h"
#include "foundation/input/InputManager.h"

namespace Module::UI {

namespace math = engine::math;

float SteeringWheel::SteeringOf(float angle) {
    // An angle of 20 gives 20 / 60 * 100 = 33.3, rounded to 33, so 0.33; the clamp in Turn keeps
    // the result within -1..1.
    return math::Round(angle / maxAngle * 100.0f) * 0.01f;
}

float SteeringWheel::AngleAround(engine::Vector2 point) const {
    return engine::Vector2::Angle(engine::Vector2::Up(), point - wheelCenter);
}

int SteeringWheel::GetAngle() const {
    // Rounds down, not towards zero: -0.5 becomes -1.
    return math::FloorToInt(wheelAngle);
}

void SteeringWheel::Released() {
    InputManager::SetSteeringInput(0.0f);
}

void SteeringWheel::OnEnable() {
    TouchButton::OnEnable();
    isHold = false;
    wheelRect = &GetTransform();
    InputManager::SetSteeringInput(0.0f);
    // The call runs later, when the wheel may be gone, so it holds a reference to check and not a
    // bare this.
    const engine::Ref<SteeringWheel> self = this;
    engine::Tweens::DelayedCall(CentreDelay, [self] {
        if (SteeringWheel* wheel = self.Get()) {
            wheel->MeasureCentre();
        }
    });
}

void SteeringWheel::MeasureCentre() {
    const engine::UICamera* camera = engine::UIDragging::CameraOf(GetSceneObject());
    if (camera != nullptr && wheelRect != nullptr) {
        wheelCenter = camera->WorldToScreen(wheelRect->Position());
    }
}

void SteeringWheel::OnStart() {
    TouchButton::OnStart();
    InputManager::SetSteeringInput(0.0f);
}

void SteeringWheel::OnPress(bool isPressed) {
    if (!isPressed) {
        return;
    }
    isHold = true;
    touchPos = engine::UICamera::LastTouchPosition();
    // Starting from the touch's own angle makes the first difference in Turn zero, so grabbing the
    // rim anywhere does not jerk the wheel.
    wheelTempAngle = AngleAround(touchPos);
}

void SteeringWheel::OnDrag(engine::Vector2 delta) {
    (void)delta;
    touchPos = engine::UICamera::LastTouchPosition();
}

void SteeringWheel::OnDragEnd() {
    isHold = false;
}

void SteeringWheel::FrameStep() {
    if (!active) {
        return;
    }
    PollPress();
    const float deltaTime = engine::Time::DeltaTime();
    if (isHold) {
        Turn(deltaTime);
    } else {
        Return(deltaTime);
    }
}

void SteeringWheel::Turn(float deltaTime) {
    wheelNewAngle = AngleAround(touchPos);
    const float sensitivity = PlayerDB::Settings().wheelSens;
    if ((touchPos - wheelCenter).Magnitude() > centerDeadZoneRadius) {
        const float delta = (wheelNewAngle - wheelTempAngle) * sensitivity * 0.035f;
        // The angle from up has no sign: moving clockwise it grows on the right half and shrinks
        // on the left, hence the flip. With a sensitivity of 10, going from 30 to 50 degrees on
        // the right adds 20 * 10 * 0.035 = 7 degrees.
        wheelAngle += touchPos.x > wheelCenter.x ? delta : -delta;
    }
    wheelAngle = math::Clamp(wheelAngle, -maxAngle, maxAngle);
    // Updated inside the dead zone too, so a finger leaving it does not add the whole way at once.
    wheelTempAngle = wheelNewAngle;
    InputManager::SetSteeringInput(SteeringOf(wheelAngle));
    if (wheelRect != nullptr) {
        const engine::Vector3 euler = wheelRect->LocalEulerAngles();
        // The share of the way is clamped to 1, so a long frame cannot carry the picture past its
        // target.
        const float z = math::LerpAngle(euler.z, -wheelAngle, math::Clamp01(deltaTime * sensitivity * 0.1f));
        wheelRect->SetLocalEulerAngles({euler.x, euler.y, z});
    }
}

void SteeringWheel::Return(float deltaTime) {
    InputManager::SetSteeringInput(0.0f);
    // Steering drops to zero at once; only the picture takes time, covering a fifth of the
    // remaining way in a frame of 1/60 s.
    wheelAngle = 0.0f;
    if (wheelRect != nullptr) {
        const engine::Vector3 euler = wheelRect->LocalEulerAngles();
        wheelRect->SetLocalEulerAngles(
            {euler.x, euler.y, math::LerpAngle(euler.z, 0.0f, math::Clamp01(deltaTime * 12.0f))});
    }
}

} // namespace Module::UI
