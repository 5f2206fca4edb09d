/*
 * Fits an overlay to the view of its parent camera and checks its scale, position and the camera's
 * own rotation. The camera is turned and the fit is repeated, so errors from world axes or from
 * building on the previous scale would show.
 */
#include "presentation/cameras/CameraFov.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"
#include "presentation/cameras/RigFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace presentation_test {
namespace {

using engine::Vector3;
using Module::Cameras::CameraFov;

class CameraFovTest : public RigFixture {
protected:
    // An overlay under a turned camera of 60 degrees at an aspect of 2.
    CameraFov& Overlay(float enlarge) {
        engine::SceneObject& view = engine::SceneObject::Create("View");
        engine::Camera& camera = view.AddComponent<engine::Camera>();
        camera.SetFieldOfView(60.0f);
        camera.SetAspect(2.0f);
        view.GetTransform().SetEulerAngles(Vector3(10.0f, 30.0f, 0.0f));
        engine::SceneObject& overlay = engine::SceneObject::Create("Overlay");
        overlay.GetTransform().SetParent(&view.GetTransform(), false);
        CameraFov& fit = overlay.AddComponent<CameraFov>();
        fit.enlarge = enlarge;
        // One frame lets the new component start before the tests call Resize themselves.
        engine::GameFrame::Run();
        return fit;
    }
};

TEST_F(CameraFovTest, TheOverlayFillsTheViewOrOverhangsItByTheEnlargementWithoutAccumulating) {
    // The height of the view 0.06 in front of a 60 degree camera is 2 * 0.06 * tan(30) = 0.0693,
    // and the aspect of 2 makes it 0.1386 wide. An enlargement of 1.2 gives 0.0831 by 0.1663.
    const float height = 2.0f * 0.06f * std::tan(30.0f * engine::math::Deg2Rad);
    for (const float enlarge : {1.0f, 1.2f}) {
        CameraFov& fit = Overlay(enlarge);
        fit.Resize();
        // The second call must give the same size; scaling the previous result would apply 1.2
        // twice and give 1.44.
        fit.Resize();
        const Vector3 scale = fit.GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, 2.0f * height * enlarge, 1e-5f) << enlarge;
        EXPECT_NEAR(scale.y, height * enlarge, 1e-5f) << enlarge;
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
        EXPECT_EQ(fit.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 0.06f));
        // Fitting the overlay must leave the camera's rotation as it was.
        const Vector3 turned = fit.GetTransform().Parent()->EulerAngles();
        EXPECT_NEAR(turned.x, 10.0f, 1e-3f);
        EXPECT_NEAR(turned.y, 30.0f, 1e-3f);
    }
}

} // namespace
} // namespace presentation_test
