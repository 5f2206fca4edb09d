/*
 * Checks that the online icons really end up as pixels in the atlas image, since a sprite entry
 * can exist while its rectangle is blank.
 */
#include "engine/resources/Image.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

class OnlineAtlasTest : public testing_support::EngineTest {};

// Some pixel of the sprite's rectangle is opaque.
bool Drawn(const engine::Image& image, const engine::UISpriteData& sprite) {
    for (int y = sprite.y; y < sprite.y + sprite.height; ++y) {
        for (int x = sprite.x; x < sprite.x + sprite.width; ++x) {
            // The lowest byte of a pixel is its alpha, so any coverage above zero counts,
            // including a faint antialiased edge.
            if ((image.PixelAt(x, y) & 0xffu) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(OnlineAtlasTest, TheOnlineIconsAreDrawnFromTheirSvg) {
    const auto* atlas = engine::Resources::Load<engine::UIAtlas>("OnlineAtlas");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"Bug", "Envelope", "Star", "StarEmpty", "Chevron"}) {
        const engine::UISpriteData* sprite = atlas->GetSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(Drawn(atlas->SourceImage(), *sprite)) << name;
    }
    const engine::UISpriteData* outline = atlas->GetSprite("StarEmpty");
    // The offsets count from the sprite's own corner, not the atlas's. The pointer needs no check
    // here because the loop has already asserted this name.
    EXPECT_EQ(atlas->SourceImage().PixelAt(outline->x + 24, outline->y + 26) & 0xffu, 0u)
        << "the empty star's centre is clear";
}

} // namespace
