#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace engine {

// A font face for labels: metrics and glyphs at any pixel size from FreeType, glyph bitmaps packed into one atlas
// image that the draw list samples. Without a font file it measures every character with a fixed advance and draws
// nothing, so layouts still work where no fonts are installed.
class UIFont {
public:
    struct Glyph {
        float advance = 0.0f;
        // The bitmap's box relative to the pen on the baseline, y up.
        float left = 0.0f;
        float bottom = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        Rect uv; // in the atlas, (0, 0) its bottom-left
    };
    struct Metrics {
        float ascender = 0.0f;
        float descender = 0.0f; // negative below the baseline
        float lineHeight = 0.0f;
    };

    // The font in the file, or the fixed-advance fallback (with a logged reason) when the file cannot be read.
    static std::shared_ptr<UIFont> Load(const std::filesystem::path& path, int defaultSize = 16);
    // The first installed family of the list at the size, falling back to DejaVu Sans.
    static std::shared_ptr<UIFont> FromSystemFonts(const std::vector<std::string>& familyNames, int size);
    // DejaVu Sans, shared by every label that names no font.
    static std::shared_ptr<UIFont> Default();
    // A font that measures each character as half its size wide; for tools and the fontless machine.
    static std::shared_ptr<UIFont> FixedAdvance(int defaultSize = 16);

    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const std::string& Name() const { return name; }
    // The family names the font was asked for by, when it came from the system's fonts.
    const std::vector<std::string>& FamilyNames() const { return familyNames; }
    int DefaultSize() const { return defaultSize; }
    bool HasFontFile() const { return face != nullptr; }

    Metrics GetMetrics(int size) const;
    const Glyph& GetGlyph(char32_t character, int size, bool bold, bool italic);
    float Kerning(char32_t left, char32_t right, int size) const;

    // Glyph bitmaps, white with coverage in alpha; one pixel block at the bottom-left corner is solid for lines.
    const Texture2D* Atlas() const { return atlas->AsTexture(); }
    const Image& AtlasImage() const { return *atlas; }
    Rect SolidUV() const;
    // Grows whenever the atlas was cleared to make room, so labels know their texture coordinates are stale.
    std::uint64_t Generation() const { return generation; }

private:
    UIFont(std::string name, int defaultSize);
    bool Pack(int width, int height, int& x, int& y);
    void ResetAtlas();
    void SetSize(int size) const;

    std::string name;
    std::vector<std::string> familyNames;
    int defaultSize;
    ::FT_FaceRec_* face = nullptr;
    mutable int currentSize = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unique_ptr<Image> atlas;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::uint64_t generation = 0;
};

} // namespace engine
