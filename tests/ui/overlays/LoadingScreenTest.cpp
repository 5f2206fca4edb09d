/*
 * Checks the loading overlay through its static show and hide calls: the height of its art per
 * screen shape, the UI root height it borrows, and how each way of leaving ends. The fixture
 * builds the prefab from data and installs a progression service that counts event-panel fills, so
 * the tests can see when the panel is filled. Most tests show the screen, reach it through
 * current(), and step frames or seconds before they expect it gone.
 */
#include "ui/overlays/LoadingScreen.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/overlays/PopupBase.h"
#include "ui/services/ProgressionServices.h"
#include "ui/widgets/UIRootAspect.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::LoadingScreen;

class CountingProgression : public UiProgressionServices {
public:
    void SetEventInfo(engine::SceneObject&) override { ++eventPanelsFilled; }
    int eventPanelsFilled = 0;
};

class LoadingScreenTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        AddTemplate("TestLoadingScreen",
                    Node("Loading", engine::Json::array({{{"type", "UIPanel"}}, {{"type", "LoadingScreen"}}}),
                         engine::Json::array({Node("Art", engine::Json::array({{{"type", "UITexture"}}}))})));
        InstallMenus({}, {{"LoadingScreenPrefab", "TestLoadingScreen"}});
        // The service is installed by address and lives in the fixture, so TearDown has to
        // uninstall it before the fixture is destroyed.
        UiProgressionServices::Install(&progression);
        EnterMenuScene();
    }
    void TearDown() override {
        LoadingScreen::Hide();
        Step();
        UiProgressionServices::Install(nullptr);
        OverlayTest::TearDown();
    }

    // A main camera of the screen's shape and the aspect component on the menu system's UI root.
    static engine::UIRoot& Screen(float width, float height) {
        auto& camera = engine::SceneObject::Create("Main Camera");
        camera.SetTag(engine::Camera::MainCameraTag);
        camera.AddComponent<engine::Camera>().SetAspect(width / height);
        engine::UIRoot* root = engine::UIRoot::First();
        root->GetSceneObject().AddComponent<UIRootAspect>();
        return *root;
    }
    static int TextureHeight() {
        return LoadingScreen::current()->GetSceneObject().FindInChildren<engine::UITexture>(true)->Height();
    }

    CountingProgression progression;
};

TEST_F(LoadingScreenTest, TheArtIsTallerOnTheWidestScreens) {
    struct Case {
        float width, height;
        int textureHeight;
    };
    Screen(1920, 1080);
    // The aspects are 2.44, 1.78 and 1.33. The two narrower shapes share the height 1191, so the
    // taller art starts somewhere above 1.78.
    for (const Case c : {Case{2440, 1000, 1400}, Case{1920, 1080, 1191}, Case{2048, 1536, 1191}}) {
        SCOPED_TRACE(c.width);
        engine::Camera::Main()->SetAspect(c.width / c.height);
        UIRootAspect::ResetAspect();
        LoadingScreen::Show();
        EXPECT_EQ(TextureHeight(), c.textureHeight);
        // The next case needs a new screen: a Show while one is up keeps the existing object.
        LoadingScreen::Hide();
        Step();
    }
}

TEST_F(LoadingScreenTest, ASecondShowFillsTheEventPanelOnceAndTheScreenCountsAsAnOverlay) {
    LoadingScreen::Show();
    LoadingScreen* first = LoadingScreen::current();
    LoadingScreen::Show();
    EXPECT_EQ(LoadingScreen::current(), first);
    EXPECT_EQ(progression.eventPanelsFilled, 1);
    EXPECT_TRUE(Module::UI::PopupBase::Active());
}

TEST_F(LoadingScreenTest, TheRootTakesTheLoadingHeightUntilTheScreenGoesEvenWithTheScene) {
    engine::UIRoot& root = Screen(1920, 1080);
    // Read before Show, which replaces the height.
    const int menuHeight = root.ManualHeight();
    LoadingScreen::Show();
    EXPECT_EQ(root.ManualHeight(), UIRootAspect::loadingHeight);
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Race"));
    // Destroying the object bypasses Hide, so the height has to come back through the screen's own
    // destruction.
    engine::DestroyNow(&LoadingScreen::current()->GetSceneObject());
    EXPECT_EQ(LoadingScreen::current(), nullptr);
    EXPECT_EQ(root.ManualHeight(), menuHeight);
}

TEST_F(LoadingScreenTest, AHideWithTransitionWhileHidingDoesNothing) {
    LoadingScreen::Show();
    LoadingScreen::HideWithTransition();
    EXPECT_TRUE(LoadingScreen::current()->isHiding);
    LoadingScreen::HideWithTransition();
    Step();
    EXPECT_EQ(LoadingScreen::current(), nullptr) << "without a transition overlay the screen goes at once";
}

TEST_F(LoadingScreenTest, TransationHidesThreeSecondsOfRealTimeLater) {
    LoadingScreen::Transation();
    EXPECT_EQ(progression.eventPanelsFilled, 0);
    // The game is paused, so these seconds pass on the real clock: still up at 2.9 s, gone at 3.1
    // s.
    StepSeconds(2.9f);
    EXPECT_NE(LoadingScreen::current(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(LoadingScreen::current(), nullptr);
}

} // namespace
