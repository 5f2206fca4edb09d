#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UIFont.h"

#include <vector>

namespace engine {

// Lays marked text out in lines: wraps at spaces within a width (a word longer than a line breaks between
// characters), keeps to a height and a line count, measures what it printed. Positions are from the top-left corner
// of the text block, y up, pens on each line's baseline.
class TextLayout {
public:
    struct Settings {
        int fontSize = 16;
        float maxWidth = 0.0f;  // 0: no wrapping
        float maxHeight = 0.0f; // 0: no limit
        int maxLines = 0;       // 0: no limit
        float spacingX = 0.0f;
        float spacingY = 0.0f;
    };
    struct PlacedGlyph {
        char32_t character = 0;
        int index = 0; // into the marked text
        int line = 0;
        Vector2 pen;
        UIFont::Glyph glyph;
    };
    struct Line {
        int first = 0; // glyph range
        int end = 0;
        float width = 0.0f;
        float baseline = 0.0f;
    };

    std::vector<PlacedGlyph> glyphs;
    std::vector<Line> lines;
    Vector2 printedSize;
    UIFont::Metrics metrics;
    bool allShown = true;

    static TextLayout Run(const MarkedText& text, UIFont& font, const Settings& settings);

    // Scripts are drawn smaller and raised or lowered.
    static int ScriptSize(int fontSize) { return fontSize * 3 / 4; }
};

} // namespace engine
