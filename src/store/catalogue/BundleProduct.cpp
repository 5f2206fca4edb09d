/*
 * Prices and grants a bundle from up to three optional packs; a null pack adds neither funds nor
 * price. Purchase credits each fund before the base class books it.
 */
#include "store/catalogue/BundleProduct.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "store/catalogue/Discount.h"
#include "ui/localization/Strings.h"

namespace Module::Store {

void BundleProduct::SetPurchased() {
    const std::pair<FundType, const Sku*> parts[] = {
        {FundType::Cash, cashProduct}, {FundType::Gold, goldProduct}, {FundType::Credits, creditProduct}};
    for (const auto& [fund, part] : parts) {
        if (part != nullptr) {
            PlayerDB::Inventory().EarnWithoutTrack(fund, part->amount, true);
        }
    }
    Sku::SetPurchased();
}

Money BundleProduct::CalculateRealPrice() const {
    Money sum{0, price.decimals};
    for (const Sku* part : {cashProduct, goldProduct, creditProduct}) {
        if (part != nullptr) {
            sum = sum + part->price;
        }
    }
    return sum;
}

std::string BundleProduct::GetRealPrice() const {
    return isoCurrencyCode + CalculateRealPrice().ToCultureText();
}

// Not a plain getter: it overwrites discount on each call, so the field is current only after a
// label was requested with the latest prices.
std::string BundleProduct::GetDiscountLabel(bool shorter) {
    discount = CeilingDiscount(CalculateRealPrice(), price);
    return Strings::LocalizeFormat(shorter ? "Format.Offer_OffShort" : "Format.Offer_Off", discount);
}

} // namespace Module::Store
