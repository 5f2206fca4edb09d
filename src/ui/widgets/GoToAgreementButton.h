#pragma once

#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

// Opens the privacy policy or the terms of use in the browser without asking, after the DestroyOnClick beside it
// has removed its target.
//
// Template data: the button's, plus "isPrivacy".
class GoToAgreementButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "GoToAgreementButton";

    bool isPrivacy = false;

    void ButtonClick() override;
    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::UI
