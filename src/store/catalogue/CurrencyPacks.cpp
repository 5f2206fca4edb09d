/*
 * Names and delivers packs of in-game currency, with one template body serving cash, gold and
 * credits. The fund is a template argument, so it picks both the balance that grows and the name
 * shown after the title. A purchase credits the balance first and books the sale second.
 */
#include "store/catalogue/CurrencyPacks.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "ui/localization/Strings.h"

namespace Module::Store {

namespace {

std::string CurrencyName(FundType fund) {
    switch (fund) {
    case FundType::Gold:
        return Strings::CurrencyGold();
    case FundType::Credits:
        return Strings::CurrencyCredits();
    // Any fund other than gold and credits is named as cash.
    default:
        return Strings::CurrencyCash();
    }
}

} // namespace

template <SkuType Kind, FundType Fund> std::string CurrencyPack<Kind, Fund>::DisplayName() const {
    return title + " " + CurrencyName(Fund);
}

template <SkuType Kind, FundType Fund> void CurrencyPack<Kind, Fund>::SetPurchased() {
    PlayerDB::Inventory().EarnWithoutTrack(Fund, amount, true);
    Sku::SetPurchased();
}

// The member bodies live in this source file, so each pack type must be instantiated here; a new
// alias in the header without its line fails to link.
template class CurrencyPack<SkuType::Cash, FundType::Cash>;
template class CurrencyPack<SkuType::Gold, FundType::Gold>;
template class CurrencyPack<SkuType::Credit, FundType::Credits>;

} // namespace Module::Store
