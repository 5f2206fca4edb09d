/*
 * Draws the player's country and lets a picker change it. OnCreate finds the children and calls
 * Refresh, while the edit button is listened to only between OnEnable and OnDisable. The picker is
 * made by the first OpenSelector that can do so and kept for later ones. Its choice comes back
 * through OnCountrySelected, which stores it, redraws and tells the listeners.
 */
#include "online/profile/CountrySelector.h"

#include "data/PlayerDB.h"
#include "data/records/ICountry.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "foundation/utils/HierarchyUtil.h"
#include "modes/extra/Countries.h"
#include "online/profile/UICountryPicker.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/TemplateReference.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::Online {

using Core::Extra::Countries;
using Core::Extra::Country;

void CountrySelector::Deserialize(const engine::Json& data) {
    editCountryPath = engine::JsonValue(data, "editCountry", editCountryPath);
    countryLabelPath = engine::JsonValue(data, "countryLabel", countryLabelPath);
    flagPath = engine::JsonValue(data, "flag", flagPath);
    pickerPrefab = UI::LoadTemplate(data, "pickerPrefab");
}

void CountrySelector::OnCreate() {
    const engine::SceneObject& owner = GetSceneObject();
    editCountry = UI::FindTemplatePart<UI::UIOstrelButton>(owner, editCountryPath);
    countryLabel = UI::FindTemplatePart<::UIOstrelLabel>(owner, countryLabelPath);
    flag = UI::FindTemplatePart<::UIOstrelSprite>(owner, flagPath);
    Refresh();
}

void CountrySelector::OnEnable() {
    if (editCountry) {
        editCountry->AddListener(Callback<>(this, &CountrySelector::OpenSelector));
    }
}

void CountrySelector::OnDisable() {
    if (editCountry) {
        editCountry->RemoveListener(Callback<>(this, &CountrySelector::OpenSelector));
    }
}

void CountrySelector::OnDestroy() {
    // The picker hangs under the menus' root, not below this component, so it has to be destroyed
    // separately.
    if (picker) {
        engine::Destroy(&picker->GetSceneObject());
    }
}

void CountrySelector::Refresh() {
    const std::shared_ptr<const ICountry> own = PlayerDB::User().GetCountry();
    // When the lookup gives no country, the label and the flag stay as they are.
    if (const std::shared_ptr<Country> country = Countries::GetCountry(own ? own->CountryCode() : "")) {
        Show(*country);
    }
}

void CountrySelector::Show(const Country& country) {
    if (countryLabel) {
        countryLabel->SetTextRaw(country.GetName());
    }
    if (flag) {
        flag->SetAtlas(Country::GetAtlas());
        flag->SetSpriteName(country.spriteName);
        flag->SetEnabled(true);
    }
}

void CountrySelector::OpenSelector() {
    // An existing picker is only shown again. Its listener was added when it was made, and adding
    // it on each opening could run the handler more than once.
    if (picker) {
        picker->GetSceneObject().SetActive(true);
        return;
    }
    UI::MenuSystem* menus = UI::MenuSystem::Instance();
    if (pickerPrefab == nullptr || menus == nullptr) {
        return;
    }
    picker = &OstrelLib::Utils::HierarchyUtil::Create<UICountryPicker>(*pickerPrefab, menus->RootTransform());
    picker->OnCountrySelected.Add(this, &CountrySelector::OnCountrySelected);
}

void CountrySelector::OnCountrySelected(std::shared_ptr<Country> country) {
    if (!country) {
        return;
    }
    PlayerDB::User().SetCountry(country);
    Show(*country);
    // Comes last, so a listener that reads the player's data finds the new country there.
    OnChanged.Invoke();
}

} // namespace Module::Online
