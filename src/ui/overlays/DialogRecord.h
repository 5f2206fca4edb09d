/*
 * Holds a dialog's texts, button flags and callbacks as plain values and hands them out through
 * the IPopupDialog getters. The setters and the Add helpers are protected, so a derived kind fills
 * the record and decides which changes its users may make. Nothing here displays anything or runs
 * a callback; a reader of the interface does both.
 */
#pragma once

#include "ui/overlays/IPopupDialog.h"

#include <string>
#include <utility>

namespace Module::UI {

// The values every dialog record stores; each record kind makes public the setters it allows.
class DialogRecord : public IPopupDialog {
public:
    const std::string& Title() const override { return title; }
    const std::string& Message() const override { return message; }
    const std::string& PositiveButtonText() const override { return positiveButtonText; }
    const std::string& NegativeButtonText() const override { return negativeButtonText; }
    bool PositiveButtonActive() const override { return positiveButtonActive; }
    bool NegativeButtonActive() const override { return negativeButtonActive; }
    bool CloseButtonActive() const override { return closeButtonActive; }
    // Price, purchasability and currency are fixed here to "nothing for sale" and have no setter,
    // so a kind that sells something must override all three getters together.
    const std::string& PriceTag() const override { return NoPrice(); }
    bool IsPurchasable() const override { return false; }
    int CurrencyType() const override { return -1; }
    const Callback<>& PositiveButtonEvent() const override { return positiveButtonEvent; }
    const Callback<>& NegativeButtonEvent() const override { return negativeButtonEvent; }
    const Callback<>& CloseButtonEvent() const override { return closeButtonEvent; }

protected:
    // Inside the parentheses the names mean the parameters, so each string is moved into the
    // member of the same name.
    DialogRecord(std::string title, std::string message) : title(std::move(title)), message(std::move(message)) {}

    void SetTitle(std::string value) { title = std::move(value); }
    void SetMessage(std::string value) { message = std::move(value); }
    void SetPositiveButtonText(std::string value) { positiveButtonText = std::move(value); }
    void SetNegativeButtonText(std::string value) { negativeButtonText = std::move(value); }
    void SetPositiveButtonActive(bool value) { positiveButtonActive = value; }
    void SetNegativeButtonActive(bool value) { negativeButtonActive = value; }
    void SetCloseButtonActive(bool value) { closeButtonActive = value; }
    void SetPositiveButtonEvent(Callback<> value) { positiveButtonEvent = std::move(value); }
    void SetNegativeButtonEvent(Callback<> value) { negativeButtonEvent = std::move(value); }
    void SetCloseButtonEvent(Callback<> value) { closeButtonEvent = std::move(value); }

    // The button's key, or the fallback for none.
    static std::string KeyOr(const std::string& key, const char* fallback) { return key.empty() ? fallback : key; }
    // The positive button shown with the key ("Button.CONFIRM" for none), the action added to its event.
    void AddPositiveButton(const std::string& buttonKey, const Callback<>& action) {
        positiveButtonActive = true;
        positiveButtonText = KeyOr(buttonKey, "Button.CONFIRM");
        // += keeps the actions added before, while the text above is replaced: two calls with "A"
        // and "B" leave the text "B" and both actions.
        positiveButtonEvent += action;
    }
    // Shows the close button and adds to its event, so repeated calls collect callbacks.
    void AddCloseButton(const Callback<>& callback) {
        closeButtonEvent += callback;
        closeButtonActive = true;
    }

    std::string title;
    std::string message;
    std::string positiveButtonText;
    std::string negativeButtonText;
    // With all three flags false a record shows no button until its kind or its user turns one on.
    bool positiveButtonActive = false;
    bool negativeButtonActive = false;
    bool closeButtonActive = false;
    Callback<> positiveButtonEvent;
    Callback<> negativeButtonEvent;
    Callback<> closeButtonEvent;

private:
    // PriceTag returns a reference, so the empty text must outlive the call; a function-local
    // static does.
    static const std::string& NoPrice() {
        static const std::string empty;
        return empty;
    }
};

} // namespace Module::UI
