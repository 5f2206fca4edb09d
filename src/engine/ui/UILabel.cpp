/*
 * Shows text in a widget by parsing its markup, laying it out with a font and turning the placed
 * glyphs into textured quads. Setters only record a change; ProcessText then brings the parsed
 * text and layout up to date, at once for the self-sizing modes and otherwise when a query or
 * OnFill needs them. Anything that reads the layout must therefore call ProcessText first. Layout
 * stays in UI units, and only drawing takes the screen's pixel density into account.
 */
#include "engine/ui/UILabel.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UILabel::SetText(std::string value) {
    // The same string still needs parsing again if it was literal before, because its markup now
    // counts.
    if (value != text || literal) {
        text = std::move(value);
        literal = false;
        MarkTextChanged();
    }
}

void UILabel::SetLiteralText(std::string value) {
    if (value != text || !literal) {
        text = std::move(value);
        literal = true;
        MarkTextChanged();
    }
}

void UILabel::SetSupportEncoding(bool value) {
    if (value != supportEncoding) {
        supportEncoding = value;
        MarkTextChanged();
    }
}

const std::shared_ptr<UIFont>& UILabel::Font() const {
    if (!font) {
        // The default is fetched on first need, so setting a null font returns the label to the
        // default one.
        font = UIFont::Default();
    }
    return font;
}

void UILabel::SetFont(std::shared_ptr<UIFont> value) {
    if (value != font) {
        font = std::move(value);
        MarkTextChanged();
    }
}

void UILabel::SetFontSize(int value) {
    value = std::clamp(value, 1, 256);
    if (value != fontSize) {
        fontSize = value;
        MarkTextChanged();
    }
}

void UILabel::SetOverflow(Overflow value) {
    if (value != overflow) {
        overflow = value;
        MarkTextChanged();
    }
}

void UILabel::SetAlignment(Alignment value) {
    if (value != alignment) {
        alignment = value;
        // Alignment enters only through LineOffset when glyphs are placed, so the geometry is
        // rebuilt but the layout stays valid.
        MarkAsChanged();
    }
}

void UILabel::SetSpacing(float x, float y) {
    if (x != spacingX || y != spacingY) {
        spacingX = x;
        spacingY = y;
        MarkTextChanged();
    }
}

void UILabel::SetMaxLineCount(int value) {
    // Zero means no line limit; negative values are taken as zero.
    value = std::max(value, 0);
    if (value != maxLineCount) {
        maxLineCount = value;
        MarkTextChanged();
    }
}

void UILabel::MarkTextChanged() {
    textChanged = true;
    MarkAsChanged();
    // A label that sizes itself does so at once: anchors of other widgets read its corners.
    if (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight) {
        ProcessText();
    }
}

// Besides new text, a size changed from outside affects wrapping, and a new font generation means
// the glyph coordinates stored in the layout refer to an erased atlas.
bool UILabel::ShouldProcess() const {
    return textChanged || processedWidth != Width() || processedHeight != Height() ||
           processedGeneration != Font()->Generation();
}

Vector2 UILabel::PrintedSize() {
    ProcessText();
    return layout.printedSize;
}

int UILabel::PrintedFontSize() {
    ProcessText();
    return printedFontSize;
}

bool UILabel::AllTextShown() {
    ProcessText();
    return layout.allShown;
}

const Texture* UILabel::MainTexture() const {
    return Font()->Atlas();
}

TextLayout::Settings UILabel::SettingsFor(int size, bool wrap, bool limitHeight) const {
    TextLayout::Settings settings;
    settings.fontSize = size;
    // A limit of 0 stands for none, both here and for the height.
    settings.maxWidth = wrap ? static_cast<float>(Width()) : 0.0f;
    settings.maxHeight = limitHeight ? static_cast<float>(Height()) : 0.0f;
    settings.maxLines = maxLineCount;
    settings.spacingX = spacingX;
    settings.spacingY = spacingY;
    return settings;
}

void UILabel::ProcessText() {
    if (!ShouldProcess()) {
        return;
    }
    // A change of size or atlas alone lays out the existing parse again.
    if (textChanged) {
        marked = MarkedText::Parse(text, supportEncoding && !literal);
    }
    UIFont& face = *Font();
    printedFontSize = fontSize;
    switch (overflow) {
    case Overflow::ResizeFreely: {
        layout = TextLayout::Run(marked, face, SettingsFor(fontSize, false, false));
        // Rounded up to whole units so the widget is not smaller than its text: 101.2 becomes 102.
        SetDimensions(static_cast<int>(std::ceil(layout.printedSize.x)),
                      static_cast<int>(std::ceil(layout.printedSize.y)));
        break;
    }
    case Overflow::ResizeHeight: {
        layout = TextLayout::Run(marked, face, SettingsFor(fontSize, true, false));
        SetHeight(static_cast<int>(std::ceil(layout.printedSize.y)));
        break;
    }
    case Overflow::ClampContent:
        layout = TextLayout::Run(marked, face, SettingsFor(fontSize, true, true));
        break;
    case Overflow::ShrinkContent: {
        // The largest size whose wrapped text fits the height, found by halving the range.
        auto fits = [&](int size) {
            // Measured without a height limit; with one, cut-off text would report a height that
            // seems to fit.
            TextLayout attempt = TextLayout::Run(marked, face, SettingsFor(size, true, false));
            return attempt.printedSize.y <= Height() &&
                   (maxLineCount == 0 || attempt.lines.size() <= size_t(maxLineCount));
        };
        int low = 1;
        int high = fontSize;
        if (!fits(high)) {
            while (low < high) {
                // Sizes above high are known not to fit, and low either fits or is still 1.
                // Rounding up keeps the loop moving when the two are adjacent. If 16 is too large
                // and 10 is the largest that fits, the tries are 9, 13, 11 and 10.
                const int middle = (low + high + 1) / 2;
                if (fits(middle)) {
                    low = middle;
                } else {
                    high = middle - 1;
                }
            }
            printedFontSize = low;
        }
        // The height limit applies again here, for text that does not fit even at size 1.
        layout = TextLayout::Run(marked, face, SettingsFor(printedFontSize, true, true));
        break;
    }
    }
    textChanged = false;
    // Taken after the switch because the resizing modes change the dimensions themselves; older
    // values would trigger another pass on the next call.
    processedWidth = Width();
    processedHeight = Height();
    processedGeneration = face.Generation();
    MarkAsChanged();
}

// The top-left corner of the text block; lines run down from it. In a rectangle from 0 to 100 with
// text 40 high, the origin's y is 100 for a top pivot, 70 for a middle one and 40 for a bottom
// one. Text taller than the widget starts at the top edge.
Vector2 UILabel::BlockOrigin() const {
    const Vector4 rect = DrawingDimensions();
    const float freeHeight = std::max(0.0f, (rect.w - rect.y) - layout.printedSize.y);
    const float vertical = PivotOffset().y; // 1 top, 0.5 middle, 0 bottom
    return {rect.x, rect.w - freeHeight * (1.0f - vertical)};
}

float UILabel::LineOffset(const TextLayout::Line& line) const {
    // A line wider than the widget has no free width and starts at the left edge under every
    // alignment.
    const float freeWidth = std::max(0.0f, static_cast<float>(Width()) - line.width);
    Alignment effective = alignment;
    if (effective == Alignment::Automatic) {
        const float horizontal = PivotOffset().x;
        effective = horizontal < 0.25f ? Alignment::Left : horizontal > 0.75f ? Alignment::Right : Alignment::Center;
    }
    switch (effective) {
    case Alignment::Center:
        // Kept to whole units: a free width of 15 gives an offset of 8.
        return std::round(freeWidth * 0.5f);
    case Alignment::Right:
        return freeWidth;
    default:
        return 0.0f;
    }
}

std::optional<std::string> UILabel::GetUrlAtPosition(const Vector3& world) {
    ProcessText();
    if (marked.links.empty()) {
        return std::nullopt;
    }
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    const Vector2 origin = BlockOrigin();
    for (const TextLayout::PlacedGlyph& placed : layout.glyphs) {
        const int link = marked.styles[placed.index].link;
        if (link < 0) {
            continue;
        }
        // Must place glyphs the way OnFill does, or clicks would miss the drawn link.
        const float left = origin.x + LineOffset(layout.lines[placed.line]) + placed.pen.x;
        const float baseline = origin.y + placed.pen.y;
        // The hit box is the advance wide and the full font height, not the glyph's ink, so gaps
        // inside a link count too. The half-open ranges keep touching boxes from sharing an edge.
        if (local.x >= left && local.x < left + placed.glyph.advance &&
            local.y >= baseline + layout.metrics.descender && local.y < baseline + layout.metrics.ascender) {
            return marked.links[link];
        }
    }
    return std::nullopt;
}

void UILabel::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    const Overflow kept = overflow;
    // Borrows the free mode for one pass to give the widget the text's natural size. The field is
    // set directly because SetOverflow would mark and process the text by itself.
    overflow = Overflow::ResizeFreely;
    textChanged = true;
    ProcessText();
    overflow = kept;
    // The layout just made belongs to the borrowed mode, so the next ProcessText must redo it
    // under the real one.
    textChanged = true;
}

float UILabel::PixelsPerUnit() const {
    const UIRoot* root = Root();
    const float unitsPerPixel = root ? root->PixelSizeAdjustment() : 1.0f;
    // Half a unit per pixel gives 2 pixels per unit; without a root, or with a value that is not
    // positive, the density is 1.
    return unitsPerPixel > 0.0f ? 1.0f / unitsPerPixel : 1.0f;
}

void UILabel::OnFill(UIGeometry& geometry) {
    ProcessText();
    UIFont& face = *Font();
    // Glyphs are drawn from bitmaps at the screen's own pixel size and placed on whole pixels, so text is as sharp
    // on a UI scaled up or down as at one pixel a unit; the layout stays in UI units.
    const float density = PixelsPerUnit();
    // Within one percent of one pixel per unit the layout's own glyphs are used as they are.
    const bool rescaled = std::abs(density - 1.0f) > 0.01f;
    // At density 2, 3.3 units are 6.6 pixels, which round to 7 and give 3.5 units.
    auto snap = [density](float units) { return std::round(units * density) / density; };
    const Vector2 origin = BlockOrigin();
    const Color tint = GetColor();
    const Rect solid = face.SolidUV();
    // Vertices and texture coordinates share the order bottom-left, top-left, top-right,
    // bottom-right; changing only one would twist the image.
    auto quad = [&](float left, float bottom, float right, float top, const Rect& uv, const Color& colour) {
        geometry.verts.insert(geometry.verts.end(), {{left, bottom}, {left, top}, {right, top}, {right, bottom}});
        geometry.uvs.insert(
            geometry.uvs.end(),
            {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}});
        geometry.cols.insert(geometry.cols.end(), 4, colour);
    };
    // One unit up to size 20, two at size 28.
    const float lineThickness = std::max(1.0f, std::round(printedFontSize / 14.0f));
    for (const TextLayout::PlacedGlyph& placed : layout.glyphs) {
        const TextStyle& style = marked.styles[placed.index];
        Color colour = style.hasColor ? style.color : Color::White();
        if (style.ignoreTint) {
            // Such text keeps its own colour but still fades with the widget.
            colour.a *= tint.a;
        } else {
            colour = colour * tint;
        }
        const float penX = origin.x + LineOffset(layout.lines[placed.line]) + placed.pen.x;
        const float baseline = origin.y + placed.pen.y;
        UIFont::Glyph glyph = placed.glyph;
        // Only the drawn box and its coordinates are replaced. The advance stays that of the
        // layout, so line widths and wrapping do not shift with the screen.
        if (rescaled && glyph.width > 0.0f) {
            const int layoutSize = style.script != 0 ? TextLayout::ScriptSize(printedFontSize) : printedFontSize;
            // Size 16 at density 1.5 is rasterised at 24, and a bitmap 15 pixels wide then covers
            // 10 units.
            const int rasterSize = std::max(1, static_cast<int>(std::lround(layoutSize * density)));
            const UIFont::Glyph& sharp = face.GetGlyph(placed.character, rasterSize, style.bold, style.italic);
            glyph.left = sharp.left / density;
            glyph.bottom = sharp.bottom / density;
            glyph.width = sharp.width / density;
            glyph.height = sharp.height / density;
            glyph.uv = sharp.uv;
        }
        if (glyph.width > 0.0f) {
            // The pen is snapped rather than the box; bitmap offsets are whole pixels already, so
            // the edges land on pixels too.
            const float left = snap(penX) + glyph.left;
            const float bottom = snap(baseline) + glyph.bottom;
            quad(left, bottom, left + glyph.width, bottom + glyph.height, glyph.uv, colour);
        }
        if (style.underline) {
            const float y = baseline - lineThickness * 2.0f;
            // Reaching over the extra spacing joins the line to the next glyph's. Spaces get one
            // as well, since this does not depend on a bitmap, and the solid block lets lines
            // share the glyphs' texture.
            quad(penX, y, penX + glyph.advance + spacingX, y + lineThickness, solid, colour);
        }
        if (style.strike) {
            const float y = baseline + std::round(layout.metrics.ascender * 0.3f);
            quad(penX, y, penX + glyph.advance + spacingX, y + lineThickness, solid, colour);
        }
    }
}

} // namespace engine
