/*
 * Loads the product catalogue from JSON into one list per kind and answers the queries made on it:
 * by id, by kind, by car, and which offers to show. The lists own the products, and the queries
 * hand out raw pointers into them. PrepareSkus builds a separate id index that GetSku reads, so it
 * has to run after the catalogue is loaded. The offer queries also consult the player's saved
 * inventory, to pass over what was bought or already offered. Listeners and deferred purchases are
 * looked after here too.
 */
#include "store/PurchasingManager.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "foundation/time/UTCTime.h"
#include "store/catalogue/Discount.h"
#include "store/catalogue/SkuFields.h"

#include <algorithm>

namespace Module::Store {

namespace {

using engine::Json;
using engine::JsonValue;

// Inactive products are passed over, and of several active ones with the same id the first in
// catalogue order wins. Null when none matches.
template <typename Kind> Kind* FirstActive(const std::vector<std::unique_ptr<Kind>>& list, const std::string& id) {
    for (const auto& product : list) {
        if (product && product->active && product->id == id) {
            return product.get();
        }
    }
    return nullptr;
}

// Copies the pointers unfiltered, inactive products included, so callers have to check active
// themselves.
template <typename Kind> void AppendAll(std::vector<Sku*>& out, const std::vector<std::unique_ptr<Kind>>& list) {
    for (const auto& product : list) {
        out.push_back(product.get());
    }
}

// Reads one kind's array; `extra` reads the kind's own fields.
template <typename Kind, typename Extra>
void ReadKind(const Json& data, const char* key, std::vector<std::unique_ptr<Kind>>& list, std::int32_t& nextId,
              Extra extra) {
    // A missing key reads as an empty array and adds nothing. Products are appended to whatever
    // the list already holds.
    for (const Json& entry : JsonValue<Json>(data, key, Json::array())) {
        auto product = std::make_unique<Kind>();
        ReadSkuFields(entry, *product);
        // The counter is shared by reference across the kinds: with two cash packs and one gold
        // pack, the gold pack gets 3. The number therefore depends on the order of the ReadKind
        // calls and of the entries.
        product->ID = nextId++;
        extra(entry, *product);
        list.push_back(std::move(product));
    }
}

template <typename Kind>
void ReadKind(const Json& data, const char* key, std::vector<std::unique_ptr<Kind>>& list, std::int32_t& nextId) {
    ReadKind(data, key, list, nextId, [](const Json&, Kind&) {});
}

} // namespace

bool PurchasingManager::Deserialize(const Json& data) {
    // Numbering starts at 1, which leaves 0 free to mean no bundle offered yet in
    // GetCarBundleOffers.
    std::int32_t nextId = 1;
    ReadKind(data, "cash", cash, nextId);
    ReadKind(data, "gold", gold, nextId);
    ReadKind(data, "credits", credits, nextId);
    // Bundles have to be read after cash, gold and credits, because their parts are looked up in
    // those lists. The pointers stay valid while the lists grow, since each product has its own
    // allocation. A part that is unknown or inactive becomes null.
    ReadKind(data, "bundles", bundles, nextId, [this](const Json& entry, BundleProduct& bundle) {
        bundle.welcomeOffer = JsonValue<bool>(entry, "welcomeOffer", false);
        bundle.cashProduct = FirstActive(cash, JsonValue<std::string>(entry, "cashProduct", ""));
        bundle.goldProduct = FirstActive(gold, JsonValue<std::string>(entry, "goldProduct", ""));
        bundle.creditProduct = FirstActive(credits, JsonValue<std::string>(entry, "creditProduct", ""));
    });
    ReadKind(data, "fuels", fuels, nextId);
    ReadKind(data, "cars", cars, nextId, [](const Json& entry, CarProduct& car) {
        car.carId = JsonValue<std::int32_t>(entry, "carId", 0);
        car.selectedLivery = static_cast<std::uint8_t>(JsonValue<int>(entry, "selectedLivery", 1));
    });
    ReadKind(data, "carBundles", carBundles, nextId, [](const Json& entry, CarBundleProduct& bundle) {
        bundle.cars = JsonValue<std::vector<std::int32_t>>(entry, "cars", {});
        // The first car decides the group of the whole bundle, so the car catalogue has to be
        // available by now. An empty bundle or an unknown first car falls back to CLASSIC.
        const Cars::Car* first = bundle.cars.empty() ? nullptr : Cars::CarDB::GetCar(bundle.cars.front());
        bundle.carGroup = first != nullptr ? first->group : Cars::CarGroup::CLASSIC;
    });
    ReadKind(data, "tryCars", tryCars, nextId);
    ReadKind(data, "repairs", repairs, nextId, [](const Json& entry, RepairProduct& repair) {
        repair.isTimed = JsonValue<bool>(entry, "isTimed", false);
        // Clamped before the cast so that a bad number cannot become a value outside the range 0
        // to 2; 7 is read as 2.
        repair.validty = static_cast<IPremiumPlan::Period>(std::clamp(JsonValue<int>(entry, "validty", 0), 0, 2));
        repair.reduceTimePercent = JsonValue<std::int16_t>(entry, "reduceTimePercent", 50);
    });
    ReadKind(data, "subscriptions", subscriptions, nextId, [](const Json& entry, PremiumAccount& plan) {
        plan.validity = static_cast<IPremiumPlan::Period>(std::clamp(JsonValue<int>(entry, "validity", 1), 0, 2));
        plan.fuelCapacity = JsonValue<std::int16_t>(entry, "fuelCapacity", 2);
        plan.cashPercent = JsonValue<std::int16_t>(entry, "cashPercent", 20);
        plan.goldPercent = JsonValue<std::int16_t>(entry, "goldPercent", 20);
        plan.creditPercent = JsonValue<std::int16_t>(entry, "creditPercent", 20);
        plan.repairTimeReduction = JsonValue<std::int16_t>(entry, "repairTimeReduction", 50);
    });
    cashPurchaseLimit = JsonValue<std::int32_t>(data, "cashPurchaseLimit", 0);
    goldPurchaseLimit = JsonValue<std::int32_t>(data, "goldPurchaseLimit", 0);
    receiptPublicKey = JsonValue<std::string>(data, "receiptPublicKey", "");
    introStoreWaitSeconds = JsonValue<float>(data, "introStoreWaitSeconds", 10.0f);
    storeWaitSeconds = JsonValue<float>(data, "storeWaitSeconds", 15.0f);
    return true;
}

void PurchasingManager::Unload() {
    internalStatus = InitStatus::NotInited;
    status = InitStatus::NotInited;
    initRetried = false;
    isManualPurchase = false;
    IsPurchasing = false;
    // The listeners are not owned, so this only forgets them.
    listeners.clear();
    Resource::Unload();
}

// Repairs are not part of the order, so they never enter the index that GetSku searches.
std::vector<Sku*> PurchasingManager::RegistrationOrder() const {
    std::vector<Sku*> order;
    AppendAll(order, cash);
    AppendAll(order, gold);
    AppendAll(order, credits);
    AppendAll(order, bundles);
    AppendAll(order, fuels);
    AppendAll(order, cars);
    AppendAll(order, carBundles);
    AppendAll(order, tryCars);
    AppendAll(order, subscriptions);
    return order;
}

// Rebuilds the index from scratch. emplace keeps the entry already there, so when two active
// products share an id the earlier kind in the registration order wins, cash before gold for
// example.
void PurchasingManager::PrepareSkus() {
    skus.clear();
    for (Sku* product : RegistrationOrder()) {
        if (product != nullptr && product->active) {
            skus.emplace(product->id, product);
        }
    }
}

// Sees the catalogue as it was at the last PrepareSkus, whereas GetProduct searches the lists
// themselves.
Sku* PurchasingManager::GetSku(const std::string& id) const {
    const auto found = skus.find(id);
    return found == skus.end() ? nullptr : found->second;
}

Sku* PurchasingManager::GetProduct(const std::string& id) const {
    if (id.empty()) {
        return nullptr;
    }
    // Try cars before car bundles, unlike the registration order.
    Sku* found = nullptr;
    // All the searches run while the list is being built; the loop then keeps the first hit, so
    // the order written here is the priority. Repairs are not searched and need the overload that
    // takes a SkuType.
    for (Sku* candidate : std::initializer_list<Sku*>{
             FirstActive(cash, id), FirstActive(gold, id), FirstActive(credits, id), FirstActive(bundles, id),
             FirstActive(fuels, id), FirstActive(cars, id), FirstActive(tryCars, id), FirstActive(carBundles, id),
             FirstActive(subscriptions, id)}) {
        if (found == nullptr) {
            found = candidate;
        }
    }
    return found;
}

// Searching a single kind avoids a hit in another kind that uses the same id. Types without a case
// of their own fall back to the search across kinds.
Sku* PurchasingManager::GetProduct(const std::string& id, SkuType type) const {
    switch (type) {
    case SkuType::Bundle:
        return GetBundleProduct(id);
    case SkuType::Car:
        return FirstActive(cars, id);
    case SkuType::Cash:
        return FirstActive(cash, id);
    case SkuType::Gold:
        return FirstActive(gold, id);
    case SkuType::Credit:
        return FirstActive(credits, id);
    case SkuType::TryCar:
        return FirstActive(tryCars, id);
    case SkuType::CarBundle:
        return FirstActive(carBundles, id);
    case SkuType::Repair:
        return FirstActive(repairs, id);
    case SkuType::Subscription:
        return FirstActive(subscriptions, id);
    default:
        return GetProduct(id);
    }
}

// Unlike the SkuType overload, this one finds a bundle only while it is active.
Sku* PurchasingManager::GetProduct(FundType fund, const std::string& id) const {
    switch (fund) {
    case FundType::Cash:
        return FirstActive(cash, id);
    case FundType::Gold:
        return FirstActive(gold, id);
    case FundType::Credits:
        return FirstActive(credits, id);
    case FundType::Bundle:
        return FirstActive(bundles, id);
    case FundType::Fuel:
        return FirstActive(fuels, id);
    default:
        return GetProduct(id);
    }
}

// Matches on the id alone, so an inactive bundle is returned as well.
BundleProduct* PurchasingManager::GetBundleProduct(const std::string& id) const {
    const auto found =
        std::find_if(bundles.begin(), bundles.end(), [&id](const auto& bundle) { return bundle->id == id; });
    return found == bundles.end() ? nullptr : found->get();
}

// Inactive plans are found too. The empty id is turned away first, as it would otherwise match a
// plan that has no id.
PremiumAccount* PurchasingManager::GetSubscription(const std::string& id) const {
    if (id.empty()) {
        return nullptr;
    }
    const auto found =
        std::find_if(subscriptions.begin(), subscriptions.end(), [&id](const auto& plan) { return plan->id == id; });
    return found == subscriptions.end() ? nullptr : found->get();
}

// The offer flag has to match exactly, because a car can be listed both as an ordinary product and
// as an offer. The active flag plays no part.
CarProduct* PurchasingManager::GetCarProduct(std::int32_t carId, bool offer) const {
    const auto found = std::find_if(cars.begin(), cars.end(), [carId, offer](const auto& product) {
        return product->carId == carId && product->offer == offer;
    });
    return found == cars.end() ? nullptr : found->get();
}

CarBundleProduct* PurchasingManager::GetCarBundle(std::int32_t carId) const {
    const auto found = std::find_if(carBundles.begin(), carBundles.end(),
                                    [carId](const auto& bundle) { return bundle->Contains(carId); });
    return found == carBundles.end() ? nullptr : found->get();
}

// Gathers the offers for premium cars of the group that the player does not own and that are not
// daily rewards, leaving out the car offered last so that the same one does not come up twice
// running.
std::vector<CarProduct*> PurchasingManager::GetCarOfferProducts(Cars::CarGroup group) const {
    const std::int32_t lastOffered = PlayerDB::Inventory().lastCarOfferId;
    std::vector<CarProduct*> list;
    for (const auto& product : cars) {
        // A product ruled out here gets a null car, which the next condition rejects along with
        // products whose car is unknown.
        const Cars::Car* car = product->offer && product->carId != lastOffered ? product->GetCarData() : nullptr;
        if (car != nullptr && car->group == group && std::find(list.begin(), list.end(), product.get()) == list.end() &&
            car->IsPremium() && !car->dailyReward && !car->IsOwned()) {
            list.push_back(product.get());
        }
    }
    return list;
}

// Appends to the caller's list without clearing it. A bundle is left out as soon as the player
// owns any of its cars.
void PurchasingManager::GetCarBundleOffers(Cars::CarGroup group, std::vector<CarBundleProduct*>& list) const {
    const std::int32_t lastOffered = PlayerDB::Inventory().lastCarBundleOfferId;
    for (const auto& bundle : carBundles) {
        if ((lastOffered == 0 || bundle->ID != lastOffered) && bundle->GetCarGroup() == group &&
            !bundle->HasOwnedAny()) {
            list.push_back(bundle.get());
        }
    }
}

// Takes the first match in catalogue order, so it is the next step up only if the fuels are listed
// by rising capacity. With capacities 6, 8 and 10 and a current one of 6, it returns the 8.
FuelProduct* PurchasingManager::GetNextFuelProduct(int currentCapacity) const {
    const auto found = std::find_if(fuels.begin(), fuels.end(), [currentCapacity](const auto& product) {
        return !product->offer && product->ToCapacity() > currentCapacity;
    });
    return found == fuels.end() ? nullptr : found->get();
}

// Picks packs in two passes, first those that cover the need, then others to fill up to
// offerCount. With packs of 100, 500, 1000 and 5000, a need of 600, a count of 3 and an empty
// list, the first pass takes 1000 and 5000, the second adds 500, and the sort gives 500, 1000,
// 5000.
void PurchasingManager::GetOffersForNeeds(FundType type, std::vector<Sku*>& offers, std::int32_t needs, int offerCount,
                                          bool special) const {
    std::vector<Sku*> packs;
    switch (type) {
    case FundType::Credits:
        AppendAll(packs, credits);
        break;
    case FundType::Gold:
        AppendAll(packs, gold);
        break;
    case FundType::Cash:
        AppendAll(packs, cash);
        break;
    default:
        engine::Log::Error("No currency packs of fund type {}", static_cast<int>(type));
        return;
    }
    // Applies to both passes: packs marked as offers are let through only when special is set.
    const auto allowed = [special](const Sku* pack) {
        return pack != nullptr && pack->active && PlayerDB::Inventory().CanPurchaseCurrency(*pack) &&
               (special || !pack->offer);
    };
    int added = 0;
    for (Sku* pack : packs) {
        if (added < offerCount && allowed(pack) && pack->amount >= needs) {
            offers.push_back(pack);
            ++added;
        }
    }
    if (static_cast<int>(offers.size()) >= offerCount) {
        return;
    }
    // Fills up from the end of the catalogue, so with packs listed by rising amount the largest
    // ones that fall short come first. Packs already chosen are skipped.
    for (auto pack = packs.rbegin(); pack != packs.rend() && added < offerCount; ++pack) {
        if (allowed(*pack) && std::find(offers.begin(), offers.end(), *pack) == offers.end()) {
            offers.push_back(*pack);
            ++added;
        }
    }
    // Needed because the second pass appends in reverse. Packs of equal amount keep their relative
    // order.
    std::stable_sort(offers.begin(), offers.end(), [](const Sku* a, const Sku* b) { return a->amount < b->amount; });
}

BundleProduct* PurchasingManager::GetWelcomeBundleOffer() const {
    const auto found =
        std::find_if(bundles.begin(), bundles.end(), [](const auto& bundle) { return bundle->welcomeOffer; });
    return found == bundles.end() ? nullptr : found->get();
}

// Neither the fund type nor the amount affects the choice. The first active offer that was neither
// bought nor already shown under its offerNum wins; failing that, the first bundle in the
// catalogue is returned whatever its flags, and null only when there are no bundles.
BundleProduct* PurchasingManager::GetBundleOffer(FundType needFundType, std::int32_t amount) const {
    (void)needFundType;
    (void)amount;
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    const auto found = std::find_if(bundles.begin(), bundles.end(), [&inventory](const auto& bundle) {
        return !bundle->welcomeOffer && bundle->active && bundle->offer && !inventory.IsPurchased(bundle->id) &&
               !inventory.IsOffered(bundle->id, bundle->offerNum);
    });
    if (found != bundles.end()) {
        return found->get();
    }
    return bundles.empty() ? nullptr : bundles.front().get();
}

std::int32_t PurchasingManager::CalculateDiscount(const Money& normal, const Money& discounted) {
    // The qualification matters: the bare name would find this member and call itself without end.
    return Store::CalculateDiscount(normal, discounted);
}

// Adding a listener twice has no effect, so it is not notified twice. Only its address is kept, so
// it has to be removed before it is destroyed.
void PurchasingManager::AddListener(IPurchaseListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) {
        listeners.push_back(&listener);
    }
}

void PurchasingManager::RemoveListener(IPurchaseListener& listener) {
    std::erase(listeners, &listener);
}

// Not a pure query: a purchase that only the store knows to be pending is also written to the
// inventory.
bool PurchasingManager::IsDeferredPurchase(const std::string& id) {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (inventory.IsDeferredPurchaseProduct(id)) {
        return true;
    }
    // The store is asked only once it is initialized; before that, the saved record alone decides.
    if (!IsInitialized() || !engine::Purchasing::Current().IsPurchasePending(id)) {
        return false;
    }
    inventory.SaveDeferredPurchase(GetProduct(id));
    return true;
}

// One timestamp stands for all deferred purchases, so they expire together. A timestamp of 0 means
// there is nothing to expire.
void PurchasingManager::ClearDeferredPurchases() {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (inventory.lastDeferredPurchase == 0 || inventory.deferredPurchases.empty() ||
        !UTCTime::IsPassTime(inventory.lastDeferredPurchase, DEFERRED_TIMEOUT)) {
        return;
    }
    // The pending try-car orders are removed by token, so this has to happen before the map
    // holding the tokens is cleared.
    for (const auto& [token, productId] : inventory.deferredPurchases) {
        (void)productId;
        PlayerDB::Games().RemovePendingTryCarOrder(token);
    }
    inventory.deferredPurchases.clear();
}

} // namespace Module::Store
