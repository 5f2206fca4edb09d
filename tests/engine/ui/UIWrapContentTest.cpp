/*
 * Checks a list that shows many items with a few rows by moving rows that leave the view to items
 * coming into it. SetUp builds the clipping view, the rows and the item range, then sorts the rows
 * into place. The tests move the view, by hand or by a spring, and compare Shown, which maps each
 * row to its item, with the expected items. Item numbers run downwards from 0, and item n lies at
 * n * 60 in the list.
 */
#include "UIScreenFixture.h"

#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpringPanel.h"
#include "engine/ui/UIWrapContent.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A clipping view 200 high over a list of 20 items 60 apart, counting down from 0, drawn by five rows 50 high.
class UIWrapContentTest : public UIScreenFixture {
protected:
    void SetUp() override {
        UIScreenFixture::SetUp();
        SceneObject& viewObject = AddChild(root->GetSceneObject(), "View");
        viewPanel = &viewObject.AddComponent<UIPanel>();
        viewPanel->clipping = UIPanel::Clipping::SoftClip;
        viewPanel->baseClipRegion = {0.0f, 0.0f, 200.0f, 200.0f};
        view = &viewObject.AddComponent<UIScrollView>();
        SceneObject& listObject = AddChild(viewObject, "List");
        // Puts item 0, which is 50 high, at 45 to 95, just under the view's top edge at 100.
        listObject.GetTransform().SetLocalPosition({0.0f, 70.0f});
        for (int i = 0; i < RowCount; ++i) {
            AddQuad(listObject, "Row " + std::to_string(i), {}, 180, 50);
        }
        list = &listObject.AddComponent<UIWrapContent>();
        list->itemSize = 60.0f;
        // Gives -19 to 0, which is 20 items.
        list->minIndex = 1 - ItemCount;
        list->maxIndex = 0;
        list->onInitItem = [this](SceneObject& row, int index, int realIndex) {
            inits.push_back(realIndex);
            EXPECT_EQ(&row, &list->GetTransform().GetChild(index)->GetSceneObject());
        };
        // Comes after the range, the size and the callback, because it places the rows using them.
        list->SortBasedOnScrollMovement();
        RunFrames(1);
    }

    // Every placed row's item, by the row's place.
    std::map<int, int> Shown() const {
        std::map<int, int> shown;
        for (int index = 0; index < RowCount; ++index) {
            // A row without an item has no value here and is left out of the map, so a hidden row
            // shows as a missing key.
            if (const auto realIndex = list->RealIndexOf(index)) {
                shown[index] = *realIndex;
                EXPECT_FLOAT_EQ(list->GetTransform().GetChild(index)->LocalPosition().y, *realIndex * 60.0f);
            }
        }
        return shown;
    }

    static constexpr int RowCount = 5;
    static constexpr int ItemCount = 20;
    UIPanel* viewPanel = nullptr;
    UIScrollView* view = nullptr;
    UIWrapContent* list = nullptr;
    std::vector<int> inits;
};

TEST_F(UIWrapContentTest, TheRowsShowTheFirstItemsAndRecycleAsTheViewScrolls) {
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}}));
    inits.clear();
    view->MoveRelative({0.0f, 180.0f, 0.0f});
    RunFrames(1);
    // Three items further down: the rows that held the top three take the three coming into view.
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, -5}, {1, -6}, {2, -7}, {3, -3}, {4, -4}}));
    EXPECT_EQ(inits, (std::vector<int>{-5, -6, -7}));
}

TEST_F(UIWrapContentTest, TheRowsStopAtTheRangesEndAndTheViewSpansEveryItem) {
    // Far more than the list is long, so the rows have to stop with -19, the last item, instead of
    // running past it.
    view->MoveRelative({0.0f, 5000.0f, 0.0f});
    RunFrames(1);
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, -15}, {1, -16}, {2, -17}, {3, -18}, {4, -19}}));
    const auto [low, high] = view->Bounds();
    // 19 steps of 60 plus one row's height make 1190: the bounds cover all 20 items although just
    // five rows exist.
    EXPECT_FLOAT_EQ(high.y - low.y, (ItemCount - 1) * 60.0f + 50.0f);
}

TEST_F(UIWrapContentTest, ARangeShorterThanTheRowsHidesTheRest) {
    // The range is now -1 to 0, two items for five rows, and sorting again applies it.
    list->minIndex = -1;
    list->SortBasedOnScrollMovement();
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 0}, {1, -1}}));
    for (int index = 2; index < RowCount; ++index) {
        EXPECT_FALSE(list->GetTransform().GetChild(index)->GetSceneObject().ActiveSelf());
    }
}

TEST_F(UIWrapContentTest, TheSpringGlidesThePanelThereAndStops) {
    UISpringPanel& spring = UISpringPanel::Begin(view->GetSceneObject(), {0.0f, 300.0f, 0.0f}, 10.0f);
    RunFrames(1);
    const float early = view->GetTransform().LocalPosition().y;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 300.0f);
    RunSeconds(3.0f);
    EXPECT_FALSE(spring.IsMoving());
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().y, 300.0f);
    // The clip offset moves against the panel, so the clipping window stays in place while the
    // content glides.
    EXPECT_FLOAT_EQ(viewPanel->clipOffset.y, -300.0f);
    // The view's top edge is now at -270 in the list; item -5, at -325 to -275, is the first one
    // below it.
    EXPECT_EQ(Shown().at(0), -5);
}

} // namespace
