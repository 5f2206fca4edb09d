/*
 * Checks where widgets end up and what is drawn for them. Anchors are resolved during a frame, so
 * a test changes something, runs a frame and then reads world corners, the root's work counters or
 * its draw list. The layout is 720 units high, which makes the default screen reach from -640 to
 * 640 across and -360 to 360 up. World corners start at the bottom left and go clockwise, so 1 is
 * the top left and 2 the top right. The draw list holds its batches in panel order, with four
 * vertices to a quad.
 */
#include "UIScreenFixture.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIGrid.h"

using namespace engine;

namespace {

class UILayoutTest : public UIScreenFixture {};

TEST_F(UILayoutTest, AnchorsFollowTheScreenAtTwoSizes) {
    UITexture& bar = AddQuad(panel->GetSceneObject(), "Bar", {}, 10, 10);
    // A bar across the top of the screen, 20 units in from each side and 60 units high.
    bar.SetAnchorToScreen(20.0f, -60.0f, -20.0f, 0.0f);
    // Measures the bottom edge from the top of the screen: 360 - 60 = 300. Left relative to the
    // bottom of the screen, the same offset would put it below the visible area.
    bar.bottomAnchor.relative = 1.0f;
    UITexture& badge = AddQuad(panel->GetSceneObject(), "Badge", {}, 40, 30);
    // Right edge 10 units left of the bar's right edge, vertically centred on it; the size stays.
    badge.rightAnchor.Set(&bar, 1.0f, -10.0f);
    // The bar runs from 300 to 360, so its middle is 330 and the badge's bottom is 315. With a
    // height of 30 the badge is then centred on the bar.
    badge.bottomAnchor.Set(&bar, 0.5f, -15.0f);
    RunFrames(1);

    EXPECT_EQ(bar.Width(), 1280 - 40);
    EXPECT_EQ(bar.Height(), 60);
    EXPECT_FLOAT_EQ(bar.WorldCorners()[2].x, 620.0f);
    EXPECT_FLOAT_EQ(bar.WorldCorners()[2].y, 360.0f);
    EXPECT_FLOAT_EQ(badge.WorldCorners()[2].x, 610.0f);
    EXPECT_FLOAT_EQ(badge.WorldCorners()[0].y, 315.0f);
    EXPECT_EQ(badge.Width(), 40);

    platform->SetDrawableSize(960, 720); // 4:3: the UI stays 720 high and narrows to 960
    RunFrames(1);
    EXPECT_EQ(bar.Width(), 960 - 40);
    // Half of 960 is 480, the bar ends 20 before that at 460, and the badge another 10 before at
    // 450. It has to follow through the bar, as it is not anchored to the screen itself.
    EXPECT_FLOAT_EQ(badge.WorldCorners()[2].x, 450.0f);

    platform->SetDrawableSize(1920, 1080); // same aspect, more pixels: the same layout in UI units
    RunFrames(1);
    EXPECT_EQ(bar.Width(), 1280 - 40);
    // The factor converts pixels to UI units: 1080 pixels show 720 units, so one pixel is two
    // thirds of a unit.
    EXPECT_FLOAT_EQ(root->PixelSizeAdjustment(), 720.0f / 1080.0f);
}

// The follower's left edge sits 5 units right of the target's right edge: 50 + 5 = 55, or 155 once
// the target has moved by 100.
TEST_F(UILayoutTest, AnchorModesDecideWhenAnchorsApply) {
    UITexture& target = AddQuad(panel->GetSceneObject(), "Target", {}, 100, 100);
    UITexture& follower = AddQuad(panel->GetSceneObject(), "Follower", {}, 10, 10);
    follower.leftAnchor.Set(&target, 1.0f, 5.0f);
    follower.SetAnchorUpdate(UIRect::AnchorUpdate::OnEnable);
    RunFrames(1);
    EXPECT_FLOAT_EQ(follower.WorldCorners()[0].x, 55.0f);

    target.GetTransform().SetLocalPosition({100.0f, 0.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(follower.WorldCorners()[0].x, 55.0f) << "enable-mode anchors wait for the next enable";
    // Switching the object off and on counts as a new enable, which makes the anchors apply once
    // more in the next frame.
    follower.GetSceneObject().SetActive(false);
    follower.GetSceneObject().SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(follower.WorldCorners()[0].x, 155.0f);

    follower.SetAnchorUpdate(UIRect::AnchorUpdate::OnUpdate);
    target.GetTransform().SetLocalPosition({0.0f, 0.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(follower.WorldCorners()[0].x, 55.0f);
}

// The chain runs against the order of creation and through a nested panel, so laying widgets out
// in list order would use stale targets. Targets must be resolved first for one frame to be
// enough.
TEST_F(UILayoutTest, AFollowerBeforeItsTargetIsPlacedInTheFirstFrame) {
    // Each anchored to the next sibling down the list; the last one to the screen.
    UITexture& first = AddQuad(panel->GetSceneObject(), "First", {}, 10, 10);
    UITexture& second = AddQuad(panel->GetSceneObject(), "Second", {}, 10, 10);
    UIPanel& nested = AddChild(panel->GetSceneObject(), "Nested").AddComponent<UIPanel>();
    UITexture& inner = AddQuad(nested.GetSceneObject(), "Inner", {}, 10, 10);
    UITexture& last = AddQuad(panel->GetSceneObject(), "Last", {}, 10, 10);
    first.leftAnchor.Set(&second, 1.0f, 5.0f);
    second.leftAnchor.Set(&inner, 1.0f, 5.0f);
    inner.leftAnchor.Set(&last, 1.0f, 5.0f);
    last.leftAnchor.SetToScreen(0.0f, 20.0f);
    RunFrames(1);

    // The last one starts at -640 + 20 = -620. Each widget is 10 wide and the gap is 5, so every
    // link up the chain adds 15: -605, -590, -575.
    EXPECT_FLOAT_EQ(last.WorldCorners()[0].x, -620.0f);
    EXPECT_FLOAT_EQ(inner.WorldCorners()[0].x, -605.0f);
    EXPECT_FLOAT_EQ(second.WorldCorners()[0].x, -590.0f);
    EXPECT_FLOAT_EQ(first.WorldCorners()[0].x, -575.0f);

    // Moved later, the whole chain follows within the frame.
    last.leftAnchor.SetToScreen(0.0f, 120.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(first.WorldCorners()[0].x, -475.0f);
}

// Neither widget can be placed before the other here, so resolving targets first must not recurse
// forever. The test requires that the frames finish and that the two left edges agree.
TEST_F(UILayoutTest, AnchorsInACircleStillSettle) {
    UITexture& a = AddQuad(panel->GetSceneObject(), "A", {}, 10, 10);
    UITexture& b = AddQuad(panel->GetSceneObject(), "B", {}, 10, 10);
    a.leftAnchor.Set(&b, 0.0f, 0.0f);
    b.leftAnchor.Set(&a, 0.0f, 0.0f);
    RunFrames(2);
    EXPECT_FLOAT_EQ(a.WorldCorners()[0].x, b.WorldCorners()[0].x);
}

TEST_F(UILayoutTest, TheSecondFrameOfAStaticMenuDoesNoLayoutOrBatchWork) {
    UITexture& bar = AddQuad(panel->GetSceneObject(), "Bar", {}, 10, 10);
    bar.SetAnchorToScreen(20.0f, -60.0f, -20.0f, 0.0f);
    bar.bottomAnchor.relative = 1.0f;
    UITexture& badge = AddQuad(panel->GetSceneObject(), "Badge", {}, 40, 30);
    badge.rightAnchor.Set(&bar, 1.0f, -10.0f);
    // A second panel, so that the test can tell a rebuild of one panel from a rebuild of both.
    UIPanel& list = AddChild(root->GetSceneObject(), "List").AddComponent<UIPanel>();
    list.SetDepth(1);
    UIGrid& grid = AddChild(list.GetSceneObject(), "Grid").AddComponent<UIGrid>();
    grid.cellWidth = 50.0f;
    for (int i = 0; i < 3; ++i) {
        AddQuad(grid.GetSceneObject(), "Item", {}, 40, 40);
    }
    RunFrames(1);
    EXPECT_GT(root->LastFrameWork().rectsLaidOut, 0);
    EXPECT_EQ(root->LastFrameWork().panelsBuilt, 2);
    // Taken after the first frame as the baseline: an unchanged revision means the draw list was
    // not produced anew, which equal vertex counts alone would not show.
    const std::uint64_t revision = root->DrawListRevision();
    const int vertices = root->DrawList().VertexCount();

    RunFrames(1);
    EXPECT_EQ(root->LastFrameWork().rectsLaidOut, 0);
    EXPECT_EQ(root->LastFrameWork().panelsBuilt, 0);
    EXPECT_EQ(root->DrawListRevision(), revision) << "the draw list is kept as it was";
    EXPECT_EQ(root->DrawList().VertexCount(), vertices);

    // A change lays out what reads it and rebuilds only its panel.
    bar.SetHeight(80);
    RunFrames(1);
    EXPECT_EQ(root->LastFrameWork().rectsLaidOut, 2) << "the bar and the badge anchored to it";
    EXPECT_EQ(root->LastFrameWork().panelsBuilt, 1);
    EXPECT_NE(root->DrawListRevision(), revision);
    // Asks for a new arrangement, but the items get the positions they already have. Writing an
    // equal position must not count as a change, or the panel would be rebuilt for nothing.
    grid.repositionNow = true;
    RunFrames(1);
    EXPECT_EQ(root->LastFrameWork().panelsBuilt, 0) << "the grid put every item where it was";
}

// The quads are added front first, so the expected order cannot come from creation. Within the
// first panel depth 1 precedes depth 5; the overlay's quad comes last despite its depth of -100,
// because panel depth 10 follows 2.
TEST_F(UILayoutTest, DrawListIsInPanelThenWidgetDepthOrder) {
    AddQuad(panel->GetSceneObject(), "Front", {}, 10, 10, 5).SetColor(Color::Red());
    AddQuad(panel->GetSceneObject(), "Back", {}, 10, 10, 1).SetColor(Color::Green());
    UIPanel& overlay = AddChild(root->GetSceneObject(), "Overlay").AddComponent<UIPanel>();
    overlay.SetDepth(10);
    AddQuad(overlay.GetSceneObject(), "Overlay quad", {}, 10, 10, -100).SetColor(Color::Blue());
    panel->SetDepth(2);
    RunFrames(1);

    const UIDrawList& list = root->DrawList();
    ASSERT_EQ(list.batches.size(), 2u) << "one batch per panel: same texture, same clip";
    ASSERT_EQ(list.batches[0].vertices.size(), 8u);
    EXPECT_EQ(list.panelDepths[0], 2);
    EXPECT_EQ(list.batches[0].vertices[0].color, Color32(0, 255, 0, 255));
    // Vertices 0 to 3 belong to the green quad, so 4 is the first of the red one.
    EXPECT_EQ(list.batches[0].vertices[4].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(list.panelDepths[1], 10);
    EXPECT_EQ(list.batches[1].vertices[0].color, Color32(0, 0, 255, 255));
}

TEST_F(UILayoutTest, TheRenderBackEndReceivesTheDrawListThroughTheUICamera) {
    auto backend = std::make_shared<NullRenderBackend>();
    // Installed before the frame runs, so that the frame is handed to it; the test keeps its own
    // pointer to look at what arrived.
    RenderSystem::SetBackend(backend);
    AddQuad(panel->GetSceneObject(), "Quad", {}, 10, 10);
    RunFrames(1);
    const Camera* view = camera->GetCamera();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Orthographic());
    // The orthographic size is half the visible height, so 720 units give 360.
    EXPECT_FLOAT_EQ(view->OrthographicSize(), 360.0f);
    ASSERT_EQ(backend->LastFrame().passes.size(), 1u);
    const auto& batches = backend->LastFrame().passes.front().uiBatches;
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 4u);
    // Two triangles that share the diagonal from vertex 0 to vertex 2, which is why four vertices
    // are enough.
    EXPECT_EQ(batches[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

// Alphas multiply down the tree: the child has 0.5 * 0.5 = 0.25, the grandchild 1 * 0.5, inherited
// through a nested panel that is itself opaque. The expected bytes use the same colour conversion
// as the vertices, so rounding cannot differ.
TEST_F(UILayoutTest, AFadedPanelFadesItsWholeSubtree) {
    UITexture& child = AddQuad(panel->GetSceneObject(), "Child", {}, 10, 10);
    child.SetAlpha(0.5f);
    UIPanel& nested = AddChild(panel->GetSceneObject(), "Nested").AddComponent<UIPanel>();
    UITexture& grandchild = AddQuad(nested.GetSceneObject(), "Grandchild", {}, 10, 10);
    panel->SetAlpha(0.5f);
    RunFrames(1);

    EXPECT_FLOAT_EQ(child.FinalAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(grandchild.FinalAlpha(), 0.5f);
    const UIDrawList& list = root->DrawList();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].vertices[0].color.a, Color32(Color(1, 1, 1, 0.25f)).a);
    EXPECT_EQ(list.batches[1].vertices[0].color.a, Color32(Color(1, 1, 1, 0.5f)).a);

    panel->SetAlpha(0.0f);
    RunFrames(1);
    EXPECT_EQ(root->DrawList().VertexCount(), 0) << "a fully faded panel draws nothing";
}

TEST_F(UILayoutTest, ClippingHidesWidgetsOutsideThePanel) {
    panel->clipping = UIPanel::Clipping::SoftClip;
    panel->baseClipRegion = {0.0f, 0.0f, 200.0f, 100.0f};
    UITexture& inside = AddQuad(panel->GetSceneObject(), "Inside", {0.0f, 0.0f}, 20, 20);
    UITexture& outside = AddQuad(panel->GetSceneObject(), "Outside", {300.0f, 0.0f}, 20, 20);
    RunFrames(1);

    EXPECT_TRUE(panel->IsVisible(inside));
    EXPECT_FALSE(panel->IsVisible(outside));
    const UIDrawList& list = root->DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(Quads(list.batches[0]), 1);
    EXPECT_TRUE(list.batches[0].clipped);
    // The draw list stores the left edge and the width, while the panel's region is given by its
    // centre: 0 - 200 / 2 = -100.
    EXPECT_FLOAT_EQ(list.batches[0].clipRect.x, -100.0f);
    EXPECT_FLOAT_EQ(list.batches[0].clipRect.width, 200.0f);

    // The window now covers 200 to 400 in x. It takes in the quad at 300 and loses the one at the
    // origin, though neither widget has moved.
    panel->clipOffset = {300.0f, 0.0f}; // as a scroll view moving its content left
    RunFrames(1);
    EXPECT_TRUE(panel->IsVisible(outside));
    EXPECT_FALSE(panel->IsVisible(inside));
}

// A static panel skips the search for moved widgets, so the vertex stays at 0 - 5 = -5 after the
// move. Code that moves widgets there sees no effect until something else triggers a rebuild.
TEST_F(UILayoutTest, AStaticPanelRebuildsOnlyWhenAWidgetChanges) {
    panel->widgetsAreStatic = true;
    UITexture& quad = AddQuad(panel->GetSceneObject(), "Quad", {}, 10, 10);
    RunFrames(1);
    quad.GetTransform().SetLocalPosition({50.0f, 0.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(root->DrawList().batches[0].vertices[0].position.x, -5.0f) << "moves are not looked for";
    quad.SetWidth(20);
    RunFrames(1);
    // The new width triggers the rebuild, which also picks up the earlier move: 50 minus half of
    // 20 is 40.
    EXPECT_FLOAT_EQ(root->DrawList().batches[0].vertices[0].position.x, 40.0f);
}

TEST_F(UILayoutTest, NextFreeDepthIsAboveEveryWidget) {
    AddQuad(panel->GetSceneObject(), "A", {}, 10, 10, 3);
    AddQuad(panel->GetSceneObject(), "B", {}, 10, 10, 7);
    // One more than the highest depth in use, 7, regardless of the order in which the widgets were
    // added.
    EXPECT_EQ(UIWidget::NextFreeDepth(*panel), 8);
}

// The position is that of the pivot. Going from the centre to the top left of a 100 by 40 quad
// therefore moves it to (-50, 20), while the corners stay where they were.
TEST_F(UILayoutTest, PivotChangesKeepTheCorners) {
    UITexture& quad = AddQuad(panel->GetSceneObject(), "Quad", {}, 100, 40);
    const auto before = quad.WorldCorners();
    quad.SetPivot(UIPivot::TopLeft);
    const auto after = quad.WorldCorners();
    EXPECT_FLOAT_EQ(after[0].x, before[0].x);
    EXPECT_FLOAT_EQ(after[0].y, before[0].y);
    EXPECT_FLOAT_EQ(quad.GetTransform().LocalPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(quad.GetTransform().LocalPosition().y, 20.0f);
}

} // namespace

namespace {

// Builds a panel from data instead of code: the depth in the component entry must reach the panel.
// The closing frame then runs the layout with a panel made this way. The fixture class can be used
// here because unnamed namespaces in one source file are the same namespace.
TEST_F(UILayoutTest, APanelTemplateWithADepthIsBuiltUnderTheRoot) {
    const engine::Json data = engine::Json::parse(R"({"name": "Overlay", "components": [
        {"type": "UIPanel", "depth": 50}]})");
    engine::SceneObject& overlay = engine::InstantiateData(data, &root->GetTransform(), nullptr);
    const auto* built = overlay.GetComponent<engine::UIPanel>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Depth(), 50);
    RunFrames(1);
}

} // namespace
