/*
 * Checks how UIRootAspect sorts the main camera's aspect into a class and from it sets the root's
 * manual height and the camera fields of view. Adding the component does the work at once: it
 * becomes the static Instance, stores the class and marks itself ready. Until then GetAspectRatio
 * computes a fresh answer on each call; afterwards it returns the stored one until ResetAspect.
 * Because this state is static, the fixture resets it before every test.
 */
#include "ui/widgets/UIRootAspect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using AspectRatio = UIRootAspect::AspectRatio;

class UIRootAspectTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::StaticState::ResetAll();
    }
    // Only the quotient of width and height reaches the camera, so screens of different sizes but
    // equal shape fall into the same class. The tag marks the camera as the main one.
    engine::Camera& MainCamera(float width, float height) {
        auto& object = engine::SceneObject::Create("Main Camera");
        object.SetTag(engine::Camera::MainCameraTag);
        engine::Camera& camera = object.AddComponent<engine::Camera>();
        camera.SetAspect(width / height);
        return camera;
    }
    engine::UIRoot& Root() {
        auto& object = engine::SceneObject::Create("UI Root");
        return object.AddComponent<engine::UIRoot>();
    }
};

TEST_F(UIRootAspectTest, ScreensSortIntoClassesWithTheirHeightAndFieldsOfView) {
    struct Case {
        float width, height;
        AspectRatio expected;
        int rootHeight;
        float menuFov, maxFov;
    };
    // Classes take in nearby shapes as well as exact ones: 2400x1080 is about 2.22 and counts as
    // 18:9, 3440x1440 is about 2.39 and counts as 21:9, and 1280x1024 is 1.25 and counts as 4:3.
    const Case cases[] = {
        {2400, 1080, AspectRatio::R_18_9, 1080, 28, 34},
        {1920, 1080, AspectRatio::R_16_9, 1180, 30, 36},
        {2560, 1600, AspectRatio::R_16_10, 1560, 32, 38},
        {1280, 768, AspectRatio::R_5_3, 1530, 34, 34},
        {2048, 1536, AspectRatio::R_4_3, 1850, 36, 36},
        {2520, 1050, AspectRatio::R_21_9, 1080, 28, 34},
        {2440, 1000, AspectRatio::R_22_9, 1080, 28, 34},
        {1500, 1000, AspectRatio::R_3_2, 1280, 38, 38},
        // Common desktop screens.
        {1280, 720, AspectRatio::R_16_9, 1180, 30, 36},
        {2560, 1440, AspectRatio::R_16_9, 1180, 30, 36},
        {3440, 1440, AspectRatio::R_21_9, 1080, 28, 34},
        {1280, 1024, AspectRatio::R_4_3, 1850, 36, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The engine is restarted for every case, since a component left from the case before
        // would still be the Instance and the new one would stay passive.
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        MainCamera(c.width, c.height);
        engine::UIRoot& root = Root();
        UIRootAspect& aspect = root.GetSceneObject().AddComponent<UIRootAspect>();
        EXPECT_EQ(UIRootAspect::Instance, &aspect);
        EXPECT_TRUE(UIRootAspect::ready);
        EXPECT_EQ(UIRootAspect::GetAspectRatio(), c.expected);
        EXPECT_EQ(root.ManualHeight(), c.rootHeight);
        EXPECT_EQ(UIRootAspect::Height, c.rootHeight);
        EXPECT_EQ(UIRootAspect::menuCamFOV, c.menuFov);
        EXPECT_EQ(aspect.zoomOutMaxFOV, c.maxFov);
    }
}

TEST_F(UIRootAspectTest, BeforeTheComponentExistsTheClassIsComputedEachTimeAndNotStored) {
    EXPECT_EQ(UIRootAspect::GetAspectRatio(), AspectRatio::R_18_9) << "no main camera";
    engine::Camera& camera = MainCamera(2048, 1536);
    EXPECT_EQ(UIRootAspect::GetAspectRatio(), AspectRatio::R_4_3);
    camera.SetAspect(1920.0f / 1080.0f);
    EXPECT_EQ(UIRootAspect::GetAspectRatio(), AspectRatio::R_16_9);
    // The untouched default differs from all three answers computed above, so a stored result
    // would be noticed here.
    EXPECT_EQ(UIRootAspect::aspectRatio, AspectRatio::R_21_9) << "nothing stored";
    EXPECT_FALSE(UIRootAspect::ready);
}

TEST_F(UIRootAspectTest, TheLoadingScreenHeightAndAResetGoThroughTheActiveInstanceOnly) {
    engine::Camera& camera = MainCamera(1920, 1080);
    engine::UIRoot& root = Root();
    UIRootAspect& aspect = root.GetSceneObject().AddComponent<UIRootAspect>();
    engine::UIRoot& secondRoot = Root();
    // 700 is a height that no aspect class gives, so it shows whether the second component touched
    // its root.
    secondRoot.SetManualHeight(700);
    secondRoot.GetSceneObject().AddComponent<UIRootAspect>();
    EXPECT_EQ(UIRootAspect::Instance, &aspect);
    EXPECT_EQ(secondRoot.ManualHeight(), 700) << "a second component stays passive";

    UIRootAspect::SetLoading();
    EXPECT_EQ(root.ManualHeight(), UIRootAspect::loadingHeight);
    // Changing the camera alone has no effect on the stored class. ResetAspect measures again and
    // also replaces the loading height, here with the 1850 of 4:3.
    camera.SetAspect(2048.0f / 1536.0f);
    EXPECT_EQ(UIRootAspect::GetAspectRatio(), AspectRatio::R_16_9) << "the stored class until refreshed";
    UIRootAspect::ResetAspect();
    EXPECT_EQ(root.ManualHeight(), 1850);
    EXPECT_EQ(UIRootAspect::GetAspectRatio(), AspectRatio::R_4_3);

    // Destroying the active component clears the static state, and the passive second one, which
    // still exists, does not take its place.
    engine::DestroyNow(&root.GetSceneObject());
    EXPECT_EQ(UIRootAspect::Instance, nullptr);
    EXPECT_FALSE(UIRootAspect::ready);
    UIRootAspect::SetLoading(); // nothing to set
}

TEST_F(UIRootAspectTest, AVisibleFrameBufferHidesThePanel) {
    engine::UIRoot& root = Root();
    // The panel is added before the aspect component, so it is already on the object when that
    // component is created.
    engine::UIPanel& panel = root.GetSceneObject().AddComponent<engine::UIPanel>();
    UIRootAspect& aspect = root.GetSceneObject().AddComponent<UIRootAspect>();
    aspect.OnFrameBufferVisible(true);
    EXPECT_EQ(panel.Alpha(), 0.0f);
    aspect.OnFrameBufferVisible(false);
    EXPECT_EQ(panel.Alpha(), 1.0f);
}

} // namespace
