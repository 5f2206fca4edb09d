/*
 * Tests the menu in which a new player picks a name and country before reaching the main menu. The
 * fixture puts the game manager into the profile creation phase, and each test opens the menu
 * there, changes the shared player record and then triggers a click, a Back press or a field
 * event. Results are read from the record, the manager's phase and whether the menu or picker
 * still exists.
 */
#include "online/profile/CreateProfileMenu.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/time/Time.h"
#include "online/OnlineComponents.h"
#include "online/profile/CountrySelector.h"
#include "online/profile/UICountryPicker.h"
#include "online/profile/UsernameInputField.h"
#include "race/flow/GameManagerFixture.h"
#include "ui/widgets/UIHighlightButton.h"

#include "ProfileCatalogueSlots.h"

#include <gtest/gtest.h>

namespace {

using Module::Core::Phase;
using Module::Online::CreateProfileMenu;
using Module::Online::UICountryPicker;

// The creation menu from its content template over the game manager, after the first race.
class CreateProfileMenuTest : public game_manager_test::GameManagerFixture {
protected:
    // The components are registered before any menu is shown, because the menu is built from a
    // content template that refers to them. Progress and phase are then set to the point where
    // profile creation takes place.
    void SetUp() override {
        GameManagerFixture::SetUp();
        Module::Online::RegisterOnlineComponents();
        PlayerDB::Misc().SetTutorialProgress(TutorialProgress::CreateProfile);
        Enter(Phase::CREATE_PROFILE);
    }

    // Showing is not immediate, so this polls until the instance exists, then runs another half
    // second to let the menu settle before a test touches it.
    CreateProfileMenu& Open() {
        CreateProfileMenu::Show();
        EXPECT_TRUE(RunUntil([] { return CreateProfileMenu::Instance() != nullptr; }));
        RunSeconds(0.5);
        return *CreateProfileMenu::Instance();
    }
    static bool Shown(const engine::Component* part) { return part && part->GetSceneObject().ActiveInHierarchy(); }

    online_tests::ProfileCatalogueSlots profileCatalogues;
};

TEST_F(CreateProfileMenuTest, ASignedOutPlayerSeesTheLocalNoteAndOneSignInButton) {
    // A slowed clock left over from a race must not carry into the menu; opening it puts the scale
    // back to 1.
    engine::Time::SetTimeScale(0.3f);
    CreateProfileMenu& menu = Open();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(menu.localSaveInfo->ActiveInHierarchy());
    EXPECT_TRUE(Shown(menu.gmsSignInButton.Get()));
    EXPECT_FALSE(Shown(menu.appleSignInButton.Get()));
    EXPECT_NE(menu.usernameField.Get(), nullptr);
    EXPECT_NE(menu.countrySelector.Get(), nullptr);
}

// The first click finds no chosen name, so menu and phase stay as they are. With a name stored,
// the same click closes the menu, moves on to the main menu and advances the tutorial progress to
// 3. An ID that is already filled in survives this.
TEST_F(CreateProfileMenuTest, CreateNeedsAChosenNameAndKeepsAnExistingId) {
    CreateProfileMenu& menu = Open();
    menu.OnCreateClick();
    RunFrames(2);
    ASSERT_NE(CreateProfileMenu::Instance(), nullptr) << "no name chosen yet";
    EXPECT_EQ(manager->phase, Phase::CREATE_PROFILE);

    PlayerDB::User().SetUsername("Mira Lo");
    PlayerDB::User().ID = "kept-id";
    menu.OnCreateClick();
    ASSERT_TRUE(RunUntil([] { return CreateProfileMenu::Instance() == nullptr; }));
    EXPECT_EQ(manager->phase, Phase::MAIN_MENU);
    EXPECT_EQ(PlayerDB::User().ID, "kept-id");
    EXPECT_EQ(static_cast<int>(PlayerDB::Misc().GetTutorialProgress()), 3);
}

TEST_F(CreateProfileMenuTest, ALocalProfileGetsTheDevicesId) {
    CreateProfileMenu& menu = Open();
    PlayerDB::User().SetUsername("Ren Sato");
    // An empty ID is what makes the create step fill one in, here from ServiceID.
    PlayerDB::User().ID.clear();
    menu.OnCreateClick();
    ASSERT_TRUE(RunUntil([] { return CreateProfileMenu::Instance() == nullptr; }));
    EXPECT_EQ(PlayerDB::User().ID, PlayerDB::User().ServiceID());
    EXPECT_FALSE(PlayerDB::User().ID.empty());
}

// Back with no picker open is swallowed, so the player cannot leave without a profile. With the
// picker open, the same call closes just the picker and stores no country.
TEST_F(CreateProfileMenuTest, BackOnlyCancelsAnOpenPicker) {
    CreateProfileMenu& menu = Open();
    menu.OnBackPressed();
    RunFrames(2);
    ASSERT_NE(CreateProfileMenu::Instance(), nullptr);
    menu.countrySelector->OpenSelector();
    RunFrames(2);
    ASSERT_NE(UICountryPicker::current.Get(), nullptr);
    menu.OnBackPressed();
    RunFrames(2);
    EXPECT_EQ(UICountryPicker::current.Get(), nullptr);
    EXPECT_NE(CreateProfileMenu::Instance(), nullptr);
    EXPECT_FALSE(PlayerDB::User().countrySetted);
}

TEST_F(CreateProfileMenuTest, AChosenNameWithoutACountryOpensThePickerAndTheCountryHighlightsCreate) {
    CreateProfileMenu& menu = Open();
    PlayerDB::User().SetUsername("Kaia Voss");
    // The field's event is raised by hand, so the name has to be in the player record already, as
    // it would be after a real entry.
    menu.usernameField->onChange.Invoke("Kaia Voss", true);
    RunFrames(2);
    ASSERT_NE(UICountryPicker::current.Get(), nullptr);
    UICountryPicker& picker = *UICountryPicker::current;
    // A click on a country goes through the picker's own handler, which stores it and lets the
    // menu enable its create button.
    picker.CountryClicked(picker.countries.back());
    RunFrames(2);
    EXPECT_TRUE(PlayerDB::User().countrySetted);
    EXPECT_TRUE(menu.saveButton->IsInteractable());
}

} // namespace
