#pragma once

#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

// Opens the host popup with the host's queued messages.
class HostButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "HostButton";

    void ButtonClick() override;
};

} // namespace Module::UI
