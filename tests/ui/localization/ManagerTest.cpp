/*
 * Drives the language manager through small tables written to a folder of the test's own. The
 * stored player setting, the list of offered languages and the tables are varied one against the
 * other, and the tests look at the text, the setting, the log and the change events that result.
 * The tests at the end map names and device locales to codes and need no content.
 */
#include "ui/localization/Manager.h"

#include "data/records/PlayerSettingsData.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "ui/localization/LanguageData.h"
#include "ui/localization/LocalizationTest.h"

#include <gtest/gtest.h>

using Module::Localization::Manager;

namespace {

class ManagerTest : public testing_support::LocalizationTest {
protected:
    // The same three tables are written whatever is offered. TR can thus have a table without
    // being offered, and FR can be offered without having one.
    void UseTables(const std::vector<std::string>& languages) {
        UseContent(languages);
        WriteTable("EN", {{"Button.OK", "OK"}, {"Blank", "  "}});
        WriteTable("DE", {{"Button.OK", "Okay"}});
        WriteTable("TR", {{"Button.OK", "Tamam"}});
    }
};

struct RepairCase {
    const char* stored;
    std::vector<std::string> offered;
    const char* language;

    friend void PrintTo(const RepairCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }
};

// ManagerTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class LanguageRepair : public ManagerTest, public testing::WithParamInterface<RepairCase> {};

// Reading has a side effect: the repaired code is also written back to the player's settings.
TEST_P(LanguageRepair, ReadingTheLanguageRepairsTheStoredValue) {
    UseTables(GetParam().offered);
    PlayerDB::Settings().language = GetParam().stored;

    EXPECT_EQ(Manager::Language(), GetParam().language);
    EXPECT_EQ(PlayerDB::Settings().language, GetParam().language);
}

// A value must map to a code and that code must be offered. "Deutsch" becomes DE with {DE, EN} but
// EN when only EN is offered, and the valid code TR becomes EN when it is not in the list.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageRepair,
                         testing::Values(RepairCase{"", {"DE", "EN"}, "EN"}, RepairCase{"Deutsch", {"DE", "EN"}, "DE"},
                                         RepairCase{"Deutsch", {"EN"}, "EN"}, RepairCase{"xx", {"DE", "EN"}, "EN"},
                                         RepairCase{"DE", {"DE", "EN"}, "DE"}, RepairCase{"Türkçe", {"EN", "TR"}, "TR"},
                                         RepairCase{"TR", {"DE", "EN"}, "EN"}));

// An empty list counts as a list of just EN, so the stored DE is repaired as well.
TEST_F(ManagerTest, AManagerWithoutLanguagesOffersEnglish) {
    UseContent({});
    WriteTable("EN", {{"Button.OK", "OK"}});
    PlayerDB::Settings().language = "DE";

    EXPECT_EQ(Manager::Language(), "EN");
    EXPECT_EQ(Manager::Languages(), std::vector<std::string>{"EN"});
}

TEST_F(ManagerTest, LookupGivesTheTextOrTheKeyItself) {
    UseTables({"DE", "EN"});
    testing_support::LogCapture log;

    EXPECT_EQ(Manager::Get("Button.OK"), "OK");
    EXPECT_EQ(Manager::Get("No.Such.Key"), "No.Such.Key");
    EXPECT_TRUE(log.Contains("Localization: No.Such.Key not present in EN"));
    EXPECT_TRUE(Manager::HasValue("Button.OK"));
    EXPECT_FALSE(Manager::HasValue("No.Such.Key"));
    // The key is in the table, but a text of nothing but spaces does not count as a value.
    EXPECT_FALSE(Manager::HasValue("Blank"));
}

TEST_F(ManagerTest, AssigningALanguageStoresItLoadsItAndTellsListenersOnce) {
    UseTables({"DE", "EN"});
    // This lookup loads English before the counting starts, so the events below come from the
    // assignments alone.
    EXPECT_EQ(Manager::Get("Button.OK"), "OK");
    // Must stay a reference: the listener raises the fixture's counter, and a copy would remain 0.
    int& events = CountLocalizeEvents();

    Manager::SetLanguage("DE");
    EXPECT_EQ(PlayerDB::Settings().language, "DE");
    EXPECT_EQ(Manager::Get("Button.OK"), "Okay");
    EXPECT_TRUE(Manager::IsGerman());
    EXPECT_EQ(events, 1);

    // Assigning the language already in use tells no one.
    Manager::SetLanguage("DE");
    EXPECT_EQ(events, 1);
}

TEST_F(ManagerTest, AssigningALanguageThatIsNotOfferedGivesEnglish) {
    UseTables({"DE", "EN"});
    // Moves away from English first, so that the EN below is seen to come from the refused FR and
    // not from the start state.
    Manager::SetLanguage("DE");

    Manager::SetLanguage("FR");

    EXPECT_EQ(PlayerDB::Settings().language, "EN");
    EXPECT_EQ(Manager::Get("Button.OK"), "OK");
}

// FR is offered, so it passes the repair of the setting and fails only when its table is loaded.
// The fallback then changes the setting as well, and listeners hear of it once, not once for each
// table tried.
TEST_F(ManagerTest, AMissingTableFallsBackToEnglishWithOneEvent) {
    UseTables({"DE", "EN", "FR"});
    PlayerDB::Settings().language = "FR";
    testing_support::LogCapture log;
    int& events = CountLocalizeEvents();

    EXPECT_EQ(Manager::Get("Button.OK"), "OK");

    EXPECT_EQ(PlayerDB::Settings().language, "EN");
    EXPECT_EQ(events, 1);
    // Log texts are matched letter for letter, so the manager's message and this line must change
    // together.
    EXPECT_TRUE(log.Contains("Localization: FR asset not found! Default EN will laoded"));
}

// With English itself lacking a table there is nothing left to fall back to, and the key stands in
// for the text.
TEST_F(ManagerTest, WithoutAnyTableEveryLookupGivesItsKey) {
    UseContent({"EN"});
    testing_support::LogCapture log;

    EXPECT_EQ(Manager::Get("Button.OK"), "Button.OK");
    EXPECT_TRUE(log.Contains("Localizartion: No language asset found!"));
}

// "Okay" stays and "Jawohl" is dropped with a single warning. This is the rule for languages other
// than English, where Add lets the later row win.
TEST_F(ManagerTest, TheFirstRowOfARepeatedKeyWinsOnLoad) {
    UseContent({"DE", "EN"});
    WriteTable("EN", {{"Button.OK", "OK"}});
    WriteTable("DE", {{"Button.OK", "Okay"}, {"Button.OK", "Jawohl"}});
    PlayerDB::Settings().language = "DE";
    testing_support::LogCapture log;

    EXPECT_EQ(Manager::Get("Button.OK"), "Okay");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Localization: Button.OK already present in DE asset!"));
}

// The form with a code reads a table even if its language is not offered, as TR here. Where no
// table exists it gives "", not the key as the form without a code does.
TEST_F(ManagerTest, ATableIsReadDirectlyWithoutChangingTheCurrentLanguage) {
    UseTables({"DE", "EN"});
    EXPECT_EQ(Manager::Get("Button.OK"), "OK");

    EXPECT_EQ(Manager::Get("TR", "Button.OK"), "Tamam");
    EXPECT_EQ(Manager::Get("FR", "Button.OK"), "");
    EXPECT_EQ(Manager::Language(), "EN");
    EXPECT_EQ(Manager::Get("Button.OK"), "OK");
}

// Both codes and the languages' names are accepted, and an empty or unknown value gives EN. The
// migration of old saves differs: it turns to the device language for an unknown name.
TEST(ManagerCodes, StoredValuesMapToCodes) {
    for (const auto& [value, code] : std::vector<std::pair<std::string, std::string>>{
             {"", "EN"}, {"DE", "DE"}, {"Türkçe", "TR"}, {"Indonesian", "ID"}, {"Português", "PT"}, {"xx", "EN"}}) {
        EXPECT_EQ(Manager::GetLangCodeFromVal(value), code) << value;
    }
    // Pins the position of Turkish at index 7, so reordering the list fails here.
    EXPECT_STREQ(Manager::code2Lang[7].second, "Türkçe");
}

// The language part decides and the country is ignored: pt_BR gives PT. Japanese and Greek are not
// among the languages and give EN.
TEST(ManagerCodes, DeviceLanguagesMapToCodes) {
    for (const auto& [locale, code] : std::vector<std::pair<const char*, const char*>>{{"en_GB.UTF-8", "EN"},
                                                                                       {"ja_JP.UTF-8", "EN"},
                                                                                       {"el_GR.UTF-8", "EN"},
                                                                                       {"id_ID.UTF-8", "ID"},
                                                                                       {"tr_TR.UTF-8", "TR"},
                                                                                       {"pt_BR.UTF-8", "PT"}}) {
        // Made anew in each round, so that every locale is set in an environment of its own.
        testing_support::ScopedEnvironment environment;
        environment.Set("LC_ALL", locale);
        EXPECT_EQ(Manager::SystemLang2Lang(), code) << locale;
    }
}

} // namespace
