/*
 * Installs the localization service and asks it for languages and texts through
 * LocalizationServices, the way the player data does. The last test runs the language step of the
 * save migration on top of it.
 */
#include "ui/localization/LocalizationService.h"

#include "data/migration/VersionSteps.h"
#include "data/records/PlayerSettingsData.h"
#include "support/ScopedEnvironment.h"
#include "ui/localization/LocalizationTest.h"

#include <gtest/gtest.h>

namespace {

using Module::Localization::LocalizationService;

// The player data's language services, as the shipped content answers them.
class LocalizationServiceTest : public testing_support::LocalizationTest {
protected:
    // The base comes first, so that the service is installed on a fresh engine; TearDown goes the
    // opposite way.
    void SetUp() override {
        LocalizationTest::SetUp();
        LocalizationService::Install();
    }
    void TearDown() override {
        LocalizationServices::Install(nullptr);
        LocalizationTest::TearDown();
    }
};

// The fixture's own content folder is not used here, so the Turkish "Para" comes from the shipped
// table.
TEST_F(LocalizationServiceTest, OffersTheManagersLanguagesAndTexts) {
    EXPECT_EQ(LocalizationServices::Current().Languages(),
              (std::vector<std::string>{"DE", "EN", "ES", "FR", "ID", "IT", "PT", "TR"}));
    EXPECT_EQ(LocalizationServices::Current().Localize("Cash"), "Cash");
    Module::Localization::Manager::SetLanguage("TR");
    EXPECT_EQ(LocalizationServices::Current().Localize("Cash"), "Para");
}

// A stored "English" or an unknown name gives way to the device language. An Italian locale makes
// that visible as IT, which could not be mistaken for a plain fallback to English.
TEST_F(LocalizationServiceTest, OldSavesRepairTheirLanguageAgainstTheEightLanguages) {
    testing_support::ScopedEnvironment environment;
    environment.Set("LC_ALL", "it_IT.UTF-8");
    for (const auto& [stored, code] : std::vector<std::pair<std::string, std::string>>{
             {"Deutsch", "DE"}, {"Türkçe", "TR"}, {"Indonesian", "ID"}, {"English", "IT"}, {"Klingon", "IT"}}) {
        PlayerSettingsData settings;
        settings.language = stored;
        VersionSteps::MigrateLanguage(settings);
        EXPECT_EQ(settings.language, code) << stored;
    }
}

} // namespace
