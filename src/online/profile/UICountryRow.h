#pragma once

#include "engine/core/Object.h"
#include "ui/widgets/UIOstrelButton.h"

#include <memory>
#include <string>

class UIOstrelSprite;

namespace Module::Core::Extra {
class Country;
}

namespace Module::Online {

// One recycled row of the country picker: the flag and name of a country, marked when it is the player's; a click
// chooses it. Template data: {"type": "UICountryRow", child paths "selected", "flag" and "label"} on top of the
// button's.
class UICountryRow : public UI::UIOstrelButton {
public:
    static constexpr const char* TypeName = "UICountryRow";

    engine::Ref<::UIOstrelSprite> selected;
    engine::Ref<::UIOstrelSprite> Flag;
    std::shared_ptr<Core::Extra::Country> country;

    void Set(std::shared_ptr<Core::Extra::Country> shown);
    void ButtonClick() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    std::string selectedPath = "Selected";
    std::string flagPath = "Flag";
    std::string labelPath = "Label";
};

} // namespace Module::Online
