/*
 * Checks how a label measures, wraps, shrinks, cuts and colours its text. Labels come from
 * AddLabel at font size 20 and differ in their overflow mode, which decides whether the box
 * follows the text or the text is made to fit the box. Sizes are read straight after the text is
 * set, without running a frame; a frame is needed where the draw list is inspected. Two tests
 * cover what happens when a requested font is not there.
 */
#include "UIScreenFixture.h"

#include "engine/ui/UILabel.h"

#include <chrono>
#include <string>

using namespace engine;

namespace {

class UILabelTest : public UIScreenFixture {
protected:
    // The text goes in last, when size, font size and overflow mode are in place. With the
    // resizing modes the given dimensions are just a start, and the label changes them to suit the
    // text.
    UILabel& AddLabel(std::string text, int width, int height, UILabel::Overflow overflow) {
        UILabel& label = AddChild(panel->GetSceneObject(), "Label").AddComponent<UILabel>();
        label.SetDimensions(width, height);
        label.SetFontSize(20);
        label.SetOverflow(overflow);
        label.SetText(std::move(text));
        return label;
    }
};

TEST_F(UILabelTest, UsesRealFontMetrics) {
    // Stops the test early if the fallback is in use: with its fixed advance four i's would be as
    // wide as four W's and the comparison below would mean nothing.
    ASSERT_TRUE(UIFont::Default()->HasFontFile()) << "DejaVu Sans is installed by scripts/setup";
    UILabel& narrow = AddLabel("iiii", 400, 40, UILabel::Overflow::ResizeFreely);
    UILabel& wide = AddLabel("WWWW", 400, 40, UILabel::Overflow::ResizeFreely);
    EXPECT_GT(wide.PrintedSize().x, narrow.PrintedSize().x * 2.0f) << "proportional advances, not a fixed one";
    EXPECT_NEAR(narrow.PrintedSize().y, 23.0f, 2.0f) << "DejaVu's line height at 20 pixels";
}

TEST_F(UILabelTest, ResizeFreelyGrowsTheWidth) {
    UILabel& label = AddLabel("short", 10, 10, UILabel::Overflow::ResizeFreely);
    const int before = label.Width();
    label.SetText("a much longer line of text");
    EXPECT_GT(label.Width(), before * 3);
    // The label's width is a whole number, so the printed width is rounded up; rounding down would
    // leave the box narrower than its text.
    EXPECT_EQ(label.Width(), static_cast<int>(std::ceil(label.PrintedSize().x)));
}

// The width stays at 60 while the height grows with the lines. Words are moved whole to the next
// line; a single word with no space to break at is split between letters instead.
TEST_F(UILabelTest, WrapsAtSpacesAndBreaksALongWord) {
    UILabel& label = AddLabel("one two three", 60, 10, UILabel::Overflow::ResizeHeight);
    EXPECT_GE(label.PrintedSize().y, 2 * 20.0f) << "wrapped onto more lines";
    const int wrappedHeight = label.Height();
    label.SetText("Supercalifragilisticexpialidocious");
    EXPECT_LE(label.PrintedSize().x, 60.0f) << "a word wider than the label is broken";
    EXPECT_GT(label.Height(), wrappedHeight);
}

TEST_F(UILabelTest, ShrinkContentLowersTheSizeToFit) {
    UILabel& label = AddLabel("a line that is far too long for this label", 100, 24, UILabel::Overflow::ShrinkContent);
    EXPECT_LT(label.PrintedFontSize(), 20);
    EXPECT_LE(label.PrintedSize().y, 24.0f);
}

TEST_F(UILabelTest, ClampContentCutsLinesThatDoNotFit) {
    // At a line height of about 23 two lines take 46 and fit into 50, while all four would need
    // 92, so some text must be left out and reported as not shown.
    UILabel& label = AddLabel("one\ntwo\nthree\nfour", 200, 50, UILabel::Overflow::ClampContent);
    EXPECT_FALSE(label.AllTextShown());
    EXPECT_LE(label.PrintedSize().y, 50.0f);
}

TEST_F(UILabelTest, LiteralTextShowsBracketsAsTyped) {
    UILabel& marked = AddLabel("[ff0000]", 400, 40, UILabel::Overflow::ResizeFreely);
    EXPECT_EQ(marked.PrintedSize().x, 0.0f) << "a colour tag alone prints nothing";
    UILabel& literal = AddLabel("", 400, 40, UILabel::Overflow::ResizeFreely);
    literal.SetLiteralText("[ff0000]");
    EXPECT_GT(literal.PrintedSize().x, 50.0f);
    UILabel& plain = AddLabel("[b]x", 400, 40, UILabel::Overflow::ResizeFreely);
    // With markup switched off, the tag's three characters are printed along with the x. The
    // tag-only label has width 0, so the margin of 20 is what shows that they were.
    plain.SetSupportEncoding(false);
    EXPECT_GT(plain.PrintedSize().x, marked.PrintedSize().x + 20.0f);
}

TEST_F(UILabelTest, MarkupColoursTintTheGlyphs) {
    UILabel& label = AddLabel("[00ff00]g[-]w", 400, 40, UILabel::Overflow::ResizeFreely);
    label.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    RunFrames(1);
    const UIDrawList& list = root->DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, label.Font()->Atlas());
    ASSERT_EQ(Quads(list.batches[0]), 2);
    // The markup replaces the colour but keeps the label's alpha: 0.5 becomes 128. A glyph has
    // four vertices, so vertex 4 begins the w, which is back to the label's white after the
    // closing tag.
    EXPECT_EQ(list.batches[0].vertices[0].color, Color32(0, 255, 0, 128));
    EXPECT_EQ(list.batches[0].vertices[4].color, Color32(255, 255, 255, 128));
}

TEST_F(UILabelTest, FindsTheLinkUnderAPoint) {
    UILabel& label =
        AddLabel("go [url=https://example.org/help]HELP[/url] now", 400, 40, UILabel::Overflow::ResizeFreely);
    label.SetPivot(UIPivot::Left);
    // Changing the pivot moves the position to keep the corners in place, so the position is set
    // afterwards. The text then starts at x = 0 and the offsets below count from there.
    label.GetTransform().SetLocalPosition({0.0f, 0.0f});
    const float start = 0.0f;
    EXPECT_FALSE(label.GetUrlAtPosition({start + 2.0f, 0.0f}).has_value()) << "over \"go\"";
    const float help = label.PrintedSize().x * 0.4f; // "go " is short; HELP takes the middle
    EXPECT_EQ(label.GetUrlAtPosition({help, 0.0f}), "https://example.org/help");
    EXPECT_FALSE(label.GetUrlAtPosition({help, 100.0f}).has_value()) << "above the line";
}

TEST_F(UILabelTest, AVeryLongUntrustedStringLaysOutQuickly) {
    std::string huge;
    for (int i = 0; i < 100000; ++i) {
        // A space at multiples of 7, a bracket at other multiples of 13, letters elsewhere: 13
        // gives a bracket, 91 a space. This mixes many wrap points with many tag openings that
        // never close.
        huge.push_back(i % 7 == 0 ? ' ' : i % 13 == 0 ? '[' : static_cast<char>('a' + i % 26));
    }
    UILabel& label = AddLabel("", 300, 200, UILabel::Overflow::ClampContent);
    const auto began = std::chrono::steady_clock::now();
    label.SetLiteralText(huge);
    RunFrames(1);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(label.AllTextShown());
    EXPECT_LT(took, std::chrono::seconds(5)) << "a generous bound: the point is that it ends";

    UILabel& shrinking = AddLabel("", 300, 200, UILabel::Overflow::ShrinkContent);
    shrinking.SetLiteralText(huge);
    RunFrames(1);
    // The text cannot fit at a readable size, so the search for a smaller one has to end at a
    // lower limit of 1 and not reach zero.
    EXPECT_GE(shrinking.PrintedFontSize(), 1);
}

TEST_F(UILabelTest, SystemFontsFallBackToDejaVu) {
    auto font = UIFont::FromSystemFonts({"No Such Family", "Another Missing One"}, 16);
    EXPECT_TRUE(font->HasFontFile());
    EXPECT_EQ(font->Name(), "DejaVuSans");
    // The requested names are kept as given even though neither was found and another font is used
    // in their place.
    EXPECT_EQ(font->FamilyNames().size(), 2u);
    auto bold = UIFont::FromSystemFonts({"DejaVu Sans Bold"}, 16);
    EXPECT_EQ(bold->Name(), "DejaVuSans-Bold");
}

TEST_F(UILabelTest, AMissingFontFileFallsBackToAFixedAdvance) {
    UILabel& label = AddLabel("abcd", 10, 10, UILabel::Overflow::ResizeFreely);
    label.SetFont(UIFont::Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(label.Font()->HasFontFile());
    // Without a font file a character advances by a fixed 10 at font size 20, so four take 40.
    // Setting the font after the text must measure the text again.
    EXPECT_FLOAT_EQ(label.PrintedSize().x, 4 * 10.0f);
}

} // namespace
