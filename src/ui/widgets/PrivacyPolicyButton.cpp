/*
 * Ties a button click to the confirmation for the privacy page.
 */
#include "ui/widgets/PrivacyPolicyButton.h"

#include "ui/widgets/Links.h"

namespace Module::UI {

void PrivacyPolicyButton::ButtonClick() {
    Links::AskOpenURL(Links::PrivacyUrl());
}

} // namespace Module::UI
