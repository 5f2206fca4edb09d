/*
 * Builds purchase dialogs whose price is either store text or an amount of in-game currency, and
 * passes them to PopupMenu. A factory fixes the price, chained setters add the buttons, and
 * Display comes last because it shows a copy.
 */
#include "ui/overlays/ConfirmPurchaseDialog.h"

#include "ui/overlays/PopupMenu.h"

#include <memory>

namespace Module::UI {

ConfirmPurchaseDialog::ConfirmPurchaseDialog(const std::string& title, std::string message, int currencyType,
                                             std::string priceTag)
    : DialogRecord(KeyOr(title, "Dialog.Title.ConfirmPurchase"), std::move(message)), currencyType(currencyType),
      priceTag(std::move(priceTag)) {}

ConfirmPurchaseDialog ConfirmPurchaseDialog::CreateConfirmRealPurchase(const std::string& message,
                                                                       const std::string& price) {
    // The empty title selects the default title key, and -1 marks the price as store text.
    return ConfirmPurchaseDialog({}, message, -1, price);
}

ConfirmPurchaseDialog ConfirmPurchaseDialog::CreateIngamePurchase(const std::string& title, const std::string& message,
                                                                  FundType priceType, int price) {
    // The amount travels as text beside its currency number: a price of 250 becomes the tag "250".
    return ConfirmPurchaseDialog(title, message, static_cast<int>(priceType), std::to_string(price));
}

ConfirmPurchaseDialog& ConfirmPurchaseDialog::SetPositiveButton(const std::string& buttonKey,
                                                                const Callback<>& action) {
    AddPositiveButton(buttonKey, action);
    return *this;
}

ConfirmPurchaseDialog& ConfirmPurchaseDialog::SetCloseButton(const Callback<>& callback) {
    AddCloseButton(callback);
    return *this;
}

void ConfirmPurchaseDialog::Display() {
    // Without an active negative button the close button is forced on, before the copy below is
    // made, so the shown dialog carries it.
    if (!negativeButtonActive) {
        closeButtonActive = true;
    }
    PopupMenu::DisplayDialog(std::make_shared<ConfirmPurchaseDialog>(*this), 0.0f);
}

} // namespace Module::UI
