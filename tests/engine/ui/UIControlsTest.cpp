/*
 * Checks the controls built on top of plain widgets: progress bars, sliders, scroll views, grids,
 * tables and property tweens. Values are set from code or by simulated touches, and the results
 * are read back from the widgets the control drives, such as a width, a fill amount or a position.
 * Grids and tables place their children during a frame, so those tests run one before reading
 * positions. The scroll view tests have their own fixture with a ready-made list, and wait for its
 * stop callback instead of a fixed time.
 */
#include "UIScreenFixture.h"

#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

class UIControlsTest : public UIScreenFixture {};

// Setting a value resizes the foreground at once, without a frame: 0.25 of the 200 wide background
// gives 50. Values are clamped to the range 0 to 1, so 7 ends up as 1.
TEST_F(UIControlsTest, ProgressBarSnapsToStepsAndReportsChanges) {
    UITexture& background = AddQuad(panel->GetSceneObject(), "Bg", {}, 200, 20);
    UITexture& foreground = AddQuad(panel->GetSceneObject(), "Fg", {}, 200, 20, 1);
    foreground.SetPivot(UIPivot::Left);
    UIProgressBar& bar = background.GetSceneObject().AddComponent<UIProgressBar>();
    bar.foregroundWidget = &foreground;
    bar.backgroundWidget = &background;
    int changes = 0;
    bar.onChange.Add([&] {
        ++changes;
        // The current bar is set just for the duration of the callback, so a shared handler can
        // tell who called; after SetValue returns it is null again, as checked at the end.
        EXPECT_EQ(UIProgressBar::Current(), &bar);
    });
    RunFrames(1);

    bar.SetValue(0.25f);
    EXPECT_EQ(foreground.Width(), 50);
    bar.SetValue(0.25f);
    EXPECT_EQ(changes, 1) << "no callback without a change";
    // Five steps mean the stops 0, 0.25, 0.5, 0.75 and 1, because both ends count. 0.6 times 4 is
    // 2.4, which rounds to stop 2, or 0.5.
    bar.numberOfSteps = 5;
    bar.SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    bar.SetValue(7.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    EXPECT_EQ(UIProgressBar::Current(), nullptr);
}

// With a filled sprite as foreground the bar hands its value to the fill amount. It also
// translates its own direction into the sprite's terms: right to left becomes a horizontal fill
// with the invert flag set.
TEST_F(UIControlsTest, AFilledForegroundShowsTheValueAsItsFill) {
    const UIAtlas* atlas = Resources::Load<UIAtlas>("StarterAtlas");
    UISprite& fill = AddChild(panel->GetSceneObject(), "Fill").AddComponent<UISprite>();
    fill.SetAtlas(atlas);
    fill.SetSpriteName("Bar");
    fill.SetType(UISprite::Type::Filled);
    UIProgressBar& bar = fill.GetSceneObject().AddComponent<UIProgressBar>();
    bar.foregroundWidget = &fill;
    bar.fillDirection = UIProgressBar::FillDirection::RightToLeft;
    RunFrames(1);
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.3f);
    EXPECT_EQ(fill.GetFillDirection(), UISprite::FillDirection::Horizontal);
    EXPECT_TRUE(fill.Invert());
}

TEST_F(UIControlsTest, SliderFollowsThePressAndTheDrag) {
    // The track has to be a button, since its collider is what receives the touch.
    UITexture& track = AddButton(panel->GetSceneObject(), "Track", {}, 400, 40);
    UITexture& thumbQuad = AddQuad(panel->GetSceneObject(), "Thumb", {}, 20, 20, 2);
    UISlider& slider = track.GetSceneObject().AddComponent<UISlider>();
    slider.backgroundWidget = &track;
    slider.thumb = &thumbQuad.GetTransform();
    RunFrames(1);

    input->BeginTouch(0, ScreenOf({-100.0f, 0.0f}));
    RunFrames(1);
    // The track spans -200 to 200, so a press at -100 is 100 of 400 units along, or 0.25. The
    // press alone sets the value and moves the thumb there, before any drag.
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(thumbQuad.GetTransform().Position().x, -100.0f);
    input->MoveTouch(0, ScreenOf({100.0f, 0.0f}));
    RunFrames(1);
    // By the same sum x = 300 would give 500 / 400 = 1.25, which the slider limits to 1.
    input->MoveTouch(0, ScreenOf({300.0f, 0.0f})); // past the end
    RunFrames(1);
    input->EndTouch(0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

// A scroll view with a 200 by 200 window onto ten rows of 60 units. The callbacks only count, so
// that a test can see a drag begin and end and can wait for the motion to stop.
class UIScrollViewTest : public UIScreenFixture {
protected:
    void SetUp() override {
        // The base fixture must be set up first: the code below already uses its root.
        UIScreenFixture::SetUp();
        SceneObject& viewObject = AddChild(root->GetSceneObject(), "View");
        viewPanel = &viewObject.AddComponent<UIPanel>();
        viewPanel->clipping = UIPanel::Clipping::SoftClip;
        viewPanel->baseClipRegion = {0.0f, 0.0f, 200.0f, 200.0f};
        view = &viewObject.AddComponent<UIScrollView>();
        view->onStoppedMoving = [this] { ++stops; };
        view->onDragStarted = [this] { ++dragStarts; };
        view->onDragFinished = [this] { ++dragEnds; };
        SceneObject& listObject = AddChild(viewObject, "List");
        grid = &listObject.AddComponent<UIGrid>();
        grid->arrangement = UIGrid::Arrangement::Vertical;
        grid->pivot = UIPivot::Top;
        grid->cellHeight = 60.0f;
        listObject.GetTransform().SetLocalPosition({0.0f, 70.0f});
        for (int i = 0; i < 10; ++i) {
            UITexture& item = AddButton(listObject, "Item " + std::to_string(i), {}, 180, 50);
            // The rows cover the view, so a touch lands on a row; this component passes the drag
            // on to the scroll view.
            item.GetSceneObject().AddComponent<UIDragScrollView>();
        }
        // The rows all start at the same place. This frame lets the grid spread them out, so that
        // ResetPosition measures the real extent of the list; the second frame lets the new
        // position take effect.
        RunFrames(1);
        view->ResetPosition();
        RunFrames(1);
    }

    // The bounds are in the view's own space, and the view moves together with its content. Adding
    // its local position gives the top edge as seen from the root, where the window keeps reaching
    // from -100 to 100.
    float ContentTop() { return view->Bounds().second.y + view->GetTransform().LocalPosition().y; }

    UIPanel* viewPanel = nullptr;
    UIScrollView* view = nullptr;
    UIGrid* grid = nullptr;
    int stops = 0;
    int dragStarts = 0;
    int dragEnds = 0;
};

// The window is 200 high around the origin, so its top is at 100 and the first row must touch it.
// Ten rows come to about 600 units, so dragging stays possible even when it is disabled for
// content that fits.
TEST_F(UIScrollViewTest, ResetPutsTheFirstItemAtTheTop) {
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
    EXPECT_TRUE(view->ShouldMove());
    view->disableDragIfFits = true;
    EXPECT_TRUE(view->ShouldMove()) << "ten rows of 60 do not fit 200";
}

TEST_F(UIScrollViewTest, DragMovesTheContentAndMomentumStops) {
    input->BeginTouch(0, ScreenOf({0.0f, 0.0f}));
    RunFrames(1);
    float y = 0.0f;
    // Five moves of 30 units, one per frame. The first stays below the 40-pixel drag threshold and
    // the second, at 60, passes it; spreading them over frames also gives the view a speed to
    // glide on with.
    for (int step = 0; step < 5; ++step) {
        y += 30.0f;
        input->MoveTouch(0, ScreenOf({0.0f, y}));
        RunFrames(1);
    }
    const float afterDrag = view->GetTransform().LocalPosition().y;
    EXPECT_GT(afterDrag, 60.0f) << "dragged up past the threshold";
    input->EndTouch(0);
    // The release is handled in this frame, and the momentum must still be positive right after
    // it, or there would be nothing to wait for below.
    RunFrames(1);
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_GT(view->CurrentMomentum().y, 0.0f);

    ASSERT_TRUE(engine::GameFrame::RunUntil([&] { return stops > 0; }, 600)) << "momentum dies down";
    EXPECT_GT(view->GetTransform().LocalPosition().y, afterDrag) << "glided on after the release";
    EXPECT_FLOAT_EQ(view->CurrentMomentum().SqrMagnitude(), 0.0f);
    // Clip and content stay consistent: the clip moved by as much as the content, the other way.
    EXPECT_FLOAT_EQ(viewPanel->clipOffset.y, -view->GetTransform().LocalPosition().y);
}

TEST_F(UIScrollViewTest, ADragPastTheEndSpringsBack) {
    Swipe({{0.0f, 0.0f}, {0.0f, -50.0f}, {0.0f, -150.0f}}); // pulls the top of the list down into the view
    ASSERT_TRUE(engine::GameFrame::RunUntil([&] { return stops > 0; }, 600));
    // The spring brings the top row back to the window's edge at 100. The tolerance allows for it
    // coming to rest slightly short of that.
    EXPECT_NEAR(ContentTop(), 100.0f, 0.5f);
}

TEST_F(UIScrollViewTest, ScrollingByADeltaPushesLikeTheWheel) {
    // No touch is involved here: the delta becomes momentum, the view glides and then reports its
    // stop as after a drag.
    view->Scroll(-3.0f); // backwards: further down the list
    ASSERT_TRUE(engine::GameFrame::RunUntil([&] { return stops > 0; }, 600));
    EXPECT_GT(view->GetTransform().LocalPosition().y, 1.0f);
}

TEST_F(UIScrollViewTest, ScrollBarsFollowThePosition) {
    UITexture& barQuad = AddQuad(panel->GetSceneObject(), "Scroll bar", {}, 10, 200);
    UIProgressBar& bar = barQuad.GetSceneObject().AddComponent<UIProgressBar>();
    view->verticalScrollBar = &bar;
    // The amounts run from 0 at the start of the content to 1 at its end, for x and then y. The
    // bar must follow within the call, as no frame runs before it is read.
    view->SetDragAmount(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    view->SetDragAmount(0.0f, 0.5f);
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);
}

TEST_F(UIControlsTest, GridPlacesChildrenInCells) {
    SceneObject& gridObject = AddChild(panel->GetSceneObject(), "Grid");
    UIGrid& grid = gridObject.AddComponent<UIGrid>();
    grid.cellWidth = 100.0f;
    grid.cellHeight = 50.0f;
    grid.maxPerLine = 3;
    std::vector<UITexture*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&AddQuad(gridObject, "Cell " + std::to_string(i), {}, 90, 40));
    }
    // Hidden before the first layout, so the grid counts just four cells: 0, 2 and 3 fill the
    // first line, and 4 wraps to the start of the second, at (0, -50).
    cells[1]->GetSceneObject().SetActive(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(cells[0]->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(cells[2]->GetTransform().LocalPosition().x, 100.0f) << "the hidden cell takes no place";
    EXPECT_FLOAT_EQ(cells[4]->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(cells[4]->GetTransform().LocalPosition().y, -50.0f);
}

// Padding applies on both sides of a cell. Column 0 is 100 wide because of A, so B starts at 5 +
// 100 + 10 = 115; row 0 is 60 high because of B, so C starts 75 down. Corner 1 is the top left.
TEST_F(UIControlsTest, TableSizesRowsAndColumnsByTheLargestChild) {
    SceneObject& tableObject = AddChild(panel->GetSceneObject(), "Table");
    UITable& table = tableObject.AddComponent<UITable>();
    table.columns = 2;
    table.padding = {5.0f, 5.0f};
    UITexture& a = AddQuad(tableObject, "A", {}, 100, 20);
    UITexture& b = AddQuad(tableObject, "B", {}, 40, 60);
    UITexture& c = AddQuad(tableObject, "C", {}, 30, 30);
    RunFrames(1);
    EXPECT_FLOAT_EQ(a.WorldCorners()[1].x, 5.0f);
    EXPECT_FLOAT_EQ(a.WorldCorners()[1].y, -5.0f);
    EXPECT_FLOAT_EQ(b.WorldCorners()[1].x, 5.0f + 100.0f + 10.0f);
    EXPECT_FLOAT_EQ(c.WorldCorners()[1].y, -(5.0f + 60.0f + 10.0f)) << "the row is as high as its tallest child";
}

TEST_F(UIControlsTest, TweensDriveWidgetProperties) {
    UITexture& quad = AddQuad(panel->GetSceneObject(), "Quad", {}, 100, 100);
    // Linear easing makes the halfway values predictable: alpha 0.5, width 150 between 100 and
    // 200, fill 0.5. The tolerances cover the time not falling exactly on a frame.
    UITweens::Alpha(*panel, 0.0f, 1.0f).SetEase(Ease::Linear);
    UITweens::Size(quad, {200.0f, 50.0f}, 1.0f).SetEase(Ease::Linear);
    const UIAtlas* atlas = Resources::Load<UIAtlas>("StarterAtlas");
    UISprite& ring = AddChild(panel->GetSceneObject(), "Ring").AddComponent<UISprite>();
    ring.SetAtlas(atlas);
    ring.SetSpriteName("Circle");
    ring.SetType(UISprite::Type::Filled);
    ring.SetFillAmount(0.0f);
    bool filled = false;
    UITweens::FillAmount(ring, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { filled = true; });

    RunSeconds(0.5f);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(quad.Width(), 150, 3);
    EXPECT_NEAR(ring.FillAmount(), 0.5f, 0.03f);
    EXPECT_FALSE(filled);
    // Together with the first half this is 1.02 seconds, just past the end, so the final values
    // must be exact and the completion callback must have run.
    RunSeconds(0.52f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_EQ(quad.Height(), 50);
    EXPECT_TRUE(filled);
}

TEST_F(UIControlsTest, ATweenStopsWithItsWidget) {
    UITexture& quad = AddQuad(panel->GetSceneObject(), "Quad", {}, 100, 100);
    // Kept as a plain pointer because after the destruction it serves solely as a key to look up
    // the tween and is never dereferenced.
    const void* target = &quad;
    UITweens::Colour(quad, Color::Red(), 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(TweenSelector(target)));
    DestroyNow(&quad.GetSceneObject());
    RunFrames(5);
    EXPECT_FALSE(Tweens::IsTweening(TweenSelector(target)));
}

} // namespace
