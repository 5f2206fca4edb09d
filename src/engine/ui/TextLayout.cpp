/*
 * Breaks marked text into lines and places a glyph for each character kept. Run handles each line
 * in two passes: the first adds up advances to find where the line ends, the second places the
 * glyphs up to that point. Both take their advances from Measurer with the same line start, so
 * what was measured is what gets placed. A height or line limit stops the loop and clears
 * allShown.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Measurer {
    const MarkedText& text;
    UIFont& font;
    const TextLayout::Settings& settings;

    int SizeOf(size_t i) const {
        return text.styles[i].script != 0 ? TextLayout::ScriptSize(settings.fontSize) : settings.fontSize;
    }
    const UIFont::Glyph& GlyphOf(size_t i) const {
        const TextStyle& style = text.styles[i];
        return font.GetGlyph(text.characters[i], SizeOf(i), style.bold, style.italic);
    }
    float Advance(size_t i, size_t lineStart) const {
        float advance = GlyphOf(i).advance + settings.spacingX;
        // The first character of a line has no kerning, since the one before it sits on another
        // line.
        if (i > lineStart) {
            advance += font.Kerning(text.characters[i - 1], text.characters[i], settings.fontSize);
        }
        return advance;
    }
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

TextLayout TextLayout::Run(const MarkedText& text, UIFont& font, const Settings& settings) {
    TextLayout layout;
    layout.metrics = font.GetMetrics(settings.fontSize);
    const float lineStep = layout.metrics.lineHeight + settings.spacingY;
    const Measurer measure{text, font, settings};
    const size_t count = text.characters.size();
    size_t i = 0;
    while (i < count) {
        const int lineIndex = static_cast<int>(layout.lines.size());
        const float lineTop = lineIndex * lineStep;
        // The first line is exempt from the height limit, though not from the line limit. With
        // line height 20, spacing 4 and maxHeight 50, the second line ends at 44 and fits, the
        // third would end at 68 and is left out.
        if ((settings.maxLines > 0 && lineIndex >= settings.maxLines) ||
            (settings.maxHeight > 0.0f && lineIndex > 0 && lineTop + layout.metrics.lineHeight > settings.maxHeight)) {
            layout.allShown = false;
            break;
        }
        const size_t lineStart = i;
        size_t lineEnd = i;
        size_t next = i;
        size_t lastSpace = SIZE_MAX;
        float x = 0.0f;
        size_t j = i;
        for (; j < count && text.characters[j] != U'\n'; ++j) {
            const float advance = measure.Advance(j, lineStart);
            // The j > lineStart test puts at least one character on each wrapped line, so the loop
            // always moves on even when maxWidth is narrower than a glyph. Spaces may run past the
            // width without causing a wrap.
            if (settings.maxWidth > 0.0f && x + advance > settings.maxWidth && j > lineStart &&
                !IsSpace(text.characters[j])) {
                break;
            }
            if (IsSpace(text.characters[j])) {
                lastSpace = j;
            }
            x += advance;
        }
        if (j < count && text.characters[j] != U'\n') {
            // Wrapped: at the last space of the line when there is one past its start, else inside the word.
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                // The space wrapped at belongs to neither line and gets no glyph.
                lineEnd = lastSpace;
                next = lastSpace + 1;
            } else {
                lineEnd = j;
                next = j;
            }
        } else {
            lineEnd = j;
            // Steps over the newline; at the end of the text it goes one past count, which ends
            // the loop. "a\n\nb" gives three lines with the middle one empty, but a single final
            // newline adds no line.
            next = j + 1;
        }
        TextLayout::Line line;
        line.first = static_cast<int>(layout.glyphs.size());
        line.baseline = -lineTop - layout.metrics.ascender;
        float pen = 0.0f;
        float width = 0.0f;
        for (size_t k = lineStart; k < lineEnd; ++k) {
            PlacedGlyph placed;
            placed.character = text.characters[k];
            placed.index = static_cast<int>(k);
            placed.line = lineIndex;
            const float advance = measure.Advance(k, lineStart);
            placed.glyph = measure.GlyphOf(k);
            const float raise = text.styles[k].script * settings.fontSize * 0.3f;
            // What remains of the advance after the glyph's own width and the spacing is the
            // kerning, so kerning shifts the glyph itself and spacing follows it. At font size 20
            // a superscript is raised by 6 and a subscript lowered by 6.
            placed.pen = {pen + (advance - placed.glyph.advance - settings.spacingX), line.baseline + raise};
            layout.glyphs.push_back(placed);
            pen += advance;
            // Spaces at the end of a line and the spacing after its last visible glyph do not
            // count towards the width.
            if (!IsSpace(placed.character)) {
                width = pen - settings.spacingX;
            }
        }
        line.end = static_cast<int>(layout.glyphs.size());
        line.width = width;
        layout.lines.push_back(line);
        layout.printedSize.x = std::max(layout.printedSize.x, width);
        i = next;
        // Trailing whitespace after a wrap is not carried onto the next line.
        while (i < count && lineEnd != j && IsSpace(text.characters[i])) {
            ++i;
        }
    }
    if (!layout.lines.empty()) {
        // The last line has no spacing below it: 3 lines of height 20 with spacing 4 measure 3 *
        // 24 - 4 = 68.
        layout.printedSize.y = layout.lines.size() * lineStep - settings.spacingY;
    }
    return layout;
}

} // namespace engine
