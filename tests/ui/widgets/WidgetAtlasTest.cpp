/*
 * Loads the widget atlas and samples one pixel in each named sprite, to catch a sprite that is
 * missing or was left blank.
 */
#include "engine/resources/Image.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

class WidgetAtlasTest : public testing_support::EngineTest {};

TEST_F(WidgetAtlasTest, TheWidgetsSpritesAreDrawnFromTheirSvg) {
    const auto* atlas = engine::Resources::Load<engine::UIAtlas>("WidgetAtlas");
    ASSERT_NE(atlas, nullptr);
    const engine::Image& image = atlas->SourceImage();
    for (const char* name : {"ButtonFrame", "HighlightFrame", "HighlightHand", "Crown", "SwitchBar", "SwitchBarLit",
                             "SwitchThumb", "IconCash", "IconGold", "IconCredits", "IconFuel"}) {
        const engine::UISpriteData* sprite = atlas->GetSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        // Every sprite is drawn: its centre (or, for the outlined frame, its edge) is opaque.
        const bool outline = std::string_view(name) == "HighlightFrame";
        // The outlined frame is hollow, so it is sampled 4 pixels in from its left edge, at half
        // height.
        const int x = sprite->x + (outline ? 4 : sprite->width / 2);
        const int y = sprite->y + sprite->height / 2;
        // The mask keeps the pixel's lowest byte, its alpha, and any value above 0 passes.
        EXPECT_GT(image.PixelAt(x, y) & 0xffu, 0u) << name;
    }
    // Needs no null check, since the loop's assertion would already have ended the test.
    const engine::UISpriteData* frame = atlas->GetSprite("HighlightFrame");
    EXPECT_EQ(image.PixelAt(frame->x + 32, frame->y + 32) & 0xffu, 0u) << "the highlight frame's centre is clear";
}

} // namespace
