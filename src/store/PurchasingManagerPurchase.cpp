// The purchase road: the buy flow, the store's answers, and the delivery that grants the goods once.
#include "store/PurchasingManager.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarGroups.h"
#include "data/PlayerDB.h"
#include "data/migration/SaveMigration.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/services/OnlineServices.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/time/UTCTime.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventLayouts.h"
#include "modes/rewards/Rewards.h"
#include "store/PurchaseFeedback.h"
#include "ui/localization/Strings.h"
#include "ui/localization/TrimWhiteSpace.h"

namespace Module::Store {

namespace {

// Sent with the delivery's log entries and passed to both ways of saving, so they share one name.
constexpr const char* DeliveryTag = "SendResultAsync@PurchasingManager";
constexpr const char* GiftLocation = "purchase_bonus";

// Car deliveries differ in three places: a background one checks the garage level and stays silent
// towards listeners, and a manual one shows no toast.
bool IsCarKind(const Sku& sku) {
    return sku.GetSkuType() == SkuType::Car || sku.GetSkuType() == SkuType::CarBundle;
}

// A car product or car bundle whose cars the catalogue lacks cannot be granted.
bool CarsMissing(const Sku& sku) {
    // GetCars returns only the cars found in the catalogue, so a bundle counts as missing when
    // none is found. With one of two found it passes and is granted with that one car.
    if (const auto* car = dynamic_cast<const CarProduct*>(&sku)) {
        return car->GetCarData() == nullptr;
    }
    if (const auto* bundle = dynamic_cast<const CarBundleProduct*>(&sku)) {
        return bundle->GetCars().empty();
    }
    return false;
}

// Empty for a product that is no car and for a car without catalogue data. An empty optional
// compares unequal to any group, so DeliverVerified can test the result without a separate check.
std::optional<Cars::CarGroup> GroupOf(const Sku& sku) {
    if (const auto* car = dynamic_cast<const CarProduct*>(&sku)) {
        const Cars::Car* data = car->GetCarData();
        return data != nullptr ? std::optional(data->group) : std::nullopt;
    }
    if (const auto* bundle = dynamic_cast<const CarBundleProduct*>(&sku)) {
        return bundle->GetCarGroup();
    }
    return std::nullopt;
}

std::string ToastOf(const Sku& sku) {
    switch (sku.GetSkuType()) {
    case SkuType::FuelTank:
        return "Notify.Msg.TankUpgraded";
    case SkuType::Subscription:
        return "Notify.Msg.PremiumPurchase";
    default:
        return "Notify.Msg.IapSuccess";
    }
}

} // namespace

// Only the branches that carry a number go through LocalizeFormat; Deferred, CannotMakePayments
// and Refunded return the bare key, so a caller must cope with both forms. The default branch puts
// the status value itself into the text.
std::string PurchasingManager::GetPurchaseMessage(PurchaseStatus status) {
    const int number = static_cast<int>(status);
    switch (status) {
    case PurchaseStatus::ApiNotInited:
    case PurchaseStatus::ProductNotAvailable:
        return Strings::LocalizeFormat("Notify.Err.PurchaseError", number);
    case PurchaseStatus::ServerError:
        return Strings::LocalizeFormat("Notify.Err.Server500", 5);
    case PurchaseStatus::ProductNotFound:
        return Strings::LocalizeFormat("Notify.Err.Product404", 9);
    case PurchaseStatus::Deferred:
        return "Notify.Msg.DeferredPurchase";
    case PurchaseStatus::CannotMakePayments:
        return "Dialog.Msg.GoogleIapUnavailable";
    case PurchaseStatus::Refunded:
        return "Notify.Msg.RefundedPurchase";
    default:
        return Strings::LocalizeFormat("Notify.Err.IapDeclined", number);
    }
}

// The description matters only for PaymentDeclined: with one the result is Declined, without one
// StoreCanceled. The choice has an effect later, because SendResultAsync keeps a deferred record
// on StoreCanceled but cancels it on the other failures of a manual, non-consumable purchase.
PurchaseStatus PurchasingManager::FailureStatus(engine::PurchaseFailureReason reason, bool described) {
    using Reason = engine::PurchaseFailureReason;
    switch (reason) {
    case Reason::PurchasingUnavailable:
    case Reason::ProductUnavailable:
    case Reason::SignatureInvalid:
        return PurchaseStatus::Failed;
    case Reason::UserCancelled:
        return PurchaseStatus::UserCanceled;
    case Reason::PaymentDeclined:
        return described ? PurchaseStatus::Declined : PurchaseStatus::StoreCanceled;
    case Reason::ExistingPurchasePending:
    case Reason::DuplicateTransaction:
    case Reason::Unknown:
        return PurchaseStatus::StoreCanceled;
    }
    // Reached only by a value outside the listed reasons; the switch has no default, so a compiler
    // can warn when a new reason is not handled.
    return PurchaseStatus::Failed;
}

// Starts one manual purchase at a time. The shared state set here (location, button lock, both
// flags and the product id) stays until EndDelivery clears it, so each outcome has to reach
// EndDelivery or later taps keep being refused.
void PurchasingManager::BuyProduct(Sku& product, const std::string& location, IPurchaseListener* listener) {
    if (IsPurchasing) {
        if (listener != nullptr) {
            // The refused listener is answered directly and never registered, so it does not hear
            // the outcome of the purchase already under way.
            listener->OnPurchaseComplete(product.id, PurchaseStatus::StoreCanceled);
        }
        return;
    }
    if (listener != nullptr) {
        AddListener(*listener);
    }
    purchasingLocation = location;
    PurchaseFeedback::Current().LockButtons(true);
    isManualPurchase = true;
    // Set at once, so a second tap while the store starts up begins nothing either.
    IsPurchasing = true;
    // Trimmed the same way as the id given to InitiatePurchase, because TakeManual compares it
    // exactly with the id the store sends back.
    manualProductId = Localization::TrimWhiteSpace(product.id);
    BuyProductClickAsync(product).Forget();
}

// Brings the store up if needed and hands it the order. On success nothing is reported here: the
// outcome arrives later through ProcessPurchase, OnDeferredPurchase or OnPurchaseFailed. The Sku
// is held by reference across the waits, so it must outlive them.
engine::Task<void> PurchasingManager::BuyProductClickAsync(Sku& sku) {
    std::optional<PurchaseStatus> failure;
    try {
        co_await PurchaseFeedback::Current().ShowCover("Cover.ConnectionGooglePlay", 0.0f);
        // A start already in progress is waited for rather than begun again; any other state short
        // of Ready gets a fresh Initialize in the foreground.
        if (status == InitStatus::Pending) {
            co_await engine::WaitWhile([] { return status == InitStatus::Pending; });
            if (!IsReady()) {
                failure = PurchaseStatus::ApiNotInited;
            }
        } else if (status != InitStatus::Ready) {
            const bool ready = co_await Initialize(false);
            if (!ready) {
                failure = PurchaseStatus::ApiNotInited;
            }
        }
        // storeProducts holds the ids the store itself reported and the catalogue knows, so a
        // catalogue product the store does not sell ends here before an order is placed.
        if (!failure && !storeProducts.contains(Localization::TrimWhiteSpace(sku.id))) {
            failure = PurchaseStatus::ProductNotAvailable;
        }
        if (!failure) {
            engine::Purchasing::Current().InitiatePurchase(Localization::TrimWhiteSpace(sku.id));
        }
    } catch (const std::exception& error) {
        engine::Log::Error("The purchase of {} did not start: {}", sku.id, error.what());
        failure = PurchaseStatus::Failed;
    }
    // The id is cleared first, so a later answer for this product is not taken for the manual
    // purchase. SendResult still gets manual as true, which lets EndDelivery release the flags.
    if (failure) {
        manualProductId.clear();
        PurchaseFeedback::Current().LockButtons(false);
        PurchaseFeedback::Current().HideCover();
        SendResult(*failure, &sku, true);
    }
}

// Tells whether a store answer belongs to the purchase the player started, and uses up the match:
// a second answer for the same product counts as a background delivery. The empty check keeps a
// cleared id from matching an empty product id. isManualPurchase stays set until EndDelivery.
bool PurchasingManager::TakeManual(const std::string& productId) {
    if (!isManualPurchase || manualProductId.empty() || manualProductId != productId) {
        return false;
    }
    manualProductId.clear();
    return true;
}

// Sorts a purchase handed over by the store. Complete lets the store close it at once; Pending
// keeps it open, either because nothing may be granted yet or because ConfirmOnceSaved closes it
// after the goods are saved. The receipt is checked before anything of the purchase is written to
// the Sku.
engine::PurchaseProcessingResult PurchasingManager::ProcessPurchase(const engine::StorePurchase& purchase) {
    using Result = engine::PurchaseProcessingResult;
    Sku* sku = GetSku(purchase.productId);
    const bool manual = TakeManual(purchase.productId);
    if (sku == nullptr) {
        SendResult(PurchaseStatus::ProductNotFound, nullptr, manual);
        return Result::Complete;
    }
    if (!ReceiptCheck(receiptPublicKey).Verify(purchase)) {
        // Nothing of an unchecked purchase is trusted: no grant, no confirmation; only the product is named.
        engine::Log::Error("A receipt for {} did not verify; nothing was granted", sku->id);
        SendResult(PurchaseStatus::Failed, sku, manual);
        return Result::Pending;
    }
    // Written before delivery, because DeliverVerified finds the deferred record by this token and
    // decides on the hand-over message by this date.
    sku->lastPurchaseToken = purchase.token;
    sku->lastPurchaseDate = purchase.purchaseTimeMs;
    switch (purchase.state) {
    case engine::StorePurchaseState::Pending:
        // An unpaid purchase has no order to book yet, so an id left from an earlier purchase must
        // not remain.
        sku->lastOrderId.clear();
        SendResult(PurchaseStatus::Deferred, sku, manual, purchase.token);
        return Result::Pending;
    case engine::StorePurchaseState::Refunded:
    case engine::StorePurchaseState::Cancelled:
        sku->lastOrderId = purchase.orderId;
        sku->lastPurchaseDate = 0;
        SendResult(purchase.state == engine::StorePurchaseState::Refunded ? PurchaseStatus::Refunded
                                                                          : PurchaseStatus::StoreCanceled,
                   sku, manual, purchase.token);
        return Result::Complete;
    case engine::StorePurchaseState::Purchased:
        break;
    }
    sku->lastOrderId = purchase.orderId;
    const std::vector<PurchasingData>& records = PlayerDB::Inventory().purchaseData;
    const bool delivered = std::any_of(records.begin(), records.end(), [&purchase](const PurchasingData& record) {
        // An empty order id never counts as delivered; otherwise one record without an id would
        // block the grant of every purchase without one.
        return !purchase.orderId.empty() && record.orderId == purchase.orderId;
    });
    if (delivered) {
        // Kept before and handed over again (the confirmation or the save was lost): confirmed without a second
        // grant once the save holding it is on disk.
        if (manual) {
            EndDelivery(true);
        }
        ConfirmOnceSaved(sku->id, purchase.token).Forget();
        return Result::Pending;
    }
    // The purchase says it is paid, but while the store still lists the product as pending it is
    // recorded as deferred and nothing is granted.
    if (engine::Purchasing::Current().IsPurchasePending(purchase.productId)) {
        SendResult(PurchaseStatus::Deferred, sku, manual, purchase.token);
        return Result::Pending;
    }
    // The goods are granted in a coroutine that may still be running when this returns, so the
    // store is told Pending and the confirmation follows the save.
    SendResult(PurchaseStatus::Verified, sku, manual, purchase.token);
    return Result::Pending;
}

void PurchasingManager::OnPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason,
                                         const std::optional<std::string>& description) {
    const bool manual = TakeManual(productId);
    Sku* sku = GetSku(productId);
    // For an unknown product the status goes no further: SendResult with a null Sku shows the
    // dialog if the purchase was manual and ends the delivery.
    SendResult(sku != nullptr ? FailureStatus(reason, description.has_value()) : PurchaseStatus::Failed, sku, manual);
}

void PurchasingManager::OnDeferredPurchase(const engine::StorePurchase& purchase) {
    Sku* sku = GetSku(purchase.productId);
    if (sku == nullptr) {
        return;
    }
    sku->lastPurchaseToken = purchase.token;
    sku->lastOrderId.clear();
    SendResult(PurchaseStatus::Deferred, sku, TakeManual(purchase.productId), purchase.token);
}

// The common end of all store answers. It hides the cover first, then delivers a known product
// asynchronously; without a Sku there is nothing to deliver or book, so only the manual buyer gets
// a message.
void PurchasingManager::SendResult(PurchaseStatus result, Sku* sku, bool manual, std::string token) {
    PurchaseFeedback::Current().HideCover();
    if (sku == nullptr) {
        if (manual) {
            OnlineServices::Current().SendLog(DeliveryTag, "ProductNotFound");
            PurchaseFeedback::Current().ShowErrorDialog("ProductNotFound");
        }
        EndDelivery(manual);
        return;
    }
    SendResultAsync(result, *sku, manual, std::move(token)).Forget();
}

// Clears the purchase state for a manual delivery, or for a background one when no manual purchase
// is open. If an old purchase arrives while the player is buying something else, the call with
// manual false changes nothing and the buttons stay locked.
void PurchasingManager::EndDelivery(bool manual) {
    if (manual || !isManualPurchase) {
        isManualPurchase = false;
        IsPurchasing = false;
        purchasingLocation.clear();
        manualProductId.clear();
        PurchaseFeedback::Current().LockButtons(false);
    }
}

// Tells the player about goods that arrived without a tap. A TryCar depends on the running event
// instead: no layout means no message, an event id below 1 sends the expired message, and
// otherwise a locked bonus car, if there is one, is unlocked for that event.
void PurchasingManager::PostHandOverMessage(Sku& sku) {
    if (sku.GetSkuType() != SkuType::TryCar) {
        std::string bonus;
        for (const Currency& gift : sku.gifts) {
            bonus += gift.ToString();
        }
        OnlineServices::Current().SendPurchaseVerifiedMessage(sku.DisplayName(), bonus);
        return;
    }
    bool isNew = false;
    const Core::EventLayouts* rotation = Core::EventLayouts::Instance();
    const Core::EventLayout* layout = rotation != nullptr ? rotation->GetActiveEventLayout(isNew) : nullptr;
    if (layout == nullptr) {
        return;
    }
    const std::int32_t eventId = layout->GetCarGroupEventId(Cars::CarGroup::BONUS);
    if (eventId < 1) {
        OnlineServices::Current().SendTryCarOrderExpiredMessage();
    } else if (const Cars::Car* car = Cars::BonusCars::GetLockedCar()) {
        PlayerDB::Games().UnlockCarForEvent(eventId, car->id);
        OnlineServices::Current().SendPurchaseVerifiedMessage(Strings::Localize("BONUS CAR"), "");
    }
}

// A manual purchase queues its gifts as a reward to be shown; a background one has no screen
// waiting for it, so each gift is added to the inventory directly.
void PurchasingManager::GrantGifts(const Sku& sku, bool manual) {
    if (!sku.HasGift()) {
        return;
    }
    if (manual) {
        // The store and offer screens show the pack; other screens leave it to the next reward sequence.
        Core::Rewards::EnqueueCurrencies(sku.gifts, GiftLocation, -1);
        return;
    }
    for (const Currency& gift : sku.gifts) {
        PlayerDB::Inventory().Earn(gift.type, gift.value, GiftLocation, true);
    }
}

// Grants a verified purchase and returns Verified, or Failed before anything has changed when the
// cars are missing. SendResultAsync confirms to the store only on Verified, so a Failed purchase
// stays open there.
engine::Task<PurchaseStatus> PurchasingManager::DeliverVerified(Sku& sku, bool manual) {
    if (CarsMissing(sku)) {
        engine::Log::Error("The car of {} is not in the catalogue; nothing was granted", sku.id);
        co_return PurchaseStatus::Failed;
    }
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // A purchase recorded earlier as deferred and now paid. Its gifts are granted here, directly
    // even if manual, and the later branches test pendingPaid so they are not granted twice.
    const bool pendingPaid = inventory.IsDeferredPurchase(sku.lastPurchaseToken);
    if (pendingPaid) {
        GrantGifts(sku, false);
        inventory.VerifyDeferredPurchase(sku);
    } else if (!manual && (sku.productType == engine::StoreProductType::Consumable ||
                           !UTCTime::IsPassTimeMS(sku.lastPurchaseDate, HandOverMessageWindowMs))) {
        PostHandOverMessage(sku);
    }
    OnlineServices::Current().ClearCache();
    PlayerDB::Metric().SaveLastPurchaseDate();
    // Read before SetPurchased, which can change the answer; the gift and booking decisions below
    // need the state from before this delivery.
    const bool alreadyBought = sku.IsPurchased();
    if (!manual) {
        if (sku.GetSkuType() == SkuType::FuelTank) {
            // The tank is booked even if already bought, and only the gain is filled: a capacity
            // going from 10 to 12 refuels 2, while an unchanged capacity refuels nothing.
            const int before = inventory.FullFuelCapacity();
            sku.SetPurchased();
            if (inventory.FullFuelCapacity() > before) {
                inventory.Refuel(inventory.FullFuelCapacity() - before);
            }
        } else if (!alreadyBought) {
            sku.SetPurchased();
            if (IsCarKind(sku)) {
                SaveMigration::MigrateGarageLevel();
            }
        }
        if (!alreadyBought && !pendingPaid) {
            GrantGifts(sku, false);
        }
    } else if (alreadyBought) {
        co_await PurchaseFeedback::Current().Toast("Notify.Msg.IapSuccess", 2.0f);
    } else {
        sku.SetPurchased();
        if (!pendingPaid) {
            GrantGifts(sku, true);
        }
        if (!IsCarKind(sku)) {
            co_await PurchaseFeedback::Current().Toast(ToastOf(sku), 2.0f);
        }
    }
    if (GroupOf(sku) == Cars::CarGroup::CLASSIC) {
        PlayerDB::Games().UnlockGroupVsRaces(Cars::CarGroup::CLASSIC);
    }
    co_return PurchaseStatus::Verified;
}

// Cars delivered in the background are not announced to listeners; other products are, manual or
// not.
void PurchasingManager::TellListeners(const Sku& sku, PurchaseStatus result, bool manual) {
    if (!manual && IsCarKind(sku)) {
        return;
    }
    // A copy: a listener may remove itself while it hears the outcome.
    const std::vector<IPurchaseListener*> told = listeners;
    for (IPurchaseListener* listener : told) {
        listener->OnPurchaseComplete(sku.id, result);
    }
}

// Carries out one outcome, tells the listeners, releases the purchase state, then saves. An
// exception is logged and does not skip the last two steps, so a failed delivery cannot leave the
// buttons locked. The token is taken by value because the caller is gone when the coroutine
// resumes.
engine::Task<void> PurchasingManager::SendResultAsync(PurchaseStatus result, Sku& sku, bool manual, std::string token) {
    const std::string location = purchasingLocation;
    bool granted = false;
    try {
        switch (result) {
        case PurchaseStatus::Verified:
            result = co_await DeliverVerified(sku, manual);
            // Set before the listeners are told, so a listener that throws does not keep a granted
            // purchase from being confirmed.
            granted = result == PurchaseStatus::Verified;
            break;
        case PurchaseStatus::Refunded:
            sku.SetRefunded();
            break;
        case PurchaseStatus::Deferred:
            sku.lastPurchaseToken = token;
            PlayerDB::Inventory().SaveDeferredPurchase(&sku);
            if (manual) {
                co_await PurchaseFeedback::Current().Toast(GetPurchaseMessage(PurchaseStatus::Deferred), 4.0f);
            }
            break;
        default:
            // A failed manual try at a non-consumable drops its deferred record. StoreCanceled is
            // left out: ExistingPurchasePending maps to it, and there the earlier payment may
            // still come through.
            if (manual && result != PurchaseStatus::StoreCanceled && sku.IsNonConsumable()) {
                const std::string pending = PlayerDB::Inventory().GetDeferredPurchaseId(sku.id);
                PlayerDB::Inventory().CancelDeferredPurchase(pending);
            }
            break;
        }
        TellListeners(sku, result, manual);
    } catch (const std::exception& error) {
        OnlineServices::Current().SendLog(DeliveryTag, "SendResult ex: " + sku.id + " " + location + " " +
                                                           std::to_string(static_cast<int>(result)) + " => " +
                                                           error.what());
    }
    EndDelivery(manual);
    if (granted) {
        // Only granted goods wait for the flush and are confirmed; other outcomes just save, and
        // the store is not told to close anything.
        co_await ConfirmOnceSaved(sku.id, token);
    } else {
        PlayerDB::Save(true, DeliveryTag);
    }
}

// Both strings are by value, because ProcessPurchase starts this with Forget and its purchase
// reference may end before the flush does.
engine::Task<void> PurchasingManager::ConfirmOnceSaved(std::string productId, std::string token) {
    // The goods are on disk before the store closes the purchase; a failed write leaves it open to be handed over
    // again.
    const PlayerDB::Error saved = co_await PlayerDB::FlushAsync(true, DeliveryTag);
    if (saved == PlayerDB::Error::None) {
        engine::Purchasing::Current().ConfirmPendingPurchase(token);
    } else {
        engine::Log::Error("The purchase of {} was not saved; the store will hand it over again", productId);
    }
}

} // namespace Module::Store
