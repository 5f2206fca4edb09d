#pragma once

#include "ui/overlays/DialogRecord.h"

#include <string>

namespace Module::UI {

// An information dialog: one "Button.OK" button that only closes it. The back key does not close it.
class NoActonDialog : public DialogRecord {
public:
    // A missing title becomes "Dialog.Title.Info".
    NoActonDialog(const std::string& title, std::string message);

    void Display() const;
    static void Display(const std::string& titleKey, const std::string& messageKey);

    using DialogRecord::SetCloseButtonActive;
    using DialogRecord::SetMessage;
    using DialogRecord::SetNegativeButtonActive;
    using DialogRecord::SetPositiveButtonActive;
    using DialogRecord::SetPositiveButtonEvent;
    using DialogRecord::SetPositiveButtonText;
    using DialogRecord::SetTitle;
};

} // namespace Module::UI
