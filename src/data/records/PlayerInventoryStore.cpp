// The inventory's store side: offers, purchase records, the premium plan's scaling and deferred purchases.
#include "data/records/PlayerInventoryData.h"

#include "data/PlayerDB.h"
#include "data/records/BundleProduct.h"
#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/VehicleData.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/OnlineServices.h"
#include "data/services/StoreServices.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/math/MathFunctions.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/ParseUtil.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Premium scaling goes through here, so amounts and repair times round the same way: 101 scaled by
// 1.25 is 126.25 and becomes 126.
std::int32_t Scale(std::int32_t amount, float factor) {
    return engine::math::RoundToInt(static_cast<float>(amount) * factor);
}

// Store tokens may arrive with surrounding white space.
std::string Trimmed(const std::string& text) {
    // Both ends are found by position: in two blanks, "ab" and a newline, the first kept position
    // is 2 and the last 3, so the length is 3 - 2 + 1 = 2. Text that is empty or all white space
    // has no first position and must leave early, before the subtraction.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::int32_t Key(SkuType kind) {
    return static_cast<std::int32_t>(kind);
}

// An offer that can no longer be taken up.
bool Ended(const TimedOffer& offer) {
    return offer.IsExpired() || !offer.IsValid();
}

// The first offer in list order that `match` accepts; the empty offer when none.
template <typename Match> TimedOffer FirstOf(const std::vector<TimedOffer>& list, Match match) {
    const auto found = std::find_if(list.begin(), list.end(), match);
    // The result is a copy, so callers may erase the list afterwards and still return the offer.
    return found == list.end() ? TimedOffer::Empty() : *found;
}

// The car group a car or car-bundle product sells; none for other products and for a car not in the catalogue.
std::optional<Module::Cars::CarGroup> CarGroupOf(const Sku* product) {
    // A dynamic_cast of a null pointer gives null, so a product that was not found falls through
    // both tests and ends with no group.
    if (const auto* car = dynamic_cast<const CarProduct*>(product)) {
        return CarCatalogueServices::Current().GetCarGroup(car->carId);
    }
    if (const auto* bundle = dynamic_cast<const CarBundleProduct*>(product)) {
        return bundle->GetCarGroup();
    }
    return std::nullopt;
}

} // namespace

// Works in three steps: refuse a product whose id is already listed, append the new offer, then
// stamp the time of its kind. Those stamps feed CanOfferBundle, CanOfferPremiumCar and
// DetermineCarOfferType, so an offer added to the list by another route would not count in their
// timing.
void PlayerInventoryData::CreateOffer(Sku& product, bool unique) {
    const std::int32_t kind = Key(product.GetSkuType());
    std::vector<TimedOffer>* list = offers.Find(kind);
    if (list != nullptr && !list->empty()) {
        int index = -1;
        // Only the position matters here; the returned offer is dropped. The search compares ids
        // and does not test expiry.
        GetOffer(product, index);
        if (index >= 0) {
            return;
        }
        // Reached only when the product itself is not listed, so `unique` never discards an offer
        // of the same product.
        if (unique) {
            list->clear();
        }
    }
    // Indexed afresh instead of using `list`, which is null when the kind has no entry yet; the
    // index operator creates the entry.
    offers[kind].push_back(TimedOffer::Create(product));
    const std::int64_t now = UTCTime::Time();
    if (product.GetSkuType() == SkuType::Bundle) {
        lastBundleOfferTime = now;
    } else if (const auto* car = dynamic_cast<const CarProduct*>(&product)) {
        lastCarOfferId = car->carId;
        lastCarOfferTime = now;
    } else if (dynamic_cast<const CarBundleProduct*>(&product) != nullptr) {
        lastCarBundleOfferId = product.ID;
        lastCarBundleOfferTime = now;
    }
    // The listener runs last, when the offer is in the list and the stamps are set, so it sees the
    // finished state. An unset callback is skipped.
    if (product.offer && PlayerDB::OnOfferAdded) {
        PlayerDB::OnOfferAdded(product.id);
    }
}

TimedOffer PlayerInventoryData::GetOffer(const Sku& product, int& index) const {
    // Set before the lookup, so that callers read -1 both when the kind has no list and when the
    // id is not in it.
    index = -1;
    const std::vector<TimedOffer>* list = offers.Find(Key(product.GetSkuType()));
    if (list != nullptr) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [&product](const TimedOffer& offer) { return offer.id == product.id; });
        if (found != list->end()) {
            index = static_cast<int>(found - list->begin());
            return *found;
        }
    }
    return TimedOffer::Empty();
}

bool PlayerInventoryData::CheckOfferSkuTypeExist(SkuType kind) {
    const std::vector<TimedOffer>* list = offers.Find(Key(kind));
    if (list != nullptr && list->empty()) {
        offers.erase(Key(kind));
        // The erase has destroyed the vector `list` pointed to, so the answer is given here and
        // the pointer is not looked at again.
        return false;
    }
    return list != nullptr;
}

TimedOffer PlayerInventoryData::GetActiveOfferFor(SkuType kind) {
    return ActiveOfferAmong(kind, [](const TimedOffer&) { return true; });
}

TimedOffer PlayerInventoryData::GetActiveOfferFor(const std::vector<Module::Cars::CarGroup>& carGroups, SkuType kind) {
    return ActiveOfferAmong(kind, [&carGroups, kind](const TimedOffer& offer) {
        // The group comes from the product, not from the offer itself. An offer whose product has
        // no car group is not accepted, and the walk then leaves it in the list untouched.
        const std::optional<Module::Cars::CarGroup> group = CarGroupOf(offer.GetSku(kind));
        return group.has_value() && std::find(carGroups.begin(), carGroups.end(), *group) != carGroups.end();
    });
}

// One backward pass both cleans the list and finds the offer that ends first. It changes `offers`
// and `displayedOffers`, so callers must not hold pointers or iterators into the kind's list
// across this call.
TimedOffer PlayerInventoryData::ActiveOfferAmong(SkuType kind, const std::function<bool(const TimedOffer&)>& concerns) {
    if (!CheckOfferSkuTypeExist(kind)) {
        return TimedOffer::Empty();
    }
    std::vector<TimedOffer>& list = offers[Key(kind)];
    // Kept by value, because later erases in the loop move or destroy the elements of the list.
    TimedOffer best = TimedOffer::Empty();
    for (auto it = list.rbegin(); it != list.rend();) {
        const TimedOffer& offer = *it;
        bool keep = false;
        // Tested before expiry, so an offer outside the caller's interest stays even when it has
        // expired, and its id is not remembered.
        if (!concerns(offer)) {
            keep = true;
        } else if (offer.IsExpired()) {
            const Sku* product = offer.GetSku();
            // Only a product with a positive offer number is remembered when it runs out;
            // IsOffered later counts these ids. The search below keeps this walk from adding an id
            // twice.
            const bool limited = product != nullptr && product->offerNum > 0;
            if (limited &&
                std::find(displayedOffers.begin(), displayedOffers.end(), offer.id) == displayedOffers.end()) {
                displayedOffers.push_back(offer.id);
            }
        } else if (offer.IsValid()) {
            keep = true;
            // An end time of 0 or less in `best` means nothing has been chosen yet. The comparison
            // is strict and the walk runs from the back, so with end times 50, 30, 30 the last
            // offer is chosen and the middle one does not replace it.
            if (best.expires <= 0 || offer.expires < best.expires) {
                best = offer;
            }
        }
        // A reverse iterator's base lies one element past the one it names, so the base of the
        // next iterator is the current element. With A, B, C and the walk at B, the erase returns
        // the place of C, and the reverse iterator made from it names A, the next to visit.
        // `offer` is dangling after an erase and must not be used below this line.
        it = keep ? std::next(it) : std::make_reverse_iterator(list.erase(std::next(it).base()));
    }
    // Keeps an emptied kind out of the map; `list` refers into that entry and is dead after the
    // erase.
    if (list.empty()) {
        offers.erase(Key(kind));
    }
    return best;
}

// This sweep drops offers by expiry alone, while the overload that takes a data id also drops
// invalid ones.
TimedOffer PlayerInventoryData::GetActiveOffer(SkuType kind, const std::string& productId) {
    std::vector<TimedOffer>* list = offers.Find(Key(kind));
    if (list == nullptr) {
        return TimedOffer::Empty();
    }
    std::erase_if(*list, [](const TimedOffer& offer) { return offer.IsExpired(); });
    // Taken as a copy before the entry may be erased, so the returned offer does not depend on the
    // list.
    const TimedOffer found = FirstOf(*list, [&productId](const TimedOffer& offer) { return offer.id == productId; });
    if (list->empty()) {
        offers.erase(Key(kind));
    }
    return found;
}

TimedOffer PlayerInventoryData::GetActiveOffer(SkuType kind, std::int32_t dataId) {
    std::vector<TimedOffer>* list = offers.Find(Key(kind));
    if (list == nullptr) {
        return TimedOffer::Empty();
    }
    std::erase_if(*list, Ended);
    return FirstOf(*list, [dataId](const TimedOffer& offer) { return offer.dataId == dataId; });
}

bool PlayerInventoryData::IsOffered(const std::string& productId, int limit) const {
    // Without this test a limit of 0 would hold for every product, since any count is at least 0.
    if (limit == 0) {
        return false;
    }
    return std::count(displayedOffers.begin(), displayedOffers.end(), productId) >= limit;
}

// Cars are looked at first, and a match there returns before the bundles are swept. When the
// answer is false, both lists have been swept, which DetermineCarOfferType relies on when it
// counts bundles.
bool PlayerInventoryData::CarGroupOfferExists(Module::Cars::CarGroup group) {
    if (std::vector<TimedOffer>* cars = offers.Find(Key(SkuType::Car))) {
        std::erase_if(*cars, Ended);
        for (auto it = cars->rbegin(); it != cars->rend(); ++it) {
            // The data id of a car offer is the car's id. A car without a group in the catalogue
            // matches no group.
            if (CarCatalogueServices::Current().GetCarGroup(it->dataId) == group) {
                return true;
            }
        }
    }
    if (std::vector<TimedOffer>* bundles = offers.Find(Key(SkuType::CarBundle))) {
        std::erase_if(*bundles, [](const TimedOffer& offer) { return offer.IsExpired(); });
        for (auto it = bundles->rbegin(); it != bundles->rend(); ++it) {
            // The bundle's group is read from its product; an offer whose product is not a car
            // bundle is passed over and stays in the list.
            const auto* bundle = dynamic_cast<const CarBundleProduct*>(it->GetSku(SkuType::CarBundle));
            if (bundle != nullptr && bundle->GetCarGroup() == group) {
                return true;
            }
        }
    }
    return false;
}

// Bundles are preferred: a single car is the answer only after every test below has failed. That
// takes two or more listed bundle offers, no bundle purchase in the last 172800 seconds (two
// days), no bundle purchase later than the last car purchase, and a last bundle offer no older
// than the last car offer.
SkuType PlayerInventoryData::DetermineCarOfferType(Module::Cars::CarGroup group) {
    constexpr std::int64_t recentBundlePurchaseSeconds = 172800;
    if (CarGroupOfferExists(group)) {
        // Bundle serves here as the sign for no car offer, because the group already has one open.
        return SkuType::Bundle;
    }
    // Fetched after CarGroupOfferExists, whose sweep has removed expired bundles, so the size
    // counts unexpired ones. Fetching it earlier would count stale offers.
    const std::vector<TimedOffer>* bundles = offers.Find(Key(SkuType::CarBundle));
    if (lastCarBundleOfferTime == 0 || bundles == nullptr || bundles->size() < 2) {
        return SkuType::CarBundle;
    }
    if (carBundlePurchaseTime > 0 && !UTCTime::IsPassTime(carBundlePurchaseTime, recentBundlePurchaseSeconds)) {
        return SkuType::CarBundle;
    }
    // The second test makes the kinds take turns: with the last bundle offer at 100 and the last
    // car offer at 200, a bundle is next; once a bundle is offered at 300, this test no longer
    // asks for one.
    if (carBundlePurchaseTime > carPurchaseTime || lastCarBundleOfferTime < lastCarOfferTime) {
        return SkuType::CarBundle;
    }
    return SkuType::Car;
}

void PlayerInventoryData::RemoveOffer(const Sku& product) {
    const std::int32_t kind = Key(product.GetSkuType());
    if (std::vector<TimedOffer>* list = offers.Find(kind)) {
        std::erase_if(*list, [&product](const TimedOffer& offer) { return offer.id == product.id; });
        if (list->empty()) {
            offers.erase(kind);
        }
    }
}

// Currency products and cars are handled in separate blocks, and the purchase record is written
// after both. The totals raised here are what CanPurchaseCurrency measures against the caps.
void PlayerInventoryData::SetPurchased(const Sku& product) {
    const bool currency = product.IsCurrency();
    if (currency) {
        if (const auto* bundle = dynamic_cast<const BundleProduct*>(&product)) {
            const std::string tag = product.offer ? "bundle_offer" : "shop_bundle";
            const std::pair<FundType, const Sku*> packs[] = {{FundType::Cash, bundle->cashProduct},
                                                             {FundType::Gold, bundle->goldProduct},
                                                             {FundType::Credits, bundle->creditProduct}};
            for (const auto& [kind, pack] : packs) {
                // A bundle may lack a pack for a currency; each pack present is counted under its
                // own currency with the shared tag.
                if (pack != nullptr) {
                    AddPurchased(kind, pack->amount, tag);
                }
            }
        } else if (product.GetCurrency() != FundType::Bundle) {
            AddPurchased(product.GetCurrency(), product.amount, product.offer ? "purchase_offer" : "shop_screen");
        }
        // A purchase restarts the count of rejected offers, so CanOfferBundle needs five new
        // rejections before it allows another bundle.
        offerRejectNum = 0;
        RemoveOffer(product);
        OnlineServices::Current().ClearCache();
        if (product.offer && PlayerDB::OnOfferRemoved) {
            PlayerDB::OnOfferRemoved(product.id);
        }
    }
    // The purchase time is stamped for DetermineCarOfferType, then the car's single and bundle
    // offers are both closed, so an owned car is not offered again from the open lists.
    if (const auto* car = dynamic_cast<const CarProduct*>(&product)) {
        carPurchaseTime = UTCTime::Time();
        RemoveCarOffer(car->carId);
    } else if (const auto* bundle = dynamic_cast<const CarBundleProduct*>(&product)) {
        carBundlePurchaseTime = UTCTime::Time();
        RemoveCarBundleOffer(*bundle);
    }
    SavePurchaseData(product);
    // Written once the purchase is recorded, so a bought pack is never saved without its record.
    if (currency) {
        PlayerDB::Save(true, "SetPurchased@PlayerInvetoryData");
    }
}

void PlayerInventoryData::AddPurchased(FundType currency, std::int32_t amount, const std::string& tag) {
    switch (currency) {
    case FundType::Cash:
        purchasedCash += amount;
        break;
    case FundType::Gold:
        purchasedGold += amount;
        break;
    case FundType::Credits:
        purchasedCredits += amount;
        break;
    default:
        // Returns rather than breaks, so a kind without a purchased total is not booked in the
        // ledger either.
        return;
    }
    TrackEarnCurrency(currency, amount, tag);
}

// Currency packs can be bought repeatedly and get a record each time, while reporting the same car
// twice leaves one record.
void PlayerInventoryData::SavePurchaseData(const Sku& product) {
    if (!product.IsCurrency() && IsPurchased(product.id)) {
        return;
    }
    PurchasingData record;
    record.t = static_cast<std::uint8_t>(product.GetSkuType());
    record.id = product.id;
    record.orderId = product.lastOrderId;
    record.purchaseToken = product.lastPurchaseToken;
    record.version = OstrelLib::Utils::ParseUtil::ParseInt(engine::Application::Version());
    // The store's date wins when there is one; 0 means none was given and the present time is
    // used. CanOfferPremiumCar measures its waiting time from this date.
    record.date = product.lastPurchaseDate != 0 ? product.lastPurchaseDate : UTCTime::Time();
    record.sid_enc = PlayerDB::User().ServiceID();
    purchaseData.push_back(record);
}

bool PlayerInventoryData::IsPurchased(const std::string& productId) const {
    return std::any_of(purchaseData.begin(), purchaseData.end(),
                       [&productId](const PurchasingData& record) { return record.id == productId; });
}

void PlayerInventoryData::RemovePurchase(const Sku& product) {
    std::erase_if(purchaseData, [&product](const PurchasingData& record) { return record.id == product.id; });
}

// For the three capped currencies the total bought so far plus this pack may reach the cap but not
// pass it: with a cap of 1000 and 900 bought, a pack of 100 is allowed and one of 101 is not.
// Other kinds, bundles among them, have no cap here.
bool PlayerInventoryData::CanPurchaseCurrency(const Sku& product) const {
    std::int64_t cap = 0;
    std::int64_t bought = 0;
    switch (product.GetCurrency()) {
    case FundType::Credits:
        cap = LuckyTimeSettings::GetCreditsForSale();
        bought = purchasedCredits;
        break;
    case FundType::Gold:
        cap = StoreServices::Current().GoldPurchaseLimit();
        bought = purchasedGold;
        break;
    case FundType::Cash:
        cap = StoreServices::Current().CashPurchaseLimit();
        bought = purchasedCash;
        break;
    default:
        return true;
    }
    // A cap of 0 or less means no limit. The sum is made in 64 bits, so a large total cannot
    // overflow it.
    return cap <= 0 || bought + product.amount <= cap;
}

void PlayerInventoryData::SubscribeToPremiumPlan(const IPremiumPlan& plan) {
    // Read before the subscription is replaced, since afterwards it would describe the new plan.
    const bool wasActive = currentSubscription.WasPremium();
    currentSubscription = SubData{plan.Id(), plan.GetValidity(), UTCTime::Time()};
    ++subscriptionNum;
    // Read after the new plan is in place, because Fuel lowers the content to the usable size, and
    // that size depends on the running plan.
    const std::uint8_t fuelNow = Fuel();
    if (wasActive) {
        if (fuelNow >= FullFuelCapacity()) {
            SetFuel(FullFuelCapacity());
            // A zero refill time means no refill is pending, which is right for a tank that is
            // already full.
            nextFuelTime = 0;
        }
    } else if (fuelNow == fuelCapacity) {
        SetNewFuelTime();
    }
    RaiseFuelChanged();
}

void PlayerInventoryData::SetPremiumMemberCash(std::int32_t& cash) const {
    if (const IPremiumPlan* plan = GetPremiumPlanData()) {
        cash = Scale(cash, plan->CashFactor());
    }
}

void PlayerInventoryData::SetPremiumMemberRepairDuration(std::int32_t& totalTime) const {
    if (const IPremiumPlan* plan = GetPremiumPlanData()) {
        totalTime = Scale(totalTime, plan->RepairFactor());
    }
}

Currency PlayerInventoryData::SetPremiumMemberCurrency(const Currency& currency) const {
    const IPremiumPlan* plan = GetPremiumPlanData();
    if (plan == nullptr) {
        return currency;
    }
    // Kinds without a factor of their own keep 1, so their amounts stay as they are.
    float factor = 1.0f;
    switch (currency.type) {
    case FundType::Cash:
        factor = plan->CashFactor();
        break;
    case FundType::Gold:
        factor = plan->GoldFactor();
        break;
    case FundType::Credits:
        factor = plan->CreditFactor();
        break;
    default:
        break;
    }
    Currency scaled = currency;
    scaled.value = Scale(currency.value, factor);
    // The plain and the premium value are scaled and rounded separately; the other fields come
    // over with the copy.
    scaled.premiumValue = Scale(currency.premiumValue, factor);
    return scaled;
}

void PlayerInventoryData::SaveDeferredPurchase(const Sku* product) {
    if (product == nullptr || product->lastPurchaseToken.empty()) {
        return;
    }
    const std::string& token = product->lastPurchaseToken;
    PlayerDB::Games().RemovePendingTryCarOrder(Trimmed(token));
    // Looked up before the assignment below, which inserts the token and would make every purchase
    // appear known. Only a first sighting stamps the time and sends the message, so repeated
    // reports of one token do not repeat the message.
    const bool known = deferredPurchases.contains(token);
    deferredPurchases[token] = product->id;
    if (!known) {
        lastDeferredPurchase = UTCTime::Time();
        StoreServices::Current().SendDeferredPurchaseMessage(*product);
    }
}

bool PlayerInventoryData::IsDeferredPurchase(const std::string& orderId) const {
    return !orderId.empty() && deferredPurchases.contains(orderId);
}

bool PlayerInventoryData::IsDeferredPurchaseProduct(const std::string& productId) const {
    return !productId.empty() && std::any_of(deferredPurchases.begin(), deferredPurchases.end(),
                                             [&productId](const auto& entry) { return entry.second == productId; });
}

bool PlayerInventoryData::HasPurchasedPremiumCar(Module::Cars::CarGroup group) const {
    return std::any_of(purchaseData.begin(), purchaseData.end(), [group](const PurchasingData& record) {
        if (record.Type() != SkuType::Car && record.Type() != SkuType::CarBundle) {
            return false;
        }
        // The record is resolved through the store by its product id; one that does not resolve to
        // a car product counts as no match.
        const auto* car = dynamic_cast<const CarProduct*>(StoreServices::Current().GetSku(record.id));
        return car != nullptr && CarCatalogueServices::Current().GetCarGroup(car->carId) == group;
    });
}

std::string PlayerInventoryData::GetDeferredPurchaseId(const std::string& productId) const {
    // Searches by value, so it scans the entries, and the first in the map's order wins when
    // several tokens wait for the same product.
    const auto found = std::find_if(deferredPurchases.begin(), deferredPurchases.end(),
                                    [&productId](const auto& entry) { return entry.second == productId; });
    return found == deferredPurchases.end() ? std::string() : found->first;
}

void PlayerInventoryData::CancelDeferredPurchase(const std::string& orderId) {
    if (orderId.empty()) {
        return;
    }
    const std::string token = Trimmed(orderId);
    deferredPurchases.erase(token);
    PlayerDB::Games().RemovePendingTryCarOrder(token);
}

// Removing the entry is what claims the purchase: a second report with the same token finds
// nothing to erase and returns, so neither the order nor the message is handled twice.
void PlayerInventoryData::VerifyDeferredPurchase(Sku& product) {
    if (deferredPurchases.empty()) {
        return;
    }
    if (product.lastPurchaseToken.empty()) {
        engine::Log::Info("order id yok => {}", product.id);
        return;
    }
    // The trimmed token is written back into the caller's product, so later readers of the product
    // see it without white space.
    product.lastPurchaseToken = Trimmed(product.lastPurchaseToken);
    const std::string& token = product.lastPurchaseToken;
    if (!deferredPurchases.erase(token)) {
        return;
    }
    // A pending try-car order takes the purchase over completely, and no inbox message is sent for
    // it.
    if (PlayerDB::Games().IsPendingTryCarOrder(token)) {
        PlayerDB::Games().CompletePendingTryCarOrder(token, true);
        return;
    }
    std::string giftText;
    for (const Currency& gift : product.gifts) {
        giftText += gift.ToString();
    }
    OnlineServices::Current().SendPurchaseVerifiedMessage(product.DisplayName(), giftText);
}

int PlayerInventoryData::GetOfferCountFor(SkuType kind) const {
    const std::vector<TimedOffer>* list = offers.Find(Key(kind));
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

int PlayerInventoryData::GetActiveOffers() const {
    int active = 0;
    for (const auto& entry : offers) {
        active += static_cast<int>(std::count_if(entry.second.begin(), entry.second.end(),
                                                 [](const TimedOffer& offer) { return !offer.IsExpired(); }));
    }
    return active;
}

bool PlayerInventoryData::CanOfferBundle() {
    constexpr int rejectsBeforeBundle = 5;
    constexpr int secondsBetweenBundles = 86399;
    // Not a plain query: the lookup drops expired and invalid bundle offers and may remember their
    // ids, which is why this method is not const.
    if (GetActiveOfferFor(SkuType::Bundle).IsValid()) {
        return true;
    }
    // Times are whole seconds, so more than 86399 means at least 86400, one full day. Both
    // conditions must hold.
    return offerRejectNum >= rejectsBeforeBundle && UTCTime::Time() - lastBundleOfferTime > secondsBetweenBundles;
}

// With no car offers listed the answer is yes, with five or more it is no. Between one and four,
// the times of the last offers and then the recent car purchases decide.
bool PlayerInventoryData::CanOfferPremiumCar(std::int64_t time) const {
    constexpr int maxCarOffers = 4;
    const int carOffers = GetOfferCountFor(SkuType::CarBundle) + GetOfferCountFor(SkuType::Car);
    if (carOffers == 0) {
        return true;
    }
    if (carOffers > maxCarOffers) {
        return false;
    }
    const std::int64_t now = UTCTime::Time();
    // A stamp of 0 means it never happened and counts as long ago. With a time of 3600, a stamp
    // exactly 3600 seconds old already passes.
    const auto longAgo = [now, time](std::int64_t stamp) { return stamp == 0 || now - stamp >= time; };
    // One of the two kinds being long ago is enough; the purchase records are consulted only when
    // both were offered recently.
    if (longAgo(lastCarBundleOfferTime) || longAgo(lastCarOfferTime) || purchaseData.empty()) {
        return true;
    }
    return std::none_of(purchaseData.begin(), purchaseData.end(), [now, time](const PurchasingData& record) {
        return record.Type() == SkuType::Car && now - record.date < time;
    });
}

// An emptied list stays in the map here; CheckOfferSkuTypeExist drops it at the next lookup
// through it.
void PlayerInventoryData::RemoveOffer(SkuType kind, std::int32_t carId) {
    std::vector<TimedOffer>* list = offers.Find(Key(kind));
    if (list == nullptr) {
        return;
    }
    std::erase_if(*list, [kind, carId](const TimedOffer& offer) {
        if (Ended(offer)) {
            return true;
        }
        if (kind == SkuType::Car) {
            return offer.dataId == carId;
        }
        if (kind == SkuType::CarBundle) {
            const auto* bundle = dynamic_cast<const CarBundleProduct*>(offer.GetSku(SkuType::CarBundle));
            // A live bundle offer whose product cannot be resolved is kept, since it cannot be
            // shown to hold the car.
            return bundle != nullptr && bundle->Contains(carId);
        }
        return false;
    });
}

void PlayerInventoryData::RemoveCarOffer(std::int32_t carId) {
    for (const SkuType kind : {SkuType::Car, SkuType::CarBundle}) {
        if (offers.contains(Key(kind))) {
            RemoveOffer(kind, carId);
        }
    }
}

void PlayerInventoryData::RemoveCarBundleOffer(const CarBundleProduct& bundle) {
    if (!offers.contains(Key(SkuType::CarBundle))) {
        return;
    }
    for (const std::int32_t carId : bundle.cars) {
        // Only the single-car kind is swept, so other bundles that share one of these cars stay
        // open.
        RemoveOffer(SkuType::Car, carId);
    }
    RemoveOffer(bundle);
}

TimedOffer PlayerInventoryData::GetLatestOffer() const {
    TimedOffer latest = TimedOffer::Empty();
    for (const auto& entry : offers) {
        for (const TimedOffer& offer : entry.second) {
            // An empty id marks that nothing has been chosen yet. The strict comparison keeps the
            // earlier find on equal end times, the reverse of ActiveOfferAmong, which walks from
            // the back.
            if (offer.IsValid() && (latest.id.empty() || offer.expires < latest.expires)) {
                latest = offer;
            }
        }
    }
    return latest;
}
