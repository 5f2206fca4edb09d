#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

#include <memory>
#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class Prefab;
}

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Core::Extra {
class Country;
}

namespace Module::Online {

class UICountryPicker;

// The player's country with its flag and a button that opens the country picker over the menus; a choice is
// stored when it differs from the stored country and always raises OnChanged. Template data: {"type":
// "CountrySelector", child paths "editCountry", "countryLabel", "flag", "pickerPrefab" (the picker's template)}.
class CountrySelector : public engine::Component {
public:
    static constexpr const char* TypeName = "CountrySelector";

    engine::Ref<UI::UIOstrelButton> editCountry;
    engine::Ref<::UIOstrelLabel> countryLabel;
    engine::Ref<::UIOstrelSprite> flag;
    engine::Prefab* pickerPrefab = nullptr;
    engine::Ref<UICountryPicker> picker;
    Callback<> OnChanged;

    // Shows the player's country.
    void Refresh();
    void OpenSelector();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(const Core::Extra::Country& country);
    void OnCountrySelected(std::shared_ptr<Core::Extra::Country> country);

    std::string editCountryPath = "EditCountry";
    std::string countryLabelPath = "CountryLabel";
    std::string flagPath = "Flag";
};

} // namespace Module::Online
