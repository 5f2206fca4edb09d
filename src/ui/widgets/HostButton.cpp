/*
 * Runs the base button's click first, then shows the host.
 */
#include "ui/widgets/HostButton.h"

#include "ui/widgets/UIHost.h"

namespace Module::UI {

void HostButton::ButtonClick() {
    UIOstrelButton::ButtonClick();
    UIHost::Show({});
}

} // namespace Module::UI
