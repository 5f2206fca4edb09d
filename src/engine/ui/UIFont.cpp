/*
 * Turns characters into measured, drawable glyphs through FreeType. A glyph is rasterised on first
 * request, packed into the shared atlas image and cached by character, size and style. When the
 * atlas runs out of room, image and cache are emptied together and the generation number rises,
 * which tells users that their stored texture coordinates no longer hold. A font without a face
 * takes simple proportional measurements instead and adds no glyph bitmaps to the atlas.
 */
#include "engine/ui/UIFont.h"

#include "engine/core/Log.h"
#include "engine/ui/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr int AtlasSide = 1024;
// Empty pixels kept between neighbours, so that filtering at a glyph's edge does not pick up the
// next glyph.
constexpr int GlyphPadding = 1;
constexpr int SolidBlock = 4;
// Sizes beyond this are drawn at it: a glyph must fit the atlas.
constexpr int LargestSize = 256;

FT_Library Library() {
    // Initialised once, on first use. A failure is kept as null and not tried again, so the error
    // is logged a single time.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            Log::Error("FreeType could not start; labels measure text with a fixed advance");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return library;
}

std::uint64_t GlyphKey(char32_t character, int size, bool bold, bool italic) {
    // Italic is bit 0, bold bit 1, the size starts at bit 2 and the character at bit 16. Sizes up
    // to 256 stay clear of the character bits. 'A' (65) at size 16 in bold gives 4259840 + 64 + 2
    // = 4259906.
    return (static_cast<std::uint64_t>(character) << 16) | (static_cast<std::uint64_t>(size) << 2) | (bold ? 2u : 0u) |
           (italic ? 1u : 0u);
}

// FreeType measures in 1/64 pixel: 832 is 13 pixels.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

} // namespace

UIFont::UIFont(std::string name, int defaultSize) : name(std::move(name)), defaultSize(std::max(defaultSize, 1)) {
    // Needed even without a face, because Atlas() and AtlasImage() dereference the image
    // unconditionally.
    ResetAtlas();
}

UIFont::~UIFont() {
    if (face) {
        FT_Done_Face(face);
    }
}

std::shared_ptr<UIFont> UIFont::Load(const std::filesystem::path& path, int defaultSize) {
    std::shared_ptr<UIFont> font(new UIFont(path.stem().string(), defaultSize));
    FT_Library library = Library();
    if (!library || FT_New_Face(library, path.c_str(), 0, &font->face) != 0) {
        Log::Warning("Cannot read the font file '{}'; its labels measure text with a fixed advance", path.string());
        // The font is still returned, never null; a null face is what switches the other methods
        // to the fixed advance.
        font->face = nullptr;
    }
    return font;
}

std::shared_ptr<UIFont> UIFont::FromSystemFonts(const std::vector<std::string>& familyNames, int size) {
    auto path = SystemFonts::Find(familyNames);
    std::shared_ptr<UIFont> font = path ? Load(*path, size) : FixedAdvance(size);
    font->familyNames = familyNames;
    return font;
}

std::shared_ptr<UIFont> UIFont::Default() {
    // A weak pointer shares the font while some label holds it and lets it be freed afterwards;
    // the next request loads it again.
    static std::weak_ptr<UIFont> shared;
    std::shared_ptr<UIFont> font = shared.lock();
    if (!font) {
        auto path = SystemFonts::Default();
        font = path ? Load(*path) : FixedAdvance();
        shared = font;
    }
    return font;
}

std::shared_ptr<UIFont> UIFont::FixedAdvance(int defaultSize) {
    return std::shared_ptr<UIFont>(new UIFont("Fixed advance", defaultSize));
}

// A face has one active size at a time, so whatever reads metrics, kerning or glyphs from it must
// call this first. Remembering the size avoids setting it again for each character.
void UIFont::SetSize(int size) const {
    if (face && size != currentSize) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        currentSize = size;
    }
}

UIFont::Metrics UIFont::GetMetrics(int size) const {
    size = std::clamp(size, 1, LargestSize);
    if (!face) {
        // Size 20 gives ascender 16, descender -4 and line height 20.
        return {size * 0.8f, -size * 0.2f, static_cast<float>(size)};
    }
    SetSize(size);
    const FT_Size_Metrics& metrics = face->size->metrics;
    return {FromFixed(metrics.ascender), FromFixed(metrics.descender), FromFixed(metrics.height)};
}

float UIFont::Kerning(char32_t left, char32_t right, int size) const {
    if (!face || !FT_HAS_KERNING(face)) {
        return 0.0f;
    }
    SetSize(std::clamp(size, 1, LargestSize));
    FT_Vector kerning{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &kerning);
    return FromFixed(kerning.x);
}

// The returned reference survives later insertions but not the clearing of the cache when the
// atlas fills, so copy what is needed before asking for another glyph.
const UIFont::Glyph& UIFont::GetGlyph(char32_t character, int size, bool bold, bool italic) {
    size = std::clamp(size, 1, LargestSize);
    const std::uint64_t key = GlyphKey(character, size, bold, italic);
    if (auto known = glyphs.find(key); known != glyphs.end()) {
        return known->second;
    }
    Glyph glyph;
    if (!face) {
        glyph.advance = size * 0.5f;
        return glyphs.emplace(key, glyph).first->second;
    }
    SetSize(size);
    if (FT_Load_Char(face, character, FT_LOAD_DEFAULT) != 0) {
        // Reached on a load error; the '?' is then cached under the requested character. A
        // character the face merely lacks normally loads as the face's missing-glyph shape.
        FT_Load_Char(face, U'?', FT_LOAD_DEFAULT);
    }
    FT_GlyphSlot slot = face->glyph;
    // Both styles alter the loaded outline, so they must come before rendering. Emboldening also
    // widens the advance, which is why that is read afterwards.
    if (bold) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (italic) {
        FT_GlyphSlot_Oblique(slot);
    }
    FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    glyph.advance = FromFixed(slot->advance.x);
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A space has an advance but no bitmap, so it is cached without taking atlas room.
    if (width > 0 && height > 0) {
        int x = 0;
        int y = 0;
        if (!Pack(width, height, x, y)) {
            // The atlas is full: start it afresh; labels see the new generation and fill again.
            ResetAtlas();
            // The cached texture coordinates point at pixels that were just erased, so the cache
            // must go with them.
            glyphs.clear();
            Pack(width, height, x, y);
        }
        atlas->BlitAlpha(x, y, width, height, bitmap.buffer, bitmap.pitch);
        glyph.left = static_cast<float>(slot->bitmap_left);
        // bitmap_top is the height of the top row above the baseline: with top 9 and 13 rows the
        // box starts at -4, below the baseline.
        glyph.bottom = static_cast<float>(slot->bitmap_top - height);
        glyph.width = static_cast<float>(width);
        glyph.height = static_cast<float>(height);
        const float side = static_cast<float>(AtlasSide);
        // Image rows run from the top; texture coordinates from the bottom.
        glyph.uv = Rect(x / side, 1.0f - (y + height) / side, width / side, height / side);
    }
    return glyphs.emplace(key, glyph).first->second;
}

Rect UIFont::SolidUV() const {
    // The block fills pixels 0 to 3 of the image's first rows; the rectangle covers pixels 1 and 2
    // on both axes.
    const float side = static_cast<float>(AtlasSide);
    // The middle of the solid block, so filtering never reaches its edge.
    return Rect(1.0f / side, 1.0f - (SolidBlock - 1) / side, (SolidBlock - 2) / side, (SolidBlock - 2) / side);
}

// Fills the atlas in shelves from left to right. After a reset a 20 x 30 glyph lands at (5, 0),
// the next one starts at x 26, and the next shelf at y 31 if nothing taller joins this one.
bool UIFont::Pack(int width, int height, int& x, int& y) {
    if (width + GlyphPadding > AtlasSide || height + GlyphPadding > AtlasSide) {
        return false;
    }
    if (shelfX + width + GlyphPadding > AtlasSide) {
        shelfX = 0;
        shelfY += shelfHeight + GlyphPadding;
        shelfHeight = 0;
    }
    if (shelfY + height + GlyphPadding > AtlasSide) {
        return false;
    }
    x = shelfX;
    y = shelfY;
    shelfX += width + GlyphPadding;
    // The current shelf may still grow, since nothing has been placed beyond it yet.
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

void UIFont::ResetAtlas() {
    // Cleared in place: draw lists of this frame may still point at the image.
    if (atlas) {
        atlas->Fill(0);
    } else {
        atlas = std::make_unique<Image>(AtlasSide, AtlasSide, name + " glyphs");
    }
    const std::vector<std::uint8_t> solid(SolidBlock * SolidBlock, 255);
    atlas->BlitAlpha(0, 0, SolidBlock, SolidBlock, solid.data(), SolidBlock);
    shelfX = SolidBlock + GlyphPadding;
    shelfY = 0;
    shelfHeight = SolidBlock;
    ++generation;
}

} // namespace engine
