#pragma once

#include "ui/widgets/UIHighlightButton.h"

namespace Module::UI {

// The on-screen back button: the back key's handling on a click.
class BackButton : public UIHighlightButton {
public:
    static constexpr const char* TypeName = "BackButton";

    UIHighlightButton& HighlightButton() { return *this; }

protected:
    void ButtonClick() override;
};

} // namespace Module::UI
