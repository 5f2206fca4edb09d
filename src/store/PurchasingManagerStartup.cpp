// The store's start-up: the platform store started with the catalogue, its answers, and the prices it reports.
#include "store/PurchasingManager.h"

#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/services/ConnectivityCheck.h"
#include "online/net/NetChecker.h"
#include "race/flow/GameManager.h"
#include "store/PurchaseFeedback.h"
#include "ui/localization/TrimWhiteSpace.h"

#include <map>

namespace Module::Store {

namespace {

using Status = PurchasingManager::InitStatus;

constexpr float StartCoverSeconds = 10.0f;
constexpr float LoopCoverSeconds = 15.0f;

const std::map<std::string, std::string>& Currency2Symbol() {
    // Built on first use, so it does not depend on the start-up order of other static objects.
    static const std::map<std::string, std::string> table = {
        {"USD", "$"}, {"AUD", "A$"},  {"ARS", "$"},   {"BRL", "R$"},  {"CAD", "CA$"},
        {"GBP", "£"}, {"DKK", "kr."}, {"ISK", "kr."}, {"NOK", "kr."}, {"SEK", "kr."},
    };
    return table;
}

} // namespace

// IsLoaded is asked first, so Instance is not called before the manager is loaded. The last test
// uses status, not internalStatus, so the store is not ready until Initialize has finished its
// whole attempt.
bool PurchasingManager::IsReady() {
    return IsLoaded() && Instance().IsInitialized() && status == Status::Ready;
}

bool PurchasingManager::IsInitialized() const {
    return !skus.empty() && storeInitialized;
}

// A code without an entry is returned with a trailing space, so it can stand before an amount:
// "USD" gives "$", while "EUR" gives "EUR ".
std::string PurchasingManager::GetCurrencySymbol(const std::string& iso) {
    const std::string code = Localization::TrimWhiteSpace(iso);
    const auto found = Currency2Symbol().find(code);
    return found != Currency2Symbol().end() ? found->second : code + " ";
}

void PurchasingManager::ShowErrorMessage(const std::string& location) {
    (void)location;
    PurchaseFeedback& feedback = PurchaseFeedback::Current();
    feedback.HideCover();
    switch (status) {
    case Status::Disabled:
        feedback.ShowStoreUnavailable("Dialog.Msg.StoreDisabled");
        break;
    case Status::CannotMakePayments:
        feedback.ShowStoreUnavailable("Dialog.Msg.GoogleIapUnavailable");
        break;
    case Status::AddGoogleAccount:
        feedback.ShowStoreUnavailable("Dialog.Msg.AddGoogleAccount");
        break;
    case Status::ConnectionError:
        feedback.ShowConnectionLost();
        break;
    default:
        feedback.ShowStoreUnavailable("Dialog.Msg.StoreUnavailable");
        break;
    }
}

// Starts the store unless it is ready or being started. Store answers go to internalStatus during
// the attempt and are copied to status at the end, so callers waiting on status do not see the
// steps between retries.
engine::Task<bool> PurchasingManager::Initialize(bool inBackground) {
    PurchaseFeedback& feedback = PurchaseFeedback::Current();
    if (IsReady()) {
        feedback.HideCover();
        co_return true;
    }
    // Both states are final here: no new start is tried, and only a foreground caller gets the
    // message.
    if (status == Status::Disabled || status == Status::AddGoogleAccount) {
        if (!inBackground) {
            feedback.HideCover();
            ShowErrorMessage("Initialize");
        }
        co_return false;
    }
    if (!inBackground) {
        co_await feedback.ShowCover("Cover.StoreInit", StartCoverSeconds);
    }
    // Tested after the cover's wait, with no suspension before Pending is set below. Of two
    // callers that waited for the cover together, one starts the store and the other waits for its
    // result.
    if (status == Status::Pending) {
        co_await engine::WaitWhile([] { return status == Status::Pending; });
        if (!inBackground) {
            feedback.HideCover();
        }
        co_return status == Status::Ready;
    }
    status = internalStatus = Status::Pending;
    if (!Online::NetChecker::IsOnline()) {
        co_await OstrelLib::Utils::ConnectivityCheck::GetStatusWithDialog(true, false, false);
    }
    // Must come before the internal start, which builds the store's product definitions from skus.
    PrepareSkus();
    co_await InitializeAsyncInternal(inBackground);
    status = internalStatus;
    co_return IsReady();
}

// Returns when the store has answered or the limit is reached; the caller tells these apart by
// whether internalStatus is still Pending. Unscaled time keeps a paused or slowed game from
// stretching the limit.
engine::Task<void> PurchasingManager::WaitForStore() {
    const float limit = Core::GameManager::InIntroScene() ? introStoreWaitSeconds : storeWaitSeconds;
    float waited = 0.0f;
    co_await engine::WaitWhile([&waited, limit] {
        waited += engine::Time::UnscaledDeltaTime();
        return internalStatus == Status::Pending && waited < limit;
    });
}

// Repeats the start until there is a final answer or the one retry is spent. With a silent store,
// the first pass times out, sets initRetried and goes round; the second stores Timeout in
// internalStatus and returns through the default branch.
engine::Task<void> PurchasingManager::InitializeAsyncInternal(bool inBackground) {
    std::vector<engine::StoreProductDefinition> definitions;
    for (const auto& [id, product] : skus) {
        definitions.push_back({id, product->productType});
    }
    while (true) {
        Status result = Status::NotInited;
        internalStatus = Status::Pending;
        if (!inBackground) {
            co_await PurchaseFeedback::Current().ShowCover("Cover.StoreInit", LoopCoverSeconds);
        }
        engine::Purchasing::Current().Initialize(definitions, *this);
        co_await WaitForStore();
        if (internalStatus == Status::Pending) {
            result = Status::Timeout;
        }
        if (result == Status::Timeout || result == Status::Error) {
            if (!initRetried) {
                initRetried = true;
                continue;
            }
            internalStatus = result;
        }
        PurchaseFeedback::Current().HideCover();
        switch (internalStatus) {
        case Status::Ready:
        case Status::Disabled:
        case Status::AddGoogleAccount:
            // A final answer gives the retry back. After a timeout it stays spent, so the next
            // Initialize makes a single try.
            initRetried = false;
            co_return;
        // Does not count against the retry limit: each round waits for the connection dialog and
        // tries again, for as long as this status comes back.
        case Status::ConnectionError:
            co_await PurchaseFeedback::Current().ShowConnectionLostAsync();
            initRetried = true;
            continue;
        default:
            if (initRetried) {
                co_return;
            }
            initRetried = true;
            continue;
        }
    }
}

// Takes the prices the store reports. An empty list sets Disabled, which Initialize does not try
// to leave.
void PurchasingManager::OnInitialized(const std::vector<engine::StoreProduct>& products) {
    storeInitialized = true;
    if (products.empty()) {
        internalStatus = Status::Disabled;
        return;
    }
    storeProducts.clear();
    for (const engine::StoreProduct& product : products) {
        Sku* sku = GetSku(product.id);
        // A product the catalogue does not know stays out of storeProducts and cannot be bought.
        if (sku == nullptr) {
            continue;
        }
        storeProducts.insert(product.id);
        sku->price = Money{product.priceMinor, product.decimals};
        // From here the field holds the symbol, not the code, which is why the test below compares
        // it with "kr.". With the amount text 4.99, a dollar price reads "$4.99" and a krone price
        // "4.99 kr.".
        sku->isoCurrencyCode = GetCurrencySymbol(product.isoCurrencyCode);
        const std::string amount = sku->price.ToCultureText();
        sku->storePrice =
            sku->isoCurrencyCode == "kr." ? amount + " " + sku->isoCurrencyCode : sku->isoCurrencyCode + amount;
    }
    initRetried = false;
    // Set last, so whoever waits on internalStatus finds ids and prices filled in.
    internalStatus = Status::Ready;
}

void PurchasingManager::OnInitializeFailed(engine::StoreInitFailure reason, const std::string& message) {
    engine::Log::Warning("The store did not start: {}", message);
    // A more exact reason already recorded, such as AddGoogleAccount from a lost service, is not
    // overwritten by this general one.
    if (internalStatus == Status::AddGoogleAccount || internalStatus == Status::CannotMakePayments) {
        return;
    }
    internalStatus =
        reason == engine::StoreInitFailure::PurchasingUnavailable ? Status::CannotMakePayments : Status::Disabled;
}

void PurchasingManager::OnProductQueryFailed(int retryCount) {
    // Counts 0 to 2 leave a state that can be tried again; from 3 on the store is Disabled.
    // Writing status too releases callers waiting on it at once.
    status = internalStatus = retryCount < 3 ? Status::ProductQueryError : Status::Disabled;
}

void PurchasingManager::OnServiceDisconnected() {
    status = internalStatus = Status::AddGoogleAccount;
}

} // namespace Module::Store
