#pragma once

#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

// Asks, then opens the publisher's privacy policy in the browser.
class PrivacyPolicyButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "PrivacyPolicyButton";

    void ButtonClick() override;
};

} // namespace Module::UI
