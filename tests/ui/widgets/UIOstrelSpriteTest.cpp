/*
 * Checks the vertex colours a UIOstrelSprite produces when a gradient is laid over it. The fixture
 * builds an atlas with one bordered and one borderless sprite, and Sprite() returns a 100 by 100
 * widget set up with red at the top and half-transparent blue at the bottom. Each test asks for
 * Geometry() and compares colours by vertex index, so the tests depend on the order in which the
 * engine emits its vertices.
 */
#include "ui/widgets/UIOstrelSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Image.h"
#include "engine/ui/UIAtlas.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;

constexpr Color Top{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Bottom{0.0f, 0.0f, 1.0f, 0.5f};

class UIOstrelSpriteTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The four tens are the borders, which split a sliced sprite into three columns of three
        // cells. At four vertices a cell that makes the 36 vertices the sliced tests expect.
        engine::UISpriteData framed{"Framed", 0, 0, 32, 32, 10, 10, 10, 10};
        engine::UISpriteData bare{"Bare", 0, 0, 32, 32};
        atlas = engine::UIAtlas::FromImage(std::make_unique<engine::Image>(32, 32), {framed, bare});
    }

    // The name is used both for the scene object and to pick the sprite from the atlas, so it must
    // be "Framed" or "Bare".
    UIOstrelSprite& Sprite(const char* name, engine::UISprite::Type type, UIOstrelSprite::Gradient gradient) {
        auto& sprite = engine::SceneObject::Create(name).AddComponent<UIOstrelSprite>();
        sprite.SetAtlas(atlas.get());
        sprite.SetSpriteName(name);
        sprite.SetType(type);
        sprite.SetDimensions(100, 100);
        sprite.applyGradient = true;
        sprite.gradientTop = Top;
        sprite.gradientBottom = Bottom;
        sprite.gradientType = gradient;
        return sprite;
    }

    // The channels are compared with a small tolerance because blended colours are floating-point
    // results that need not match exactly.
    static void ExpectColour(const Color& actual, const Color& expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-5f);
        EXPECT_NEAR(actual.g, expected.g, 1e-5f);
        EXPECT_NEAR(actual.b, expected.b, 1e-5f);
        EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    }

    std::unique_ptr<engine::UIAtlas> atlas;
};

TEST_F(UIOstrelSpriteTest, ASlicedVerticalGradientPutsItsInnerRowsTenPercentIn) {
    const engine::UIGeometry& geometry =
        Sprite("Framed", engine::UISprite::Type::Sliced, UIOstrelSprite::Gradient::Vertical).Geometry();
    ASSERT_EQ(geometry.verts.size(), 36u);
    ASSERT_EQ(geometry.cols.size(), geometry.verts.size());
    // Borders of 10 on a height of 100 put the inner rows at 10% and 90%. Row 1 is therefore a
    // tenth of the way from Bottom to Top, (0.1, 0, 0.9, 0.55), and row 2 a tenth of the way back
    // from Top, (0.9, 0, 0.1, 0.95).
    const Color row1 = Bottom + (Top - Bottom) * 0.1f;
    const Color row2 = Top + (Bottom - Top) * 0.1f;
    // The first column's three cells, each bottom-left, top-left, top-right, bottom-right.
    const Color expected[] = {Bottom, row1, row1, Bottom, row1, row2, row2, row1, row2, Top, Top, row2};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        ExpectColour(geometry.cols[i], expected[i]);
    }
}

TEST_F(UIOstrelSpriteTest, ASimpleHorizontalGradientRunsFromTheTopColourOnTheLeftToTheBottomColourOnTheRight) {
    UIOstrelSprite& sprite = Sprite("Bare", engine::UISprite::Type::Simple, UIOstrelSprite::Gradient::Horizontal);
    sprite.SetColor({0.5f, 1.0f, 1.0f, 1.0f});
    const engine::UIGeometry& geometry = sprite.Geometry();
    ASSERT_EQ(geometry.cols.size(), 4u);
    // The sprite's own colour multiplies the gradient, channel by channel: the left edge becomes
    // (0.5, 0, 0, 1), and the right edge stays (0, 0, 1, 0.5) because Bottom has no red to halve.
    const Color left = Color{0.5f, 1.0f, 1.0f, 1.0f} * Top;
    const Color right = Color{0.5f, 1.0f, 1.0f, 1.0f} * Bottom;
    ExpectColour(geometry.cols[0], left);
    ExpectColour(geometry.cols[1], left);
    ExpectColour(geometry.cols[2], right);
    ExpectColour(geometry.cols[3], right);
}

// Cells come column by column with twelve vertices each, so 0 to 11 are the left column, 12 to 23
// the centre and 24 to 35 the right. The whole blend takes place within the centre column.
TEST_F(UIOstrelSpriteTest, ASlicedHorizontalGradientKeepsBothBorderColumnsSolid) {
    const engine::UIGeometry& geometry =
        Sprite("Framed", engine::UISprite::Type::Sliced, UIOstrelSprite::Gradient::Horizontal).Geometry();
    ASSERT_EQ(geometry.cols.size(), 36u);
    ExpectColour(geometry.cols[0], Top);     // left column, its left edge
    ExpectColour(geometry.cols[3], Top);     // left column, its inner edge
    ExpectColour(geometry.cols[12], Top);    // centre column, its left edge
    ExpectColour(geometry.cols[14], Bottom); // centre column, its right edge
    ExpectColour(geometry.cols[35], Bottom);
}

TEST_F(UIOstrelSpriteTest, WithoutAGradientKindOrForOtherTypesTheKitsOwnVerticalGradientShows) {
    const Color kitBottom = Bottom;
    const engine::UIGeometry& none =
        Sprite("Bare", engine::UISprite::Type::Simple, UIOstrelSprite::Gradient::None).Geometry();
    ASSERT_EQ(none.cols.size(), 4u);
    ExpectColour(none.cols[0], kitBottom);
    ExpectColour(none.cols[1], Top);
    const engine::UIGeometry& filled =
        Sprite("Bare", engine::UISprite::Type::Filled, UIOstrelSprite::Gradient::Horizontal).Geometry();
    // The loop below would pass without checking anything if the list were empty. A filled sprite
    // is expected to be plain white at every vertex, although applyGradient is set.
    ASSERT_FALSE(filled.cols.empty());
    for (const Color& colour : filled.cols) {
        ExpectColour(colour, Color::White());
    }
}

} // namespace
