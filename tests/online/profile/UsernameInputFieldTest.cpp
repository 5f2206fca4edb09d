/*
 * Checks the rules a player's name must pass and the way an edit moves through the name field. The
 * rules test calls the static check directly, while the fixture tests build a field in code, click
 * its edit button and script the text entry that opens. Ending the entry leads to a stored name, a
 * refusal with a notice, or no change. The outcome is read from the player record, the label, the
 * notice and the last onChange call. The text entry, the notice and the player record are reached
 * through static calls, so the tests set or close them explicitly.
 */
#include "online/profile/UsernameInputField.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/TextEntry.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using engine::TextEntry;
using Module::Online::UsernameInputField;

// The check looks at the text as given, without composing it first: the accented last letter
// passes as one precomposed character and fails as a letter plus U+0301, although both look the
// same on screen. U+1D400 is a letter as a code point, but in UTF-16 it is the pair D835 DC00, and
// surrogates are not letters, so it fails as the emoji does.
TEST(UsernameRules, EachUnitsGeneralCategoryDecides) {
    const std::pair<const char*, bool> rows[] = {
        {"Mira Lo", true},
        {"Ren\xC3\xA9\xC3\xA9", true},                  // accented Latin
        {"\xC5\x9E\x65hr\xC4\xB1z", true},              // Turkish
        {"\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0", true},     // Cyrillic
        {"\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89", true}, // Japanese
        {"Lap 42", true},
        {"fast_car-1", true},
        {"(Mira) [x] {y}", true},
        {"a+b=c", true},
        {"Cash$\xE2\x82\xAC\xC2\xA3", true},
        {"Mira.", false},
        {"Mira!", false},
        {"Mira?", false},
        {"mira@home", false},
        {"#1 Mira", false},
        {"Mi^ra", false},
        {"Mira\xE2\x84\xA2", false},     // trade-mark sign
        {"Mira\xF0\x9F\x9A\x97", false}, // an emoji
        {"Rene\xCC\x81", false},         // a letter and a combining accent
        {"Ren\xC3\xA9", true},           // the same letter precomposed
        {"Mira\xF0\x9D\x90\x80", false}, // a letter beyond the basic plane
    };
    for (const auto& [name, valid] : rows) {
        EXPECT_EQ(UsernameInputField::IsValidUsername(name), valid) << name;
    }
}

// The field built in code under the menu root with its label and edit button; the text entry is scripted.
class UsernameInputFieldTest : public online_tests::OnlineMenuTest {
protected:
    // The table needs no menus, only the prefab for notices, because refused names are reported
    // through Notify.
    UsernameInputFieldTest()
        : OnlineMenuTest(MenuTable{engine::Json{{"NotifyPrefab", "ui_Notify"}, {"menus", engine::Json::array()}}}) {}

    void TearDown() override {
        // The entry is static state that would outlast the fixture, so a test that stops half way
        // must not leave it open for the next one.
        TextEntry::Close();
        OnlineMenuTest::TearDown();
    }

    // The object stays inactive until both children and the component are in place, so the field
    // first becomes active with its label and button already there. The child names and the
    // component types on them must match what the field looks up.
    UsernameInputField& MakeField() {
        engine::SceneObject& object = engine::SceneObject::Create("Username");
        object.SetActive(false);
        for (const char* child : {"Field", "EditButton"}) {
            engine::SceneObject& part = engine::SceneObject::Create(child);
            part.GetTransform().SetParent(&object.GetTransform(), false);
            // The conversion makes this a comparison of text; two const char pointers would be
            // compared by address.
            if (std::string(child) == "Field") {
                part.AddComponent<UIOstrelLabel>();
            } else {
                part.AddComponent<Module::UI::UIHighlightButton>();
            }
        }
        UsernameInputField& field = object.AddComponent<UsernameInputField>();
        object.SetActive(true);
        // Subscribing after the activation keeps anything raised while the field starts out of the
        // record. A later call overwrites an earlier one, so only the last change can be read.
        field.onChange.Add(this, [this](std::string name, bool accepted) { changed = {std::move(name), accepted}; });
        return field;
    }

    // Clicks edit, types the text into the entry it opened and ends it.
    static void Type(UsernameInputField& field, const std::string& text, bool done = true) {
        field.editButton->OnClickListener.Invoke();
        Step();
        // A fatal assertion returns from this helper only; the calling test goes on and reports
        // its own expectations as well.
        ASSERT_TRUE(TextEntry::IsOpen());
        TextEntry::SetText(text);
        // With done false the entry ends as a cancel, whatever text it holds.
        TextEntry::End(done);
        Step(2);
    }
    static std::string Shown(const UsernameInputField& field) { return field.field->Text(); }
    static std::string Notice() {
        const Module::UI::Notify* notify = Module::UI::Notify::current();
        // No notice and a notice without a negative label both read as empty, so an empty result
        // means that no error text is shown.
        return notify && notify->negativeMsg ? notify->negativeMsg->Text() : "";
    }

    // Empty means that no onChange has arrived since the start or the last reset, which differs
    // from a refusal, where the call arrives with false.
    std::optional<std::pair<std::string, bool>> changed;
};

TEST_F(UsernameInputFieldTest, ANewProfilesGeneratedNameIsShownButNotChosen) {
    UsernameInputField& field = MakeField();
    // Only the prefix is fixed; the rest of the generated name is compared with the player record
    // on the next line.
    EXPECT_TRUE(Shown(field).starts_with("Roruz Urera ")) << Shown(field);
    EXPECT_EQ(Shown(field), PlayerDB::User().Username());
    EXPECT_FALSE(PlayerDB::User().usernameSetted);
    field.editButton->OnClickListener.Invoke();
    Step();
    EXPECT_EQ(TextEntry::Text(), PlayerDB::User().Username()) << "the entry starts on the name shown";
    EXPECT_EQ(TextEntry::CurrentOptions().maxUnits, UsernameInputField::CharacterLimit);
    EXPECT_FALSE(TextEntry::CurrentOptions().multiLine);
    // The entry is confirmed without typing, so the text that comes back equals the stored name
    // and the flag must stay false.
    TextEntry::End(true);
    Step(2);
    EXPECT_FALSE(PlayerDB::User().usernameSetted) << "the same name is no choice";
}

TEST_F(UsernameInputFieldTest, TheEditAppliesTheNameRulesAndTheLength) {
    struct Row {
        const char* typed;
        std::string stored;    // afterwards
        const char* noticeKey; // or null
        bool accepted;
    };
    // Length is counted after trimming: "  Abcd  " is eight units typed but four kept, one short
    // of the minimum of five. "Mira!" has exactly five, so it gets past the length and is refused
    // for its character. The sixteen letters ending in p are cut to fifteen by the entry and then
    // accepted, without a notice.
    const Row rows[] = {
        {"Abc", "Mira Lo", "Notify.Error.UsernameLimit", false},
        {"Abcd", "Mira Lo", "Notify.Error.UsernameLimit", false},
        {"  Abcd  ", "Mira Lo", "Notify.Error.UsernameLimit", false},
        {"Abcde", "Abcde", nullptr, true},
        {"  Racer Two  ", "Racer Two", nullptr, true},
        {"Abcdefghijklmno", "Abcdefghijklmno", nullptr, true},
        {"Abcdefghijklmnop", "Abcdefghijklmno", nullptr, true}, // the entry holds 15 units
        {"Mira!", "Mira Lo", "Notify.Error.InvalidUsername", false},
        {"Rene\xCC\x81e", "Mira Lo", "Notify.Error.InvalidUsername", false},
    };
    UsernameInputField& field = MakeField();
    for (const Row& row : rows) {
        // Name, notice and record are put back before the next row, so a refused row must end on
        // "Mira Lo" and cannot pass on what the row before it left.
        PlayerDB::User().SetUsername("Mira Lo");
        Module::UI::Notify::Close();
        changed.reset();
        Type(field, row.typed);
        EXPECT_EQ(PlayerDB::User().Username(), row.stored) << row.typed;
        EXPECT_EQ(Shown(field), row.stored) << row.typed;
        // A refusal also raises onChange, carrying the name that was kept and false. The assertion
        // is fatal because the next lines read through the optional.
        ASSERT_TRUE(changed.has_value()) << row.typed;
        EXPECT_EQ(changed->first, row.stored) << row.typed;
        EXPECT_EQ(changed->second, row.accepted) << row.typed;
        EXPECT_EQ(Notice(), row.noticeKey ? Strings::Localize(row.noticeKey) : "") << row.typed;
    }
}

TEST_F(UsernameInputFieldTest, CancelAndSpacesOnlyChangeNothing) {
    PlayerDB::User().SetUsername("Mira Lo");
    UsernameInputField& field = MakeField();
    // "Racer Two" would be accepted if confirmed, so only the cancel can keep it out.
    Type(field, "Racer Two", false);
    // Spaces trim to nothing, which counts as no edit and not as a name that is too short, so
    // neither a notice nor onChange follows.
    Type(field, "    ");
    EXPECT_EQ(PlayerDB::User().Username(), "Mira Lo");
    EXPECT_EQ(Shown(field), "Mira Lo");
    // The record is not reset between the two edits, so this one check covers both.
    EXPECT_FALSE(changed.has_value());
    EXPECT_EQ(Notice(), "");
}

} // namespace
