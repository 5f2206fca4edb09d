/*
 * Draws one country in a picker row and passes clicks on to the picker. The picker calls Set again
 * whenever the row is reused, so each call must overwrite the mark, flag and name left by the
 * previous country.
 */
#include "online/profile/UICountryRow.h"

#include "data/PlayerDB.h"
#include "data/records/ICountry.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "modes/extra/Countries.h"
#include "online/profile/UICountryPicker.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::Online {

void UICountryRow::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    selectedPath = engine::JsonValue(data, "selected", selectedPath);
    flagPath = engine::JsonValue(data, "flag", flagPath);
    labelPath = engine::JsonValue(data, "label", labelPath);
}

void UICountryRow::OnCreate() {
    UIOstrelButton::OnCreate();
    selected = UI::FindTemplatePart<::UIOstrelSprite>(GetSceneObject(), selectedPath);
    Flag = UI::FindTemplatePart<::UIOstrelSprite>(GetSceneObject(), flagPath);
    // A label the button already has is kept; the path is only a fallback.
    if (!label) {
        label = UI::FindTemplatePart<::UIOstrelLabel>(GetSceneObject(), labelPath);
    }
}

// A null country is stored but leaves the old visuals in place; a click then passes null, which
// CountryClicked ignores.
void UICountryRow::Set(std::shared_ptr<Core::Extra::Country> shown) {
    country = std::move(shown);
    if (!country) {
        return;
    }
    const std::shared_ptr<const ICountry> own = PlayerDB::User().GetCountry();
    // The mark follows the stored profile, and is hidden when the profile has no country.
    UI::SetShown(selected.Get(), own && own->CountryCode() == country->Code);
    if (Flag) {
        Flag->SetAtlas(Core::Extra::Country::GetAtlas());
        Flag->SetSpriteName(country->spriteName);
    }
    SetTextRaw(country->GetName());
}

void UICountryRow::ButtonClick() {
    if (UICountryPicker* picker = GetSceneObject().FindInParents<UICountryPicker>(true)) {
        picker->CountryClicked(country);
    }
}

} // namespace Module::Online
