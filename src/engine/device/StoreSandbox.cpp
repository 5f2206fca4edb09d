/*
 * Plays a store from a JSON catalogue of prices and a file of orders. Initialize schedules
 * Start(), which loads the account, announces the products and hands over open orders. A purchase
 * runs from InitiatePurchase through OpenSheet, Answer and Resolve, which saves the order before
 * HandOver gives the listener a signed receipt. Calls to the listener run inside tasks made by
 * Later(), so it is not re-entered from Initialize or InitiatePurchase. Initialize must come
 * before a purchase, because the later steps use the listener without a null check.
 */
#include "engine/device/StoreSandbox.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Ed25519.h"
#include "engine/device/Culture.h"
#include "engine/device/StoreSandboxSheet.h"
#include "engine/resources/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

constexpr int MaxDecimals = 4;

// "12.50" in minor units of `decimals` digits; none for text that is no plain non-negative amount.
std::optional<std::int64_t> MinorUnits(const std::string& text, int decimals) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Without a dot, `whole` is the entire text and the fraction is empty. Twelve whole digits
    // plus at most four decimals make 16 digits, which fit in 64 bits. More fraction digits than
    // the currency has are refused, not rounded: with two decimals "12.505" gives none.
    if (whole.empty() || whole.size() > 12 || fraction.size() > static_cast<std::size_t>(decimals) ||
        !std::all_of(whole.begin(), whole.end(), ::isdigit) ||
        !std::all_of(fraction.begin(), fraction.end(), ::isdigit)) {
        return std::nullopt;
    }
    // Padding on the right gives each digit its place value. With two decimals "12.5" has the
    // fraction "50", so 12 becomes 125 and then 1250; unpadded it would end at 125.
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::int64_t value = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), value);
    for (const char digit : fraction) {
        value = value * 10 + (digit - '0');
    }
    for (std::size_t i = fraction.size(); i < static_cast<std::size_t>(decimals); ++i) {
        value *= 10;
    }
    return value;
}

std::int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

StoreSandbox::StoreSandbox(std::filesystem::path accountFile, std::string privateKeyPem, const Json& catalogue,
                           std::string currency)
    : account(std::move(accountFile)), privateKeyPem(std::move(privateKeyPem)), currency(std::move(currency)),
      clockMs(SystemClockMs) {
    // The range matters to MinorUnits, which casts the value to an unsigned size: a negative count
    // would turn into a huge one. The upper bound also keeps amounts within 64 bits.
    decimals = std::clamp(JsonValue<int>(catalogue, "decimals", 2), 0, MaxDecimals);
    // The catalogue lists price texts per currency, and each product names a position in that
    // list. With the points "0.99" and "4.99", a product with index 1 costs 499 minor units. The
    // member is read through `this` because the parameter of the same name has already been moved
    // from.
    const Json points = JsonValue<Json>(JsonValue<Json>(catalogue, "pricePoints", Json::object()),
                                        this->currency.c_str(), Json::array());
    const Json products = JsonValue<Json>(catalogue, "products", Json::object());
    for (const auto& [id, point] : products.items()) {
        const int index = point.is_number_integer() ? point.get<int>() : -1;
        // A product whose index is no integer, lies outside the list or points at something other
        // than text is left without a price. Product() then finds nothing for it, so it is neither
        // announced nor sold.
        if (index < 0 || index >= static_cast<int>(points.size()) || !points[index].is_string()) {
            Log::Warning("The sandbox store has no {} price for {}", this->currency, id);
            continue;
        }
        if (const std::optional<std::int64_t> minor = MinorUnits(points[index].get<std::string>(), decimals)) {
            prices[id] = *minor;
        }
    }
}

// Callbacks hold only a weak pointer to this flag. Clearing it also stops one that has locked the
// pointer and so keeps the flag itself from expiring.
StoreSandbox::~StoreSandbox() {
    *alive = false;
}

std::string StoreSandbox::CurrencyOfRegion(const Json& catalogue, const std::string& localeName) {
    const std::size_t separator = localeName.find_first_of("_-");
    // Two characters are taken after the first separator, so both "pt-BR" and "de_DE.UTF-8" give a
    // plain region, "BR" and "DE".
    const std::string region = separator == std::string::npos ? std::string() : localeName.substr(separator + 1, 2);
    return JsonValue<std::string>(JsonValue<Json>(catalogue, "regions", Json::object()), region.c_str(), "USD");
}

std::unique_ptr<StoreSandbox> StoreSandbox::FromContent() {
    const std::filesystem::path root = Content::Root();
    const std::optional<std::string> text = Content::ReadText(root / ContentFile);
    const std::optional<Json> catalogue = text ? ParseJson(*text) : std::nullopt;
    const std::optional<std::string> key = Content::ReadText(root / KeyFile);
    if (!catalogue || !catalogue->is_object() || !key) {
        Log::Error("The sandbox store cannot start: {} or {} is missing or broken", ContentFile, KeyFile);
        return nullptr;
    }
    std::string currency = JsonValue<std::string>(*catalogue, "currency", "");
    if (currency.empty()) {
        currency = CurrencyOfRegion(*catalogue, Culture::Current().Name());
    }
    return std::make_unique<StoreSandbox>(DataFolder::Shared().Path() / AccountFile, *key, *catalogue, currency);
}

std::optional<StoreProduct> StoreSandbox::Product(const std::string& productId) const {
    const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                         [&productId](const auto& entry) { return entry.id == productId; });
    const auto price = prices.find(productId);
    // A product needs both a definition passed to Initialize and a price in the chosen currency.
    // Before Initialize there are no definitions, so nothing is for sale.
    if (definition == definitions.end() || price == prices.end()) {
        return std::nullopt;
    }
    return StoreProduct{productId, definition->type, price->second, decimals, currency};
}

void StoreSandbox::Later(std::function<void()> action) {
    // The task returns false to be called again and true when it is done. The delay is copied now,
    // so a later SetDelay does not change answers already waiting.
    TaskScheduler::Add(FrameStage::Update, [watch = std::weak_ptr<bool>(alive), action = std::move(action),
                                            wait = delaySeconds, elapsed = 0.0f]() mutable {
        if (watch.expired() || !*watch.lock()) {
            return true;
        }
        // The time is checked before it is added to, so the action runs on the call after the
        // delay has passed. With a delay of 0.5 and frames of 0.2 seconds, three calls bring the
        // sum to 0.6 and the fourth acts; with 0 the first call acts.
        if (elapsed < wait) {
            elapsed += Time::UnscaledDeltaTime();
            return false;
        }
        action();
        return true;
    });
}

void StoreSandbox::Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& storeListener) {
    definitions = products;
    listener = &storeListener;
    Later([this] { Start(); });
}

void StoreSandbox::Start() {
    // The disconnection is used up by one start-up, while `startupFailure` stays set and fails
    // each later one too. The disconnection is tested first, so it wins when both are set.
    if (disconnectAtStartup) {
        disconnectAtStartup = false;
        listener->OnServiceDisconnected();
        return;
    }
    if (startupFailure) {
        listener->OnInitializeFailed(*startupFailure, "The sandbox store was told to fail its start-up");
        return;
    }
    // Each round reports one failed attempt. A count of 2 reports attempts 1 and 2 and then
    // start-up goes on; a count of 5 reports 1, 2 and 3, clears the rest and gives up without
    // OnInitialized, so that the next Initialize is not failed by the remainder.
    for (int retry = 1; productQueryFailures > 0; ++retry, --productQueryFailures) {
        listener->OnProductQueryFailed(retry);
        if (retry >= 3) {
            productQueryFailures = 0;
            return;
        }
    }
    // This replaces the orders in memory with those of the file. If the file does not load, the
    // list is empty and start-up goes on without orders.
    account.Load();
    std::vector<StoreProduct> sold;
    for (const StoreProductDefinition& definition : definitions) {
        if (std::optional<StoreProduct> product = Product(definition.id)) {
            sold.push_back(*product);
        }
    }
    // Set before the listener is told, so that it may call InitiatePurchase from inside
    // OnInitialized. Open orders follow only after that, when the game knows the products.
    initialized = true;
    listener->OnInitialized(sold);
    HandOverOpenOrders();
}

void StoreSandbox::HandOverOpenOrders() {
    // A copy: handing over may confirm orders and so rewrite the list.
    const std::vector<SandboxOrder> orders = account.Orders();
    for (const SandboxOrder& order : orders) {
        // Confirmed consumables are finished and stay out. A confirmed non-consumable or
        // subscription is handed over at every start while it is Purchased, but no longer once
        // refunded. Pending orders cannot be confirmed, so they come back at each start until paid
        // or declined.
        const bool owned = order.state == StorePurchaseState::Purchased && order.type != StoreProductType::Consumable;
        if (!order.confirmed || owned) {
            HandOver(order);
        }
    }
}

StorePurchase StoreSandbox::Receipted(const SandboxOrder& order) const {
    StorePurchase purchase{order.productId,      order.token,   order.orderId, order.state,
                           order.purchaseTimeMs, std::string(), std::string()};
    purchase.receipt = Json{{"store", "StoreSandbox"},
                            {"orderId", order.orderId},
                            {"productId", order.productId},
                            {"purchaseToken", order.token},
                            {"purchaseTime", order.purchaseTimeMs},
                            {"purchaseState", StorePurchaseStateName(order.state)}}
                           .dump();
    // The signature covers the exact bytes of `receipt`, so the text must not be reformatted or
    // built again after signing. If signing gives nothing, the purchase still goes out, with an
    // empty signature.
    if (const std::optional<Bytes> signature = Ed25519::Sign(privateKeyPem, ToBytes(purchase.receipt))) {
        purchase.signature = Base64::Encode(*signature);
    }
    return purchase;
}

void StoreSandbox::HandOver(const SandboxOrder& order) {
    // The token is copied because `order` may refer into the account's own list, which the
    // listener can change during ProcessPurchase. For the same reason the order is looked up again
    // afterwards: it may be gone or already confirmed. A Complete answer to a pending order closes
    // nothing, as it still has to be paid.
    const std::string token = order.token;
    const PurchaseProcessingResult result = listener->ProcessPurchase(Receipted(order));
    SandboxOrder* kept = account.FindByToken(token);
    if (result == PurchaseProcessingResult::Complete && kept != nullptr && !kept->confirmed &&
        kept->state != StorePurchaseState::Pending) {
        ConfirmPendingPurchase(token);
    }
}

void StoreSandbox::InitiatePurchase(const std::string& productId) {
    const std::optional<StoreProduct> product = Product(productId);
    // The flag separates the two uses below. A pending order blocks a second purchase of any type
    // of product, whereas a Purchased one blocks only non-consumables and subscriptions, since
    // consumables may be bought again.
    const auto pendingOrOwned = [this, &productId](StorePurchaseState state, bool nonConsumableOnly) {
        return std::any_of(account.Orders().begin(), account.Orders().end(), [&](const SandboxOrder& order) {
            return order.productId == productId && order.state == state &&
                   (!nonConsumableOnly || order.type != StoreProductType::Consumable);
        });
    };
    if (!initialized) {
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "The sandbox store has not started");
    } else if (!product) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable, "The sandbox store does not sell this product");
    } else if (nextFailure) {
        // Taking the value out makes the scripted failure hit one purchase only. It sits after the
        // first two checks, so an attempt before start-up or for an unknown product does not use
        // it up.
        const auto [reason, described] = *std::exchange(nextFailure, std::nullopt);
        Fail(productId, reason, "The sandbox store was told to fail this purchase", described);
    } else if (SheetOpen()) {
        Fail(productId, PurchaseFailureReason::Unknown, "Another purchase sheet is open");
    } else if (pendingOrOwned(StorePurchaseState::Pending, false)) {
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "A purchase of this product waits for payment");
    } else if (pendingOrOwned(StorePurchaseState::Purchased, true)) {
        Fail(productId, PurchaseFailureReason::DuplicateTransaction, "The account owns this product already");
    } else {
        OpenSheet(*product);
    }
}

void StoreSandbox::OpenSheet(const StoreProduct& product) {
    // Must be set before the price text is built and the sheet shown, since SheetPriceText and
    // SheetOpen both read it.
    sheetProduct = product;
    Log::Info("Store sandbox: purchase sheet for {} at {}", product.id, SheetPriceText());
    StoreSandboxSheet::Show(*this, [this, live = std::weak_ptr<bool>(alive)](SheetAnswer answer) {
        if (const std::shared_ptr<bool> still = live.lock(); still && *still) {
            Answer(answer);
        }
    });
    // A queued answer takes the same path as a tapped one: Answer() schedules it, so the sheet
    // stays open until the delay has passed. One answer is used per sheet.
    if (!queuedAnswers.empty()) {
        const SheetAnswer answer = queuedAnswers.front();
        queuedAnswers.pop_front();
        Answer(answer);
    }
}

std::string StoreSandbox::SheetPriceText() const {
    if (!sheetProduct) {
        return {};
    }
    const std::int64_t scale = static_cast<std::int64_t>(std::pow(10, decimals));
    // The remainder is padded with zeros to the number of decimals: 1205 with two decimals splits
    // into 12 and 5 and reads "12.05", not "12.5". A currency without decimals gets no dot.
    return decimals == 0 ? fmt::format("{} {}", sheetProduct->priceMinor, currency)
                         : fmt::format("{}.{:0{}} {}", sheetProduct->priceMinor / scale,
                                       sheetProduct->priceMinor % scale, decimals, currency);
}

void StoreSandbox::Answer(SheetAnswer answer) {
    if (SheetOpen()) {
        Later([this, answer] { Resolve(answer); });
    }
}

void StoreSandbox::Resolve(SheetAnswer answer) {
    // The sheet stays open between Answer() and this call, so more than one answer can be
    // scheduled. One that finds no sheet ends here.
    if (!sheetProduct) {
        return;
    }
    // The sheet is closed before the listener hears of the outcome, so the listener can start
    // another purchase from its callback without meeting "Another purchase sheet is open".
    const StoreProduct product = *std::exchange(sheetProduct, std::nullopt);
    StoreSandboxSheet::Hide();
    switch (answer) {
    case SheetAnswer::Cancel:
        listener->OnPurchaseFailed(product.id, PurchaseFailureReason::UserCancelled, std::string("Sheet cancelled"));
        return;
    case SheetAnswer::DeclineCard:
        listener->OnPurchaseFailed(product.id, PurchaseFailureReason::PaymentDeclined,
                                   std::string("The card was declined"));
        return;
    case SheetAnswer::Buy:
    case SheetAnswer::PayLater:
        break;
    }
    const StorePurchaseState state =
        answer == SheetAnswer::Buy ? StorePurchaseState::Purchased : StorePurchaseState::Pending;
    // The id is copied out, as the reference Add() returns points into a list that may change.
    const std::string orderId = account.Add(product.id, product.type, state, clockMs()).orderId;
    if (const WriteResult written = account.Save(); !written.Succeeded()) {
        // The order is saved before it is handed over, so the game is not given goods for an order
        // the file lacks. A failed write takes it out of memory too, and the purchase counts as
        // failed.
        account.Remove(orderId);
        Log::Error("The sandbox store could not keep the order: {}", written.message);
        listener->OnPurchaseFailed(product.id, PurchaseFailureReason::Unknown, std::string("The order was not kept"));
        return;
    }
    HandOver(*account.Find(orderId));
}

void StoreSandbox::Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& description,
                        bool described) {
    // The texts are captured by value because the task runs after the caller's strings may be
    // gone.
    Later([this, productId, reason, description, described] {
        listener->OnPurchaseFailed(productId, reason, described ? std::optional(description) : std::nullopt);
    });
}

void StoreSandbox::FailNextPurchase(PurchaseFailureReason reason, bool described) {
    nextFailure = std::make_pair(reason, described);
}

void StoreSandbox::ConfirmPendingPurchase(const std::string& token) {
    SandboxOrder* order = account.FindByToken(token);
    // Repeated confirmations and unknown tokens change nothing. Refunded and cancelled orders can
    // be confirmed, which records that the game has dealt with the change.
    if (order == nullptr || order->confirmed || order->state == StorePurchaseState::Pending) {
        return;
    }
    order->confirmed = true;
    if (const WriteResult written = account.Save(); !written.Succeeded()) {
        // Unconfirmed in the file, so the next start hands it over again; the game grants it once.
        Log::Error("The sandbox store could not record a confirmation: {}", written.message);
    }
}

bool StoreSandbox::IsPurchasePending(const std::string& productId) const {
    return std::any_of(account.Orders().begin(), account.Orders().end(), [&productId](const SandboxOrder& order) {
        return order.productId == productId && order.state == StorePurchaseState::Pending;
    });
}

bool StoreSandbox::ChangeState(const std::string& orderId, StorePurchaseState from, StorePurchaseState to) {
    SandboxOrder* order = account.Find(orderId);
    if (order == nullptr || order->state != from) {
        return false;
    }
    order->state = to;
    // Reopens the order, so that the new state reaches the game even if it was confirmed in the
    // old one. If the store has not started, the next start hands it over for this reason.
    order->confirmed = false;
    if (!account.Save().Succeeded()) {
        order->state = from;
        return false;
    }
    if (initialized) {
        // A copy, because the pointer leads into the account's list and may not be valid when the
        // task runs.
        const SandboxOrder changed = *order;
        Later([this, changed] { HandOver(changed); });
    }
    return true;
}

bool StoreSandbox::Pay(const std::string& orderId) {
    return ChangeState(orderId, StorePurchaseState::Pending, StorePurchaseState::Purchased);
}

// A declined order no longer counts as pending, so the product can be bought again.
bool StoreSandbox::Decline(const std::string& orderId) {
    return ChangeState(orderId, StorePurchaseState::Pending, StorePurchaseState::Cancelled);
}

// After a refund the order no longer counts as owned, so a non-consumable can be bought anew.
bool StoreSandbox::Refund(const std::string& orderId) {
    return ChangeState(orderId, StorePurchaseState::Purchased, StorePurchaseState::Refunded);
}

} // namespace engine
