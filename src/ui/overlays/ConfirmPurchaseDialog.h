#pragma once

#include "data/records/Currency.h"
#include "ui/overlays/DialogRecord.h"

#include <string>

namespace Module::UI {

// A purchase confirmation: the positive button is a buy button with a price (a store price text, or an amount of an
// in-game currency), and the dialog always has a close button.
class ConfirmPurchaseDialog : public DialogRecord {
public:
    // A missing title becomes "Dialog.Title.ConfirmPurchase"; currencyType -1 makes the price a store price text.
    ConfirmPurchaseDialog(const std::string& title, std::string message, int currencyType, std::string priceTag);

    // A real-money purchase at the store's price text.
    static ConfirmPurchaseDialog CreateConfirmRealPurchase(const std::string& message, const std::string& price);
    static ConfirmPurchaseDialog CreateIngamePurchase(const std::string& title, const std::string& message,
                                                      FundType priceType, int price);

    ConfirmPurchaseDialog& SetPositiveButton(const std::string& buttonKey, const Callback<>& action = {});
    ConfirmPurchaseDialog& SetCloseButton(const Callback<>& callback = {});

    const std::string& PriceTag() const override { return priceTag; }
    bool IsPurchasable() const override { return true; }
    int CurrencyType() const override { return currencyType; }

    // Shows the dialog, with a close button whatever was set.
    void Display();

    using DialogRecord::SetCloseButtonActive;
    using DialogRecord::SetCloseButtonEvent;
    using DialogRecord::SetMessage;
    using DialogRecord::SetPositiveButtonActive;
    using DialogRecord::SetPositiveButtonEvent;
    using DialogRecord::SetPositiveButtonText;
    using DialogRecord::SetTitle;

private:
    int currencyType = -1;
    std::string priceTag;
};

} // namespace Module::UI
