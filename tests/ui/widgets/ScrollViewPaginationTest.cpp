/*
 * Checks when a pager over a horizontal scroll view shows its previous and next arrows. The
 * fixture builds the view, the content, the end markers and the arrows under the names the tests
 * look up, then adds the pager last and runs a frame. The tests move the view or call its drag
 * callbacks directly and read which parts are active. Pager must run first in a test, since it
 * also sets the view pointer the tests use.
 */
#include "ButtonFixture.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIScrollView.h"
#include "ui/widgets/ScrollViewPagination.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::ScrollViewPagination;

// A horizontal scroll view 400 units wide over content of the given width, with the markers at its two ends, the
// arrows, and an endless attention animation on the pager's object.
class ScrollViewPaginationTest : public ButtonFixture {
protected:
    // The width decides the case: 1000 units overflow the 400 wide view and can scroll, while 300
    // units fit inside it.
    ScrollViewPagination& Pager(int contentWidth) {
        engine::SceneObject& scrollObject = AddChild(panel->GetSceneObject(), "Scroll");
        auto& clip = scrollObject.AddComponent<engine::UIPanel>();
        clip.clipping = engine::UIPanel::Clipping::SoftClip;
        clip.baseClipRegion = {0.0f, 0.0f, 400.0f, 100.0f};
        view = &scrollObject.AddComponent<engine::UIScrollView>();
        view->movement = engine::UIScrollView::Movement::Horizontal;
        engine::SceneObject& pagerObject = AddChild(scrollObject, "Pager");
        AddQuad(pagerObject, "Content", {0.0f, 0.0f}, contentWidth, 50);
        // The markers are 10 wide and placed by their centre, so 5 is taken off to keep them flush
        // with the content. For a width of 1000 the centre is at 495 and the right marker spans
        // 490 to 500.
        const float end = contentWidth / 2.0f - 5.0f;
        AddQuad(pagerObject, "Left", {-end, 0.0f}, 10, 10);
        AddQuad(pagerObject, "Right", {end, 0.0f}, 10, 10);
        AddArrow(pagerObject, "Prev");
        AddArrow(pagerObject, "Next");
        engine::Transform* attention = &pagerObject.GetTransform();
        // The tween exists before the pager is added. SetTarget ties it to the pager's object,
        // which is what Attention asks about, and the endless loop means it does not finish by
        // itself during a test.
        engine::Tweens::To([attention] { return attention->LocalScale(); },
                           [attention](engine::Vector3 scale) { attention->SetLocalScale(scale); },
                           engine::Vector3{1.1f, 1.1f, 1.0f}, 0.5f)
            .SetLoops(-1)
            .SetTarget(pagerObject);
        auto& pager = pagerObject.AddComponent<ScrollViewPagination>();
        RunFrames(1);
        return pager;
    }
    void AddArrow(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& arrow = AddChild(parent, name);
        arrow.AddComponent<UIOstrelSprite>().SetDimensions(40, 40);
        arrow.AddComponent<engine::UICollider>();
        arrow.AddComponent<Module::UI::UIOstrelButton>();
    }
    static bool Shown(const ScrollViewPagination& pager, const char* part) {
        // Reads the part's own active flag, so the result does not depend on whether its parents
        // are active.
        return pager.GetTransform().Find(part)->GetSceneObject().ActiveSelf();
    }
    static bool Attention(const ScrollViewPagination& pager) {
        return engine::Tweens::IsTweening(pager.GetSceneObject(), true);
    }

    engine::UIScrollView* view = nullptr;
};

TEST_F(ScrollViewPaginationTest, AnArrowShowsOnlyTowardsMoreContent) {
    ScrollViewPagination& pager = Pager(1000);
    // The pager's state is read only after this wait, here and in the other tests that use Pager.
    Wait(0.55f);
    ASSERT_TRUE(pager.IsScrollable());
    struct Case {
        float dragAmount;
        bool prev;
        bool next;
    };
    for (const Case& at : {Case{0.0f, false, true}, Case{1.0f, true, false}, Case{0.5f, true, true}}) {
        // The drag amount runs from 0 at the start to 1 at the end. At 0 there is content only
        // ahead, at 1 only behind, and at 0.5 on both sides.
        view->SetDragAmount(at.dragAmount, 0.0f);
        RunFrames(1);
        // Called by hand, because SetDragAmount moves the view without a drag that would end and
        // trigger the check.
        pager.OnScrollFinished();
        EXPECT_EQ(Shown(pager, "Prev"), at.prev) << "at " << at.dragAmount;
        EXPECT_EQ(Shown(pager, "Next"), at.next) << "at " << at.dragAmount;
        EXPECT_TRUE(Attention(pager));
    }
}

TEST_F(ScrollViewPaginationTest, DraggingHidesBothArrowsUntilTheDragEndsOrTheViewStops) {
    ScrollViewPagination& pager = Pager(1000);
    Wait(0.55f);
    view->SetDragAmount(0.5f, 0.0f);
    RunFrames(1);
    view->onDragStarted();
    EXPECT_FALSE(Shown(pager, "Prev"));
    EXPECT_FALSE(Shown(pager, "Next"));
    EXPECT_FALSE(Attention(pager));
    view->onDragFinished();
    EXPECT_TRUE(Shown(pager, "Prev"));
    // A second drag hides the arrows again, so that the stop callback alone has to bring them
    // back.
    view->onDragStarted();
    view->onStoppedMoving();
    EXPECT_TRUE(Shown(pager, "Next"));
}

TEST_F(ScrollViewPaginationTest, ContentNarrowerThanTheViewHidesMarkersAndArrows) {
    ScrollViewPagination& pager = Pager(300);
    Wait(0.55f);
    EXPECT_FALSE(pager.IsScrollable());
    for (const char* part : {"Left", "Right", "Prev", "Next"}) {
        EXPECT_FALSE(Shown(pager, part)) << part;
    }
    // A refresh must not bring the arrows back while the content still fits.
    pager.Refresh();
    EXPECT_FALSE(Shown(pager, "Next"));
}

TEST_F(ScrollViewPaginationTest, AnArrowClickScrollsAndRechecksThreeTenthsLater) {
    ScrollViewPagination& pager = Pager(1000);
    Wait(0.55f);
    pager.Refresh();
    ASSERT_FALSE(Shown(pager, "Prev")) << "a refresh goes back to the start";
    pager.OnNextClick();
    // The two waits lie on either side of the 0.3 s recheck: 0.2 s is too early, and 0.2 + 0.15 =
    // 0.35 s is past it.
    Wait(0.2f);
    EXPECT_FALSE(Shown(pager, "Prev")) << "the arrows are checked again only after 0.3 s";
    Wait(0.15f);
    EXPECT_TRUE(Shown(pager, "Prev")) << "the view moved on towards its end, so there is content before it";
    pager.Refresh();
    EXPECT_FALSE(Shown(pager, "Prev"));
}

TEST_F(ScrollViewPaginationTest, APagerWithoutAScrollViewSwitchesItselfOff) {
    engine::SceneObject& lone = AddChild(panel->GetSceneObject(), "Lone");
    // No parent of this object holds a scroll view. The pager switches its object off while it is
    // being added, so no frame is needed before the check.
    lone.AddComponent<ScrollViewPagination>();
    EXPECT_FALSE(lone.ActiveSelf());
}

} // namespace
