/*
 * Checks the text a UIOstrelLabel ends up showing after each kind of setter: localization keys,
 * formats with one or two values, numbers, currencies, levels and times. The fixture writes a
 * small English table before each test, and the tests then read the result back through Text().
 * The last test covers the font that dynamic labels share; it is reached through static functions,
 * so the fixture releases it after every test.
 */
#include "ui/widgets/UIOstrelLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIFont.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/UIPriceLabel.h"

#include <gtest/gtest.h>

namespace {

class UIOstrelLabelTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"EN"});
        WriteTable(
            "EN",
            {{"Button.OK", "OK"}, {"Format.Lv", "Lv. {0}"}, {"Format.Pair", "{0} and {1}"}, {"Common.Never", "Never"}});
    }
    // The shared font belongs to no single label, so it is dropped here, before the base fixture
    // goes down, and the next test starts without it.
    void TearDown() override {
        UIOstrelLabel::ReleaseDynamicFont();
        LocalizationTest::TearDown();
    }
    UIOstrelLabel& Label() { return engine::SceneObject::Create("Label").AddComponent<UIOstrelLabel>(); }
};

TEST_F(UIOstrelLabelTest, KeysShowTheirTextAndUnknownKeysThemselves) {
    UIOstrelLabel& label = Label();
    label.SetText("Button.OK");
    EXPECT_EQ(label.Text(), "OK");
    label.SetText("No.Such.Key");
    EXPECT_EQ(label.Text(), "No.Such.Key");
    label.SetText("");
    EXPECT_EQ(label.Text(), "");
}

// The two overloads treat an empty key differently: with one value the call leaves "Lv. 5"
// standing, with two values it replaces "5 and 6" by an empty text.
TEST_F(UIOstrelLabelTest, AnEmptyFormatKeyKeepsTheTextWithOneValueAndClearsItWithTwo) {
    UIOstrelLabel& label = Label();
    label.SetTextFormat("Format.Lv", 5);
    EXPECT_EQ(label.Text(), "Lv. 5");
    label.SetTextFormat("", 5);
    EXPECT_EQ(label.Text(), "Lv. 5");
    label.SetTextFormat("Format.Pair", 5, 6);
    EXPECT_EQ(label.Text(), "5 and 6");
    label.SetTextFormat("", 5, 6);
    EXPECT_EQ(label.Text(), "");
}

TEST_F(UIOstrelLabelTest, NumbersAndTimes) {
    UIOstrelLabel& label = Label();
    // All cases run in order on one label, so each setter must replace the whole text left by the
    // case before it. With both XP flags set, the prefix wins and the unit appears once.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { label.SetText(1234); }, "1234"},
        {[&] { label.SetText(std::int64_t{1234}); }, "1234"},
        {[&] { label.SetText(2.5f); }, "2.5"},
        {[&] { label.ToCurrency(1234); }, "1,234"},
        {[&] { label.ToF1Str(2.5f); }, "2.50"},
        {[&] { label.ToF3Str(2.5f); }, "2.500"},
        {[&] { label.ToXP(1500, true, false); }, "XP 1500"},
        {[&] { label.ToXP(1500, false, true); }, "1500 XP"},
        {[&] { label.ToXP(1500, true, true); }, "XP 1500"},
        {[&] { label.ToXP(1500); }, "1500"},
        {[&] { label.ToXPReversed(1500, true); }, "XP 1500"},
        {[&] { label.ToGP(70, true); }, "GP 70"},
        {[&] { label.ToLevel(3); }, "Lv. 3"},
        {[&] { label.SetSlashText(3, 8); }, "3/8"},
        {[&] { label.SetStrikethrough("old"); }, "[s] old [/s]"},
        {[&] { label.ToDate(0); }, "Never"},
        {[&] { label.ToEmptyLapTime(); }, "--:--'---"},
        {[&] { label.ToLapTime(0); }, "--:--.---"},
        {[&] { label.ToEmptyWatchTime(); }, "00:00"},
        {[&] { label.ToPercent(40); }, "40%"},
        {[&] { label.Clear(); }, ""},
    };
    for (const auto& [set, expected] : cases) {
        set();
        EXPECT_EQ(label.Text(), expected);
    }
}

TEST_F(UIOstrelLabelTest, DynamicLabelsShareTheSystemFontUntilItIsReleased) {
    auto& object = engine::SceneObject::Create("Dynamic");
    // The object stays inactive until isDynamic is set, so the label is already marked dynamic
    // when it first becomes active.
    object.SetActive(false);
    UIOstrelLabel& label = object.AddComponent<UIOstrelLabel>();
    label.isDynamic = true;
    object.SetActive(true);
    const auto shared = UIOstrelLabel::DynamicFont();
    EXPECT_EQ(label.Font(), shared);
    UIOstrelLabel::ReleaseDynamicFont();
    EXPECT_NE(UIOstrelLabel::DynamicFont(), shared);
}

} // namespace
