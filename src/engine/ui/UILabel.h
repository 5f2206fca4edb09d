#pragma once

#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIWidget.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A widget that shows text in a font at a size, aligned and wrapped within its rectangle, with markup for colours,
// styles and links unless the text is marked literal.
class UILabel : public UIWidget {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    // Text from the network or a player: shown as typed, brackets included.
    void SetLiteralText(std::string value);

    // False shows every text literally; true (the default) reads markup in texts set with SetText.
    bool SupportEncoding() const { return supportEncoding; }
    void SetSupportEncoding(bool value);

    // The label's font; DejaVu Sans when none was given.
    const std::shared_ptr<UIFont>& Font() const;
    void SetFont(std::shared_ptr<UIFont> value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);

    Overflow GetOverflow() const { return overflow; }
    void SetOverflow(Overflow value);
    Alignment GetAlignment() const { return alignment; }
    void SetAlignment(Alignment value);
    float SpacingX() const { return spacingX; }
    float SpacingY() const { return spacingY; }
    void SetSpacing(float x, float y);
    // 0: as many lines as fit.
    int MaxLineCount() const { return maxLineCount; }
    void SetMaxLineCount(int value);

    // The size the text takes as laid out, and the font size it was laid out at (smaller when shrunk).
    Vector2 PrintedSize();
    int PrintedFontSize();
    // False when the clamp or the line count cut text off.
    bool AllTextShown();

    // The link target under the world point, or nothing.
    std::optional<std::string> GetUrlAtPosition(const Vector3& world);

    const Texture* MainTexture() const override;
    void MakePixelPerfect() override;
    // Applies the text, font and overflow now (resizing the label where the overflow says so).
    void ProcessText();

protected:
    void OnFill(UIGeometry& geometry) override;

private:
    void MarkTextChanged();
    bool ShouldProcess() const;
    TextLayout::Settings SettingsFor(int size, bool wrap, bool limitHeight) const;
    Vector2 BlockOrigin() const;
    float LineOffset(const TextLayout::Line& line) const;
    float PixelsPerUnit() const;

    std::string text;
    bool literal = false;
    bool supportEncoding = true;
    mutable std::shared_ptr<UIFont> font;
    int fontSize = 16;
    Overflow overflow = Overflow::ShrinkContent;
    Alignment alignment = Alignment::Automatic;
    float spacingX = 0.0f;
    float spacingY = 0.0f;
    int maxLineCount = 0;

    MarkedText marked;
    TextLayout layout;
    int printedFontSize = 16;
    bool textChanged = true;
    int processedWidth = -1;
    int processedHeight = -1;
    std::uint64_t processedGeneration = 0;
};

} // namespace engine
