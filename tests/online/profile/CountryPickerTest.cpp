/*
 * Tests the country picker both as a pure calculation and as a running list opened from a
 * selector. The fixture builds the selector by hand, and its tests reach the picker through the
 * selector's edit button, then choose or cancel and look at the stored country, the label and the
 * change count. Player record and country catalogue are shared state, so a test sets the country
 * before opening the picker, which positions its list from it.
 */
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/ICountry.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Culture.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWrapContent.h"
#include "modes/extra/Countries.h"
#include "online/profile/CountrySelector.h"
#include "online/profile/UICountryPicker.h"
#include "online/profile/UICountryRow.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include "ProfileCatalogueSlots.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

using Module::Core::Extra::Countries;
using Module::Online::CountrySelector;
using Module::Online::UICountryPicker;

// In the middle of the list the first item is the position minus 4, so 20 gives 16 and 42 gives
// 38. For the last three of 46 countries it is position - rows + 2, so 45 gives 45 - 10 + 2 = 37.
// Position 4 would give 0, which is already the top, so no item is returned, and a country that
// was not found (-1) is treated the same way.
TEST(CountryPickerScroll, TheListOpensNearThePlayersCountry) {
    // Position, countries, rows, first item shown (nothing: the list stays at its top).
    const std::tuple<int, int, int, std::optional<int>> rows[] = {
        {45, 46, 10, 37}, {43, 46, 10, 35}, {42, 46, 10, 38}, {20, 46, 10, 16},
        {5, 46, 10, 1},   {4, 46, 10, {}},  {0, 46, 10, {}},  {-1, 46, 10, {}},
    };
    for (const auto& [position, count, rowCount, first] : rows) {
        EXPECT_EQ(UICountryPicker::InitialScrollItem(position, count, rowCount), first) << position;
    }
}

// A selector built in code under the menu root, opening the content's picker over the catalogue.
class CountryPickerTest : public online_tests::OnlineMenuTest {
protected:
    CountryPickerTest() : OnlineMenuTest(std::vector<std::string>{}) {}

    // The object stays inactive until its button, label and picker prefab are in place, so the
    // selector starts up with its parts present. The tests later use editCountry and countryLabel
    // without assigning them, so the child names matter.
    void SetUp() override {
        OnlineMenuTest::SetUp();
        engine::SceneObject& object = engine::SceneObject::Create("Country");
        object.SetActive(false);
        engine::SceneObject& edit = engine::SceneObject::Create("EditCountry");
        edit.GetTransform().SetParent(&object.GetTransform(), false);
        edit.AddComponent<Module::UI::UIOstrelButton>();
        engine::SceneObject& shown = engine::SceneObject::Create("CountryLabel");
        shown.GetTransform().SetParent(&object.GetTransform(), false);
        shown.AddComponent<UIOstrelLabel>();
        selector = &object.AddComponent<CountrySelector>();
        selector->pickerPrefab = engine::Prefab::Load("ui_CountryPicker");
        object.SetActive(true);
        // Counts reports from the selector, which lets a test tell a picker that closed with a
        // report from one that merely closed.
        selector->OnChanged.Add(this, [this] { ++changes; });
    }

    // Goes through the real button listener rather than calling the picker, then gives it two
    // frames to appear.
    UICountryPicker& Open() {
        selector->editCountry->OnClickListener.Invoke();
        Step(2);
        EXPECT_NE(UICountryPicker::current.Get(), nullptr);
        return *UICountryPicker::current;
    }
    // The scroll view above the wrapper moves its own transform, so its local y is the scroll
    // distance: 0 at the top, growing by one itemSize for each item scrolled past.
    static float ListPosition(const UICountryPicker& picker) {
        return picker.wrapper->GetSceneObject().FindInParents<engine::UIScrollView>()->GetTransform().LocalPosition().y;
    }

    // The player's country; the catalogue's first one until another is chosen.
    static std::string OwnCode() {
        const auto own = PlayerDB::User().GetCountry();
        return own ? own->CountryCode() : Countries::GetCountry("")->Code;
    }

    CountrySelector* selector = nullptr;
    online_tests::ProfileCatalogueSlots profileCatalogues;
    int changes = 0;
};

TEST_F(CountryPickerTest, TheRowsShowTheSortedCountriesAndAClickStoresOne) {
    UICountryPicker& picker = Open();
    ASSERT_EQ(picker.rows.size(), 10u);
    // Neighbours are compared with the current culture, as the sort must follow displayed names
    // and not codes. Equal names are allowed.
    for (std::size_t i = 1; i < picker.countries.size(); ++i) {
        EXPECT_LE(
            engine::Culture::Current().Compare(picker.countries[i - 1]->GetName(), picker.countries[i]->GetName()), 0);
    }
    EXPECT_EQ(picker.rows[3]->country, picker.countries[3]);
    EXPECT_EQ(picker.rows[3]->label->Text(), picker.countries[3]->GetName());
    // Held in a local because the click closes the picker, and its rows cannot be read after that.
    const auto chosen = picker.rows[3]->country;
    picker.rows[3]->ButtonClick();
    Step(2);
    EXPECT_EQ(UICountryPicker::current.Get(), nullptr);
    EXPECT_EQ(PlayerDB::User().GetCountry()->CountryCode(), chosen->Code);
    EXPECT_TRUE(PlayerDB::User().countrySetted);
    EXPECT_EQ(selector->countryLabel->Text(), chosen->GetName());
    EXPECT_EQ(changes, 1);
}

// The first visit leaves with Back, the second clicks the country already stored. Both close the
// picker and raise one report, yet countrySetted stays false, so neither counts as a choice by the
// player.
TEST_F(CountryPickerTest, CancelAndTheStoredCountryChangeNothingButReport) {
    for (int visit = 0; visit < 2; ++visit) {
        UICountryPicker& picker = Open();
        const std::string own = OwnCode();
        if (visit == 0) {
            picker.OnBackPressed();
        } else {
            picker.CountryClicked(Countries::GetCountry(own));
        }
        Step(2);
        EXPECT_EQ(UICountryPicker::current.Get(), nullptr);
        EXPECT_EQ(OwnCode(), own);
        EXPECT_FALSE(PlayerDB::User().countrySetted);
        EXPECT_EQ(changes, visit + 1);
    }
}

TEST_F(CountryPickerTest, TheListOpensAtTheCountryAndScrollsOverEveryOne) {
    // Sorting first makes indexes into this list agree with the positions the picker works with.
    Countries::OrderByName();
    const auto& sorted = Countries::Instance().countries;
    const int count = static_cast<int>(sorted.size());
    PlayerDB::User().SetCountry(sorted[count - 1]);
    UICountryPicker& picker = Open();
    StepSeconds(2.0f);
    const float itemSize = picker.wrapper->itemSize;
    // Same end-of-list rule as in the table above: with 46 countries this is 45 - 10 + 2 = 37
    // items.
    EXPECT_FLOAT_EQ(ListPosition(picker), static_cast<float>(count - 1 - 10 + 2) * itemSize);
    // The last country is on a row, marked as the player's.
    bool marked = false;
    for (const auto& row : picker.rows) {
        // Inactive rows are skipped, since only a visible row proves that the player can see the
        // mark.
        if (row->GetSceneObject().ActiveSelf() && row->country == sorted[count - 1]) {
            marked = row->selected->GetSceneObject().ActiveSelf();
        }
    }
    EXPECT_TRUE(marked);
    picker.OnBackPressed();
    Step(2);

    // Index 2 is below 5, the lowest position that scrolls the list.
    PlayerDB::User().SetCountry(sorted[2]);
    UICountryPicker& again = Open();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(ListPosition(again), 0.0f) << "a country among the first rows keeps the list at its top";
}

} // namespace
