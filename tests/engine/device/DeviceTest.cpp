/*
 * Checks what the game learns about the machine it runs on: a lasting id, the language, the model
 * and the operating system. The id tests build a new DataFolder over the same temporary folder for
 * each call, so an id that survives between calls has to come from disk. Language is tested in two
 * layers: first the mapping from locale text to a name, then the choice among environment
 * variables.
 */
#include "engine/device/Device.h"
#include "engine/storage/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>

namespace {

using engine::Device;
using testing_support::TempFolder;

// Accepts the lower-case text form of a version 4 UUID: the third group starts with 4, the fourth
// with 8, 9, a or b. regex_match must cover the whole string, so a stray blank or newline fails
// too.
bool IsGuid(const std::string& id) {
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(id, guid);
}

TEST(DeviceIdTest, MadeOnceAndKeptInTheDataFolder) {
    TempFolder temp;
    const std::string first = Device::LoadOrCreateIdentifier(engine::DataFolder(temp.Path()));
    EXPECT_TRUE(IsGuid(first)) << first;
    EXPECT_EQ(Device::LoadOrCreateIdentifier(engine::DataFolder(temp.Path())), first);
    // The list is compared exactly, so a temporary file left behind by writing the id would fail
    // here.
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"device_id"});

    TempFolder fresh;
    const std::string other = Device::LoadOrCreateIdentifier(engine::DataFolder(fresh.Path()));
    EXPECT_TRUE(IsGuid(other));
    EXPECT_NE(other, first);
}

TEST(DeviceIdTest, AStoredIdIsReadWithoutSurroundingBlanks) {
    TempFolder temp;
    ASSERT_TRUE(engine::AtomicFile::Write(temp.Path() / "device_id", engine::ToBytes("  Phone-42\n")).Succeeded());
    EXPECT_EQ(Device::LoadOrCreateIdentifier(engine::DataFolder(temp.Path())), "Phone-42");
}

TEST(DeviceIdTest, AnUnreadableIdIsKeptAsideAndReplaced) {
    // Control characters and 65 letters are refused, although "Phone-42" above shows that a stored
    // id need not be a GUID.
    for (std::string content : {std::string(""), std::string("\x01\x02 id"), std::string(65, 'a')}) {
        TempFolder temp;
        ASSERT_TRUE(engine::AtomicFile::Write(temp.Path() / "device_id", engine::ToBytes(content)).Succeeded());
        testing_support::LogCapture log;
        const std::string id = Device::LoadOrCreateIdentifier(engine::DataFolder(temp.Path()));
        EXPECT_TRUE(IsGuid(id));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        const auto entries = temp.Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], "device_id");
        EXPECT_TRUE(entries[1].starts_with("device_id.corrupt-")) << entries[1];
        // A second read gives the same id only if the replacement was stored.
        EXPECT_EQ(Device::LoadOrCreateIdentifier(engine::DataFolder(temp.Path())), id);
    }
}

TEST(DeviceIdTest, AnOverrideStandsInUntilRestored) {
    const auto previous = Device::OverrideUniqueIdentifier("dev_device");
    EXPECT_EQ(Device::UniqueIdentifier(), "dev_device");
    Device::OverrideUniqueIdentifier("");
    EXPECT_EQ(Device::UniqueIdentifier(), "");
    // The override is static and outlasts this test, so the earlier one is put back for the tests
    // that follow.
    EXPECT_EQ(Device::OverrideUniqueIdentifier(previous), std::optional<std::string>(""));
}

struct LocaleCase {
    const char* locale;
    const char* language;
};

class LanguageTable : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageTable, LocaleGivesTheLanguageName) {
    EXPECT_EQ(Device::LanguageFromLocale(GetParam().locale), GetParam().language);
}

// Encoding, modifier and letter case make no difference: "tr_TR.UTF-8" and "TR" both give Turkish.
// For Chinese the region or script decides between the two names.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageTable,
    testing::Values(LocaleCase{"", "English"}, LocaleCase{"C", "English"}, LocaleCase{"POSIX", "English"},
                    LocaleCase{"C.UTF-8", "English"}, LocaleCase{"en_US.UTF-8", "English"},
                    LocaleCase{"tr_TR.UTF-8", "Turkish"}, LocaleCase{"TR", "Turkish"},
                    LocaleCase{"de_DE@euro", "German"}, LocaleCase{"fr", "French"},
                    LocaleCase{"pt_BR.utf8", "Portuguese"}, LocaleCase{"es_MX", "Spanish"},
                    LocaleCase{"it_IT", "Italian"}, LocaleCase{"id_ID", "Indonesian"}, LocaleCase{"nb_NO", "Norwegian"},
                    LocaleCase{"sr_RS@latin", "SerboCroatian"}, LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
                    LocaleCase{"zh_TW.UTF-8", "ChineseTraditional"}, LocaleCase{"zh-Hant", "ChineseTraditional"},
                    LocaleCase{"ja_JP", "Japanese"}, LocaleCase{"xx_YY", "Unknown"}, LocaleCase{"klingon", "Unknown"}));

// Variables are added from the weakest to the strongest and the earlier ones stay set, so each
// change of language proves precedence. They are cleared first to keep the host's own locale out
// of the result.
TEST(SystemLanguageTest, LcAllThenLcMessagesThenLang) {
    testing_support::ScopedEnvironment environment;
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", nullptr);
    EXPECT_EQ(Device::SystemLanguage(), "English");
    environment.Set("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "Turkish");
    environment.Set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "French");
    environment.Set("LC_ALL", "");
    EXPECT_EQ(Device::SystemLanguage(), "French");
    environment.Set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "German");
}

TEST(DeviceModelTest, TheFirmwareNameElseLinuxPc) {
    TempFolder temp;
    const auto file = temp.Path() / "product_name";
    EXPECT_EQ(Device::ModelFromFile(file), "Linux PC");
    std::ofstream(file) << "  \n";
    EXPECT_EQ(Device::ModelFromFile(file), "Linux PC");
    // The temporary stream closes at the end of the statement, so the text is on file before it is
    // read. Only the first line counts, without its outer blanks.
    std::ofstream(file) << " Trail Book 14 \nsecond line\n";
    EXPECT_EQ(Device::ModelFromFile(file), "Trail Book 14");
    EXPECT_FALSE(Device::Model().empty());
}

TEST(DeviceModelTest, TheOperatingSystemNamesTheKernel) {
    EXPECT_NE(Device::OperatingSystem().find("Linux"), std::string::npos) << Device::OperatingSystem();
}

} // namespace
