/*
 * Takes the static TextEntry through its states: Closed, open, then Done or Cancelled by End, and
 * Closed again by Close. Status and text survive End so that the opener can read them, and Close
 * resets both.
 */
#include "engine/device/TextEntry.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::TextEntry;

class TextEntryTest : public testing_support::EngineTest {
protected:
    // The entry is shared by all tests in the process, and one of them expects to find it Closed
    // at its start.
    void TearDown() override {
        TextEntry::Close();
        EngineTest::TearDown();
    }
};

TEST_F(TextEntryTest, AScriptEditsAndEndsTheEntryWithinItsLimit) {
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Closed);
    TextEntry::Open("abcdef", {TextEntry::Layout::Email, false, 4});
    EXPECT_TRUE(TextEntry::IsOpen());
    EXPECT_EQ(TextEntry::Text(), "abcd") << "the opening text is cut to the limit";
    EXPECT_EQ(TextEntry::CurrentOptions().layout, TextEntry::Layout::Email);

    // Three letters leave one unit of the four, so the last character is dropped whole.
    TextEntry::SetText("xyz\xF0\x9F\x9A\x97");
    EXPECT_EQ(TextEntry::Text(), "xyz") << "a character of two units does not fit in the last one";
    TextEntry::End(true);
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Done);
    TextEntry::SetText("late");
    EXPECT_EQ(TextEntry::Text(), "xyz") << "no edits once ended";
    TextEntry::Close();
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Closed);
    EXPECT_EQ(TextEntry::Text(), "");
}

TEST_F(TextEntryTest, CancellingKeepsTheStatusForTheOpenerToPoll) {
    TextEntry::Open("", {TextEntry::Layout::Default, true, 0});
    TextEntry::SetText(std::string(2000, 'a'));
    EXPECT_EQ(TextEntry::Text().size(), 2000u) << "no limit";
    TextEntry::End(false);
    // The frames show that the engine's own loop does not clear the result before the opener has
    // polled it.
    RunFrames(3);
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Cancelled);
    // The first end wins: a later End(true) cannot turn a cancelled entry into a done one.
    TextEntry::End(true);
    EXPECT_EQ(TextEntry::GetStatus(), TextEntry::Status::Cancelled) << "ended once";
}

} // namespace
