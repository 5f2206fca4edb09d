#pragma once

#include "ui/overlays/DialogRecord.h"

#include <string>

namespace Module::UI {

// The general dialog: up to three buttons (positive, negative, close), each with its own action. Built with chained
// calls and shown by Display:
//     ConfirmationDialog::Create(titleKey, messageKey).SetPositiveButton({}, onYes).SetCloseButton().Display();
class ConfirmationDialog : public DialogRecord {
public:
    ConfirmationDialog(std::string title, std::string message) : DialogRecord(std::move(title), std::move(message)) {}

    static ConfirmationDialog Create(const std::string& title, const std::string& message);

    // Shows the positive button with the key ("Button.CONFIRM" for none); the action is added to its event.
    ConfirmationDialog& SetPositiveButton(const std::string& buttonKey, const Callback<>& action = {});
    // Shows the negative button with the key ("Button.CANCEL" for none); the action is added to its event.
    ConfirmationDialog& SetNegativeButton(const std::string& buttonKey, const Callback<>& action = {});
    // Shows the close button, which the back key also presses; the callback is added to its event.
    ConfirmationDialog& SetCloseButton(const Callback<>& callback = {});

    void Display() const;

    using DialogRecord::SetCloseButtonActive;
    using DialogRecord::SetCloseButtonEvent;
    using DialogRecord::SetMessage;
    using DialogRecord::SetNegativeButtonActive;
    using DialogRecord::SetNegativeButtonEvent;
    using DialogRecord::SetNegativeButtonText;
    using DialogRecord::SetPositiveButtonActive;
    using DialogRecord::SetPositiveButtonEvent;
    using DialogRecord::SetPositiveButtonText;
    using DialogRecord::SetTitle;
};

} // namespace Module::UI
