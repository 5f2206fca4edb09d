/*
 * Drives the draggable layout buttons through simulated input, once as a finger and once as a
 * mouse. A test calls Drag with two points in UI units; Down, Moved and Up turn them into touch or
 * mouse events and run a frame after each, so the UI handles the events one by one. SetUp nests
 * the buttons in a scheme, the scheme in a clamping area and the area in a FakeEditor. The tests
 * then read transforms, widget sizes, the scheme's records and the editor's saved flag.
 */
#include "hud/HudFixture.h"
#include "hud/editors/FakeEditor.h"

#include "engine/core/Transform.h"
#include "engine/ui/UITexture.h"
#include "hud/editors/UIDraggableButton.h"
#include "hud/editors/UIResize.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Module::UI;

// Leaves out z so that the place compares directly with a recorded coord.
engine::Vector2 Local(const engine::Component& part) {
    const engine::Vector3 local = part.GetTransform().LocalPosition();
    return {local.x, local.y};
}

// An editor's ButtonsAuto scheme with the two brakes as mirror partners, 300 x 300 each, in an area of 1200 x 600
// around the screen's centre.
class DraggableButtonTest : public HudFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base fixture goes first, since the steps below use its input and panel.
        HudFixture::SetUp();
        // Every move is a drag, so the buttons follow each step.
        engine::UICamera::touchDragThreshold = 0.5f;
        engine::UICamera::mouseDragThreshold = 0.5f;
        input->SetTouchSupported(Finger());
        engine::SceneObject& editorObject = AddChild(panel->GetSceneObject(), "Editor");
        editor = &editorObject.AddComponent<FakeEditor>();
        auto& area = AddChild(editorObject, "Clamp").AddComponent<engine::UIPanel>();
        area.clipping = engine::UIPanel::Clipping::ConstrainButDontClip;
        // Centre first, then size: the area runs from -600 to 600 across and from -300 to 300 in
        // height.
        area.baseClipRegion = {0.0f, 0.0f, 1200.0f, 600.0f};
        editor->clamp = &area;
        engine::SceneObject& schemeObject = AddChild(area.GetSceneObject(), "Scheme");
        schemeObject.AddComponent<engine::UIPanel>();
        scheme = &schemeObject.AddComponent<UIControlScheme>();
        scheme->EditMode = true;
        left = &AddBrake(schemeObject, "BrakeL", 3, {-400.0f, -100.0f});
        right = &AddBrake(schemeObject, "BrakeR", 4, {300.0f, -100.0f});
        // Shown, as the editor's activation fades it in.
        scheme->Panel->SetAlpha(1.0f);
        left->mySymmetric = right;
        right->mySymmetric = left;
        RunFrames(1);
    }
    // The drag thresholds are static members of UICamera and would otherwise stay lowered for the
    // tests that follow.
    void TearDown() override {
        engine::UICamera::touchDragThreshold = touchThreshold;
        engine::UICamera::mouseDragThreshold = mouseThreshold;
        HudFixture::TearDown();
    }

    // The suite's parameter: true runs the test with a touch, false with the mouse.
    static bool Finger() { return GetParam(); }

    UIDraggableButton& AddBrake(engine::SceneObject& parent, const std::string& name, std::uint8_t key,
                                engine::Vector2 place) {
        engine::SceneObject& object = AddChild(parent, name);
        object.GetTransform().SetLocalPosition({place.x, place.y, 0.0f});
        object.AddComponent<engine::UITexture>().SetDimensions(300, 300);
        object.AddComponent<engine::UICollider>();
        auto& button = object.AddComponent<UIDraggableButton>();
        button.buttonKey = key;
        engine::SceneObject& handle = AddChild(object, "Resize");
        // A 40 x 40 handle centred at 130 reaches out to 150, half the button's 300, so it sits
        // flush in the lower right corner.
        handle.GetTransform().SetLocalPosition({130.0f, -130.0f, 0.0f});
        auto& handleQuad = handle.AddComponent<engine::UITexture>();
        handleQuad.SetDimensions(40, 40);
        // The handle overlaps the button's own collider; its depth puts it in front, so a press on
        // the corner resizes instead of moving.
        handleQuad.SetDepth(5);
        handle.AddComponent<engine::UICollider>();
        handle.AddComponent<UIResize>();
        return button;
    }

    // Presses at the first point (UI units), picks the button up with a first short move (a drag's first event
    // only takes its reference), carries it the way from the first point to the second in steps of at most 20
    // units, and lets go.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        const engine::Vector2 way = to - from;
        const engine::Vector2 pickUp = way.Normalized() * 2.0f;
        // At least one step, so that a way shorter than 20 units still gets its move; with none,
        // the loop would not run and the drag would end at the pick-up point.
        const int steps = std::max(1, static_cast<int>(way.Magnitude() / 20.0f));
        Down(from);
        Moved(from + pickUp);
        for (int step = 1; step <= steps; ++step) {
            // Each point keeps the pick-up offset. The drag is measured from the first moved
            // point, so the offset cancels and the button travels exactly from the first point to
            // the second.
            Moved(from + pickUp + way * (static_cast<float>(step) / static_cast<float>(steps)));
        }
        Up();
    }
    // Where a handle of a button is, in UI units.
    static engine::Vector2 HandleOf(const UIDraggableButton& button) {
        const engine::Vector3 world = button.GetTransform().Find("Resize")->Position();
        return {world.x, world.y};
    }
    void Down(engine::Vector2 at) {
        if (Finger()) {
            input->BeginTouch(0, ScreenOf(at));
        } else {
            // The mouse must be at the point before the press, while a touch brings its point with
            // it.
            input->MoveMouse(ScreenOf(at));
            input->PressMouse();
        }
        RunFrames(1);
    }
    void Moved(engine::Vector2 at) {
        if (Finger()) {
            input->MoveTouch(0, ScreenOf(at));
        } else {
            input->MoveMouse(ScreenOf(at));
        }
        RunFrames(1);
    }
    void Up() {
        if (Finger()) {
            input->EndTouch(0);
        } else {
            input->ReleaseMouse();
        }
        RunFrames(1);
    }

    FakeEditor* editor = nullptr;
    UIControlScheme* scheme = nullptr;
    UIDraggableButton* left = nullptr;
    UIDraggableButton* right = nullptr;
    // Initialised when the fixture is constructed, before SetUp lowers the thresholds, so TearDown
    // has the earlier values to put back.
    const float touchThreshold = engine::UICamera::touchDragThreshold;
    const float mouseThreshold = engine::UICamera::mouseDragThreshold;
};

TEST_P(DraggableButtonTest, ADragMovesTheButtonAndRecordsItsPlace) {
    Drag({-400.0f, -100.0f}, {-300.0f, -50.0f});
    EXPECT_EQ(Local(*left), (engine::Vector2{-300.0f, -50.0f}));
    EXPECT_EQ(Local(*right), (engine::Vector2{300.0f, -100.0f})) << "mirroring off: the partner stays";
    // FakeEditor starts out saved, so false here means that the drag reported a change.
    EXPECT_FALSE(editor->saved);
    EXPECT_EQ(scheme->GetButtonData(3).coord, (engine::Vector2{-300.0f, -50.0f}));
}

TEST_P(DraggableButtonTest, WithMirroringThePartnerTakesTheMirroredPlaceAndTheSize) {
    editor->symmetric = true;
    // Set straight on the widget, without the handle; the partner has taken this size by the end
    // of the drag.
    left->Widget()->SetDimensions(280, 260);
    Drag({-400.0f, -100.0f}, {-300.0f, -50.0f});
    // The mirror of x = -300 is 300, where the partner already stood, so the y going from -100 to
    // -50 and the new size are what prove the mirroring.
    EXPECT_EQ(Local(*right), (engine::Vector2{300.0f, -50.0f}));
    EXPECT_EQ(right->Size().x, 280);
    EXPECT_EQ(right->Size().y, 260);
    EXPECT_EQ(scheme->GetButtonData(4).coord, (engine::Vector2{300.0f, -50.0f}));
}

TEST_P(DraggableButtonTest, ADragPastTheAreasEdgeStopsThereOnWholeUnits) {
    // Aims beyond the edge and at a fraction. A button 300 wide can bring its centre no further
    // left than -600 + 150 = -450.
    Drag({-400.0f, -100.0f}, {-700.3f, -100.0f});
    const engine::Vector2 place = Local(*left);
    EXPECT_EQ(place.x, -450.0f) << "the left edge on the area's (-600)";
    EXPECT_EQ(place.x, std::round(place.x));
    EXPECT_EQ(place.y, std::round(place.y));
}

TEST_P(DraggableButtonTest, TheHandleResizesWithinTheLimits) {
    const engine::Vector2 handle = HandleOf(*left);
    Drag(handle, handle + engine::Vector2{250.0f, -250.0f});
    EXPECT_EQ(left->Size().x, 550);
    EXPECT_EQ(left->Size().y, 550);
    EXPECT_FALSE(editor->saved);
    // The handle moves with the corner as the button grows, so its place is read again before the
    // second drag.
    const engine::Vector2 grown = HandleOf(*left);
    Drag(grown, grown + engine::Vector2{-400.0f, 400.0f});
    // The drag asks for 550 - 400 = 150, and the size stops at the lower limit of 250.
    EXPECT_EQ(left->Size().x, 250);
    EXPECT_EQ(left->Size().y, 250);
    EXPECT_EQ(scheme->GetButtonData(3).size.x, 250);
}

INSTANTIATE_TEST_SUITE_P(Pointers, DraggableButtonTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Finger" : "Mouse"; });

} // namespace
