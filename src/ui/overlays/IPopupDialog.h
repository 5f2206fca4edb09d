#pragma once

#include "foundation/Callback.h"

#include <string>

namespace Module::UI {

// What the dialog menu shows: the texts (localization keys), which buttons are shown, the buy button's price, and
// each button's action.
class IPopupDialog {
public:
    virtual ~IPopupDialog() = default;

    virtual const std::string& Title() const = 0;
    virtual const std::string& Message() const = 0;
    virtual const std::string& PositiveButtonText() const = 0;
    virtual const std::string& NegativeButtonText() const = 0;
    virtual bool PositiveButtonActive() const = 0;
    virtual bool NegativeButtonActive() const = 0;
    // Also lets the back key close the dialog.
    virtual bool CloseButtonActive() const = 0;
    virtual const std::string& PriceTag() const = 0;
    // The positive button is the buy button.
    virtual bool IsPurchasable() const = 0;
    // -1: PriceTag is a store price text; otherwise a FundType and PriceTag is the amount.
    virtual int CurrencyType() const = 0;
    virtual const Callback<>& PositiveButtonEvent() const = 0;
    virtual const Callback<>& NegativeButtonEvent() const = 0;
    // Also run by the back key.
    virtual const Callback<>& CloseButtonEvent() const = 0;
};

} // namespace Module::UI
