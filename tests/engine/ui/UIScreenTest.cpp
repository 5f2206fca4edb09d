/*
 * Builds one small menu on a scripted touch screen and checks its anchored layout, draw order,
 * clipping, touches and fading. SetUp puts the header under the fixture's panel and the list in a
 * panel of its own, then runs frames so that tests can read finished layout and batches. The tests
 * drive the menu through the scripted input, the platform's size or a panel's alpha and run frames
 * before they read the result. Click and stop handlers report through counters and a list of row
 * numbers on the fixture.
 */
#include "UIScreenFixture.h"

#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

using namespace engine;

namespace {

// A small menu as a game screen builds it: a header anchored to the screen with a title and a close button, a
// sliced frame, and a scrolling list of clickable rows.
class UIScreenTest : public UIScreenFixture {
protected:
    void SetUp() override {
        UIScreenFixture::SetUp();
        atlas = Resources::Load<UIAtlas>("StarterAtlas");
        ASSERT_NE(atlas, nullptr);

        header = &AddSprite(panel->GetSceneObject(), "Header", "Button", UISprite::Type::Sliced, 0);
        // The offsets are left, bottom, right and top. Setting the bottom anchor to relative 1
        // measures its -80 from the screen's top edge too, which gives a strip 80 units high: on
        // the 720-high root it runs from 280 to 360.
        header->SetAnchorToScreen(0.0f, -80.0f, 0.0f, 0.0f);
        header->bottomAnchor.relative = 1.0f;
        title = &AddChild(header->GetSceneObject(), "Title").AddComponent<UILabel>();
        title->SetDepth(1);
        title->SetOverflow(UILabel::Overflow::ResizeFreely);
        title->SetFontSize(32);
        title->SetText("[ffcc00]Garage[-] and store");
        title->leftAnchor.Set(header, 0.0f, 24.0f);
        title->bottomAnchor.Set(header, 0.5f, -16.0f);
        close = &AddSprite(header->GetSceneObject(), "Close", "Circle", UISprite::Type::Simple, 1);
        close->SetDimensions(48, 48);
        close->rightAnchor.Set(header, 1.0f, -16.0f);
        close->bottomAnchor.Set(header, 0.5f, -24.0f);
        close->GetSceneObject().AddComponent<UICollider>();
        UIEventListener::Get(close->GetSceneObject()).onClick = [this](SceneObject&) { ++closeClicks; };

        SceneObject& viewObject = AddChild(root->GetSceneObject(), "List view");
        viewPanel = &viewObject.AddComponent<UIPanel>();
        viewPanel->SetDepth(1);
        viewPanel->clipping = UIPanel::Clipping::SoftClip;
        viewPanel->baseClipRegion = {0.0f, 0.0f, 400.0f, 300.0f};
        view = &viewObject.AddComponent<UIScrollView>();
        view->onStoppedMoving = [this] { ++stops; };
        SceneObject& rows = AddChild(viewObject, "Rows");
        auto& grid = rows.AddComponent<UIGrid>();
        grid.arrangement = UIGrid::Arrangement::Vertical;
        grid.pivot = UIPivot::Top;
        grid.cellHeight = 70.0f;
        // The grid hangs from its top pivot, so Row 0 is centred at 115 and row i at 115 - 70 * i.
        // Row 0 spans 85 to 145, just inside the view's top edge at 150, and rows 60 high leave
        // gaps of 10.
        rows.GetTransform().SetLocalPosition({0.0f, 115.0f});
        for (int i = 0; i < 8; ++i) {
            UISprite& row = AddSprite(rows, "Row " + std::to_string(i), "Frame", UISprite::Type::Sliced, 0);
            row.SetDimensions(380, 60);
            row.GetSceneObject().AddComponent<UICollider>();
            row.GetSceneObject().AddComponent<UIDragScrollView>();
            // i is captured by value, so each row still reports its own number after the loop has
            // ended.
            UIEventListener::Get(row.GetSceneObject()).onClick = [this, i](SceneObject&) { clickedRows.push_back(i); };
        }
        // Some tests read corners and batches at once, so layout and drawing have to be done by
        // the end of SetUp.
        RunFrames(2);
    }

    UISprite& AddSprite(SceneObject& parent, std::string name, const char* sprite, UISprite::Type type, int depth) {
        UISprite& added = AddChild(parent, std::move(name)).AddComponent<UISprite>();
        added.SetAtlas(atlas);
        added.SetSpriteName(sprite);
        added.SetType(type);
        added.SetDepth(depth);
        return added;
    }

    const UIAtlas* atlas = nullptr;
    UISprite* header = nullptr;
    UILabel* title = nullptr;
    UISprite* close = nullptr;
    UIPanel* viewPanel = nullptr;
    UIScrollView* view = nullptr;
    std::vector<int> clickedRows;
    int closeClicks = 0;
    int stops = 0;
};

TEST_F(UIScreenTest, AnchorsHoldAtTwoScreenSizes) {
    EXPECT_EQ(header->Width(), 1280);
    EXPECT_FLOAT_EQ(close->WorldCorners()[2].x, 640.0f - 16.0f);
    EXPECT_FLOAT_EQ(title->WorldCorners()[0].x, -640.0f + 24.0f);
    platform->SetDrawableSize(1080, 1080);
    // The root stays 720 units high, so a square screen is also 720 wide and its sides lie at 360
    // instead of 640.
    RunFrames(1);
    EXPECT_EQ(header->Width(), 720);
    EXPECT_FLOAT_EQ(close->WorldCorners()[2].x, 360.0f - 16.0f);
    EXPECT_FLOAT_EQ(close->WorldCorners()[0].y, 360.0f - 40.0f - 24.0f);
}

TEST_F(UIScreenTest, DrawsPanelsInDepthOrderAndTheListClipped) {
    const UIDrawList& list = root->DrawList();
    ASSERT_GE(list.batches.size(), 3u);
    EXPECT_EQ(list.panelDepths.front(), 0);
    EXPECT_EQ(list.batches[0].texture, atlas->Texture()) << "the header's frame first";
    EXPECT_EQ(list.batches[1].texture, title->Font()->Atlas()) << "then its title";
    const UiBatch& rows = list.batches.back();
    EXPECT_EQ(list.panelDepths.back(), 1);
    EXPECT_TRUE(rows.clipped);
    // Rows 0 to 3 lie in the 300-unit view whole; of row 4 only the top three quads of its nine reach into it, and
    // rows 5 to 7 lie below it.
    EXPECT_EQ(Quads(rows), 4 * 9 + 3);
    EXPECT_GT(title->PrintedSize().x, 150.0f);
}

TEST_F(UIScreenTest, TapsReachTheWidgetUnderThemAndScrollingNeverClicks) {
    Tap({624.0f - 24.0f, 360.0f - 40.0f});
    EXPECT_EQ(closeClicks, 1);

    Tap({0.0f, 115.0f});
    EXPECT_EQ(clickedRows, std::vector<int>{0});

    clickedRows.clear();
    // The press lands on Row 2, which spans -55 to 5, so a drag mistaken for a click would show up
    // in clickedRows.
    input->BeginTouch(0, ScreenOf({0.0f, 0.0f}));
    RunFrames(1);
    for (float y = 25.0f; y <= 150.0f; y += 25.0f) {
        input->MoveTouch(0, ScreenOf({0.0f, y}));
        RunFrames(1);
    }
    input->EndTouch(0);
    // The list may glide on after the release, so wait for its stop, but for no more than 600
    // frames.
    ASSERT_TRUE(engine::GameFrame::RunUntil([&] { return stops > 0; }, 600));
    EXPECT_TRUE(clickedRows.empty());
    EXPECT_GT(view->GetTransform().LocalPosition().y, 100.0f);

    // A row scrolled out of the view is clipped away and takes no touch there.
    EXPECT_EQ(camera->Raycast(ScreenOf({0.0f, 250.0f})), nullptr);
}

TEST_F(UIScreenTest, FadingTheListPanelFadesItsRows) {
    viewPanel->SetAlpha(0.5f);
    RunFrames(1);
    const UiBatch& rows = root->DrawList().batches.back();
    // Half of 255 is 127.5, which has to round up to 128.
    EXPECT_EQ(rows.vertices[0].color.a, 128);
}

} // namespace
