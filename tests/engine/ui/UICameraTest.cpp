/*
 * Feeds touches and mouse input through the UI camera and checks which widget hears which event,
 * and in what order. A test places widgets, attaches recording listeners where the order of events
 * matters, and runs a frame before checking anything. Input comes from Tap, Swipe or the input
 * object, and the outcome is read from the shared events list, from Raycast or from the camera's
 * static state. Positions are in UI units with the origin at the screen centre; ScreenOf converts
 * them for direct input and raycasts. The camera's threshold and global hooks are static, so a
 * test that changes them must undo that itself.
 */
#include "UIScreenFixture.h"

#include "engine/ui/UIEventListener.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every event a listener hears, as "name:event".
class UICameraTest : public UIScreenFixture {
protected:
    // Listeners on several widgets append to the same vector, so a test can compare order across
    // widgets as well as within one. The name is captured by value because the local string is
    // gone by the time a handler runs.
    void Listen(SceneObject& object) {
        UIEventListener& listener = UIEventListener::Get(object);
        const std::string name = object.Name();
        listener.onPress = [this, name](SceneObject&, bool down) {
            events.push_back(name + (down ? ":press" : ":release"));
        };
        listener.onClick = [this, name](SceneObject&) { events.push_back(name + ":click"); };
        listener.onDoubleClick = [this, name](SceneObject&) { events.push_back(name + ":double"); };
        listener.onDragStart = [this, name](SceneObject&) { events.push_back(name + ":dragstart"); };
        listener.onDrag = [this, name](SceneObject&, Vector2) { events.push_back(name + ":drag"); };
        listener.onDragEnd = [this, name](SceneObject&) { events.push_back(name + ":dragend"); };
        listener.onHover = [this, name](SceneObject&, bool over) {
            events.push_back(name + (over ? ":hover" : ":unhover"));
        };
        listener.onScroll = [this, name](SceneObject&, float) { events.push_back(name + ":scroll"); };
    }

    std::vector<std::string> events;
};

// Both widgets are centred on the origin. At (0, 0) the two overlap and depth 2 beats depth 1; at
// (40, 40) the small one, reaching from -25 to 25, is missed while the large one reaches 50.
TEST_F(UICameraTest, PressReleaseAndClickReachOnlyTheTopMostWidget) {
    UITexture& under = AddButton(panel->GetSceneObject(), "under", {}, 100, 100, 1);
    UITexture& over = AddButton(panel->GetSceneObject(), "over", {}, 50, 50, 2);
    Listen(under.GetSceneObject());
    Listen(over.GetSceneObject());
    RunFrames(1);

    Tap({0.0f, 0.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"over:press", "over:release", "over:click"}));

    // Without this the second comparison would also contain the three events of the first tap.
    events.clear();
    Tap({40.0f, 40.0f}); // outside the small one
    EXPECT_EQ(events, (std::vector<std::string>{"under:press", "under:release", "under:click"}));
}

// Panel depth is compared before widget depth: a widget of depth 0 on the popup, whose panel depth
// is 5, beats one of depth 50 on the fixture's panel at the same spot.
TEST_F(UICameraTest, AHigherPanelWinsOverAHigherWidgetDepth) {
    AddButton(panel->GetSceneObject(), "deep", {}, 100, 100, 50);
    UIPanel& popup = AddChild(root->GetSceneObject(), "Popup").AddComponent<UIPanel>();
    popup.SetDepth(5);
    UITexture& shallow = AddButton(popup.GetSceneObject(), "shallow", {}, 100, 100, 0);
    Listen(shallow.GetSceneObject());
    RunFrames(1);
    EXPECT_EQ(camera->Raycast(ScreenOf({0.0f, 0.0f})), &shallow.GetSceneObject());
}

TEST_F(UICameraTest, DisabledOrClippedCollidersTakeNoTouch) {
    panel->clipping = UIPanel::Clipping::SoftClip;
    // The region is a centre and a size, so it covers -50 to 50 on both axes. The first button
    // spans 175 to 225 in x and lies wholly outside it.
    panel->baseClipRegion = {0.0f, 0.0f, 100.0f, 100.0f};
    UITexture& hidden = AddButton(panel->GetSceneObject(), "hidden", {200.0f, 0.0f}, 50, 50);
    UITexture& off = AddButton(panel->GetSceneObject(), "off", {}, 50, 50);
    // Switching off the collider alone is enough to lose the touch; the widget itself stays
    // enabled and inside the clip region.
    off.GetSceneObject().GetComponent<UICollider>()->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(camera->Raycast(ScreenOf({200.0f, 0.0f})), nullptr);
    EXPECT_EQ(camera->Raycast(ScreenOf({0.0f, 0.0f})), nullptr);
    (void)hidden;
}

TEST_F(UICameraTest, ADragPastTheThresholdDragsAndDoesNotClick) {
    UITexture& handle = AddButton(panel->GetSceneObject(), "handle", {}, 200, 200);
    Listen(handle.GetSceneObject());
    RunFrames(1);

    // 20 units stay within the 40-pixel touch threshold; 60 pass it.
    Swipe({{0.0f, 0.0f}, {20.0f, 0.0f}, {60.0f, 0.0f}, {80.0f, 0.0f}});
    // Three moves give two drags: the move to 20 is swallowed, the move to 60 sends both dragstart
    // and the first drag, and the move to 80 sends the second. The drag ends before the release is
    // reported, and no click follows.
    EXPECT_EQ(events, (std::vector<std::string>{"handle:press", "handle:dragstart", "handle:drag", "handle:drag",
                                                "handle:dragend", "handle:release"}));
}

TEST_F(UICameraTest, ASmallWobbleStillClicks) {
    UITexture& button = AddButton(panel->GetSceneObject(), "button", {}, 200, 200);
    Listen(button.GetSceneObject());
    RunFrames(1);
    // The pointer travels about 11 pixels, the root of 10 squared plus 5 squared, well below the
    // threshold of 40, so the release still counts as a click.
    Swipe({{0.0f, 0.0f}, {10.0f, 5.0f}});
    EXPECT_EQ(events, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
}

TEST_F(UICameraTest, ReleasingAwayFromThePressedWidgetDoesNotClick) {
    UITexture& button = AddButton(panel->GetSceneObject(), "button", {}, 20, 20);
    Listen(button.GetSceneObject());
    RunFrames(1);
    UICamera::touchDragThreshold = 1000.0f; // no drag: only the release position decides
    Swipe({{0.0f, 0.0f}, {100.0f, 0.0f}});
    // The threshold is static and would carry over into later tests, so it is put back before the
    // expectation is checked.
    UICamera::touchDragThreshold = 40.0f;
    EXPECT_EQ(events, (std::vector<std::string>{"button:press", "button:release"}));
}

TEST_F(UICameraTest, TwoQuickClicksMakeADoubleClick) {
    UITexture& button = AddButton(panel->GetSceneObject(), "button", {}, 50, 50);
    Listen(button.GetSceneObject());
    RunFrames(1);
    Tap({0.0f, 0.0f});
    Tap({0.0f, 0.0f});
    // Only the last event is compared: the double click has to arrive after whatever else the
    // second tap reports.
    EXPECT_EQ(events.back(), "button:double");
}

TEST_F(UICameraTest, MouseButtonsHaveTheirTouchIdsAndTheMouseHovers) {
    // Without touch support the camera takes its input from the mouse, which is what makes
    // hovering and the mouse touch ids observable here.
    input->SetTouchSupported(false);
    UITexture& button = AddButton(panel->GetSceneObject(), "button", {}, 50, 50);
    Listen(button.GetSceneObject());
    std::vector<int> pressIds;
    // The hook is needed because the touch id is meaningful while the event is being sent; the
    // listeners do not record it. It captures a local by reference, so it must be removed before
    // the test returns.
    auto hook = UICamera::onPress().Add([&](SceneObject*, bool down) {
        if (down) {
            pressIds.push_back(UICamera::CurrentTouchId());
        }
    });
    input->MoveMouse(ScreenOf({0.0f, 0.0f}));
    RunFrames(1);
    EXPECT_EQ(UICamera::HoveredObject(), &button.GetSceneObject());
    EXPECT_EQ(UICamera::CurrentScheme(), UICamera::ControlScheme::Mouse);
    // Each change of the mouse gets its own frame, so that the camera sees press and release as
    // separate steps. Button 1 is the right one and goes first, which fixes the order of the ids
    // expected below.
    input->PressMouse(1);
    RunFrames(1);
    input->ReleaseMouse(1);
    RunFrames(1);
    input->PressMouse(0);
    RunFrames(1);
    input->ReleaseMouse(0);
    RunFrames(1);
    input->Scroll(1.0f);
    RunFrames(1);
    input->MoveMouse(ScreenOf({300.0f, 0.0f}));
    RunFrames(1);
    UICamera::onPress().Remove(hook);

    EXPECT_EQ(pressIds, (std::vector<int>{UICamera::RightMouseId, UICamera::LeftMouseId}));
    // Either button produces a full press, release and click. The two clicks come from different
    // buttons and do not add up to a double click. The scroll goes to the widget under the
    // pointer, and moving to x = 300 leaves the button, whose edge is at 25.
    EXPECT_EQ(events, (std::vector<std::string>{"button:hover", "button:press", "button:release", "button:click",
                                                "button:press", "button:release", "button:click", "button:scroll",
                                                "button:unhover"}));
}

TEST_F(UICameraTest, GlobalHooksHearPressDragAndScroll) {
    UITexture& handle = AddButton(panel->GetSceneObject(), "handle", {}, 300, 300);
    int presses = 0;
    int dragStarts = 0;
    int drags = 0;
    auto press = UICamera::onPress().Add([&](SceneObject*, bool) { ++presses; });
    auto dragStart = UICamera::onDragStart().Add([&](SceneObject*) { ++dragStarts; });
    auto drag = UICamera::onDrag().Add([&](SceneObject*, Vector2) { ++drags; });
    RunFrames(1);
    // A single move of 100 passes the threshold at once, giving one drag start and one drag. The
    // press hook runs for both down and up, hence a count of 2.
    Swipe({{0.0f, 0.0f}, {100.0f, 0.0f}});
    // The hooks refer to the local counters and the events are static, so they must not outlive
    // this test.
    UICamera::onPress().Remove(press);
    UICamera::onDragStart().Remove(dragStart);
    UICamera::onDrag().Remove(drag);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(drags, 1);
    (void)handle;
}

TEST_F(UICameraTest, PressSelectsAndMovesTheSelection) {
    UITexture& first = AddButton(panel->GetSceneObject(), "first", {-100.0f, 0.0f}, 50, 50);
    UITexture& second = AddButton(panel->GetSceneObject(), "second", {100.0f, 0.0f}, 50, 50);
    RunFrames(1);
    Tap({-100.0f, 0.0f});
    EXPECT_EQ(UICamera::SelectedObject(), &first.GetSceneObject());
    Tap({100.0f, 0.0f});
    EXPECT_EQ(UICamera::SelectedObject(), &second.GetSceneObject());
}

} // namespace
