/*
 * Keeps the player's cash, gold, credits and fuel, with a ledger of earnings and spendings by
 * location tag. Earn raises the balance first and then books the amount, which may also add a
 * share of it to the currency's loan. While a loan is open, PrepareDebt splits a reward into a
 * kept and a withheld part without changing anything, and PayDebt later takes the withheld part
 * off the loan. AccountOf ties each currency to its balance, loan and paid total. Fuel has no such
 * account: it lives in a tank whose size depends on upgrades and a premium plan, and nextFuelTime
 * drives its refills.
 */
#include "data/records/PlayerInventoryData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerLogData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/RecordIo.h"
#include "data/records/VehicleData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>

namespace {

// Amounts are summed wide and kept within 32 bits, so a large balance or ledger entry never wraps.
std::int32_t Saturate(std::int64_t amount) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void AddTo(std::int32_t& total, std::int64_t amount) {
    // The sum is made in 64 bits, so it cannot overflow before it is cut back: 2147483600 + 100
    // gives 2147483647.
    total = Saturate(total + amount);
}

// A spend of -300 spends 300.
std::int32_t Magnitude(std::int32_t amount) {
    // The absolute value is taken in 64 bits because the lowest 32-bit number has no positive
    // counterpart; it becomes 2147483647.
    return Saturate(std::llabs(amount));
}

// Fuel and other types stay out of the ledger, and so never reach SaveLoan through it.
bool IsBooked(FundType type) {
    return type == FundType::Cash || type == FundType::Gold || type == FundType::Credits;
}

// Returns a reference, either to the static string or to the argument itself, so the result must
// not outlive the location passed in.
const std::string& TagOf(const std::string& location) {
    static const std::string unknown = "unknown";
    return location.empty() ? unknown : location;
}

// A share of an amount in single precision, as the saved balances have always been computed.
float Share(std::int32_t amount, float share) {
    // Single precision holds whole numbers exactly only up to 16777216; larger amounts are rounded
    // before the share is taken, so switching to double could change results.
    return static_cast<float>(amount) * share;
}

// Earnings under these tags (purchases, first-run and repair grants) never add to a loan.
constexpr std::array<const char*, 8> LoanFreeTags = {"shop_screen",  "shop_bundle",        "purchase_offer",
                                                     "bundle_offer", "tutorial_game_over", "first_default",
                                                     "fix_manual",   "fix_inv_car"};

// The share of an earning added to the loan from this balance on.
struct LoanShare {
    std::int32_t minBalance;
    float share;
};
// Rows must run from the highest balance down, because SaveLoan takes the first one whose minimum
// is reached. A balance of 600 gold matches the 500 row, and one below 300 matches none.
constexpr std::array<LoanShare, 3> GoldLoanShares = {{{1000, 0.5f}, {500, 0.4f}, {300, 0.3f}}};
constexpr std::array<LoanShare, 6> CashLoanShares = {
    {{500000, 0.8f}, {250000, 0.7f}, {150000, 0.6f}, {100000, 0.4f}, {60000, 0.3f}, {30000, 0.15f}}};

// The share of a reward kept from this balance on.
struct KeptShare {
    std::int32_t minBalance;
    // The three shares are alternatives: a premium plan decides first, then whether the player has
    // bought this currency.
    float premium;
    float bought;
    float notBought;
};
// Closes each kept-share table with a row every balance reaches. GetDebtPercent dereferences its
// search result unchecked and depends on that row.
constexpr std::int32_t AnyBalance = std::numeric_limits<std::int32_t>::min();
// Sorted from the highest balance down, as the first match wins. The fourth row starts at 60001,
// so exactly 60000 cash still falls to the last row.
constexpr std::array<KeptShare, 5> CashKeptShares = {{{200000, 0.8f, 0.6f, 0.5f},
                                                      {150000, 0.9f, 0.7f, 0.6f},
                                                      {90000, 0.95f, 0.8f, 0.7f},
                                                      {60001, 0.95f, 0.9f, 0.8f},
                                                      {AnyBalance, 0.95f, 0.9f, 0.9f}}};
constexpr std::array<KeptShare, 4> GoldKeptShares = {
    {{1000, 0.8f, 0.6f, 0.5f}, {500, 0.9f, 0.7f, 0.6f}, {250, 0.95f, 0.8f, 0.7f}, {AnyBalance, 0.95f, 0.9f, 0.9f}}};
constexpr std::array<KeptShare, 3> CreditKeptShares = {
    {{101, 0.9f, 0.8f, 0.7f}, {51, 0.9f, 0.9f, 0.8f}, {AnyBalance, 0.9f, 0.9f, 0.9f}}};

// How rewards of a kind are split while its loan is open: no debt below the minimum balance, and a kept share that
// rounds to nothing keeps the minimum part.
struct DebtRule {
    std::int32_t minBalance;
    std::int32_t minKept;
    std::span<const KeptShare> keptShares;
};

// Null for a type that cannot carry a loan, such as fuel. The rules are static, so the returned
// pointer stays valid.
const DebtRule* DebtRuleOf(FundType type) {
    static const DebtRule cash{PlayerInventoryData::DEBT_MIN_CASH, 500, CashKeptShares};
    static const DebtRule gold{PlayerInventoryData::DEBT_MIN_GOLD, 1, GoldKeptShares};
    // Credits have no balance floor: rewards are split at any balance once a credit loan is open.
    static const DebtRule credits{AnyBalance, 1, CreditKeptShares};
    switch (type) {
    case FundType::Cash:
        return &cash;
    case FundType::Gold:
        return &gold;
    case FundType::Credits:
        return &credits;
    default:
        return nullptr;
    }
}

} // namespace

// Being a template on Self, this serves const and non-const methods alike: a const record yields
// pointers to const, so queries cannot write through them.
template <typename Self>
auto PlayerInventoryData::AccountOf(Self& self, FundType currency)
    -> Account<std::remove_pointer_t<decltype(&self.cash)>> {
    switch (currency) {
    case FundType::Cash:
        return {&self.cash, &self.loanCash, &self.payedCash};
    case FundType::Gold:
        return {&self.gold, &self.loanGold, &self.payedGold};
    case FundType::Credits:
        return {&self.credits, &self.loanCredits, &self.payedCredits};
    default:
        // All three pointers are null for any other type, fuel included. Callers have to test one
        // of them or rule such types out beforehand.
        return {};
    }
}

void PlayerInventoryData::Init() {
    // The fuel level is set to the smallest tank size whatever it was before, while the capacity
    // keeps its upgrades within the allowed range.
    fuel = DefaultSettings::Instance().minFuelCapacity;
    fuelCapacity = ClampedCapacity(fuelCapacity);
    // Spend can leave a balance below zero; negative balances are raised to 0 here.
    cash = std::max(cash, 0);
    gold = std::max(gold, 0);
    credits = std::max(credits, 0);
}

void PlayerInventoryData::Reset(PlayerLogData& log) {
    // The purchases are handed to the log before the list is emptied; the clear() afterwards
    // guarantees an empty list whatever the move left behind.
    log.deletedPurchases = std::move(purchaseData);
    purchaseData.clear();
    offerRejectNum = 0;
    lastCarOfferId = 0;
    purchasedCars.clear();
    cash = loanCash = payedCash = 0;
    gold = loanGold = payedGold = 0;
    credits = loanCredits = payedCredits = 0;
    claimedGiftCredits = 0;
    lastBundleOfferTime = 0;
    lastCarOfferTime = 0;
    displayedOffers.clear();
    offers.clear();
    // The capacity has to be reset before SetFuel, which limits the level by the tank size.
    fuelCapacity = DefaultSettings::Instance().minFuelCapacity;
    SetFuel(fuelCapacity);
    nextFuelTime = 0;
    earned.clear();
    spent.clear();
    Init();
}

void PlayerInventoryData::RemoveCarOffers() {
    lastCarOfferId = 0;
    lastCarOfferTime = 0;
    // Offers are keyed by the number of their SkuType. Those of other types stay.
    offers.erase(static_cast<std::int32_t>(SkuType::Car));
    offers.erase(static_cast<std::int32_t>(SkuType::CarBundle));
}

// Balances

std::int32_t PlayerInventoryData::GetCurrency(FundType type) {
    // Fuel() may trim the stored level while reading it, which is why this getter is not const.
    if (type == FundType::Fuel) {
        return Fuel();
    }
    const auto account = AccountOf(*this, type);
    return account.balance != nullptr ? *account.balance : 0;
}

// The result is signed: a price of 300 against a balance of 500 gives -200, so zero or less means
// affordable. Types without an account, fuel among them, give 0.
std::int32_t PlayerInventoryData::GetInsufficient(FundType type, std::int32_t price) const {
    const auto account = AccountOf(*this, type);
    return account.balance != nullptr ? Saturate(static_cast<std::int64_t>(price) - *account.balance) : 0;
}

std::int32_t PlayerInventoryData::GetInsufficient(const IPurchasable& item) const {
    return GetInsufficient(item.Currency(), Magnitude(item.Price()));
}

// False for fuel, which has no account; HasCurrency sends fuel to the tank check instead.
bool PlayerInventoryData::Owns(FundType type, std::int32_t amount) const {
    const auto account = AccountOf(*this, type);
    return account.balance != nullptr && *account.balance >= Magnitude(amount);
}

bool PlayerInventoryData::HasCurrency(const IPurchasable& item) {
    if (item.Currency() == FundType::Fuel) {
        return OwnFuel(Magnitude(item.Price()));
    }
    return Owns(item.Currency(), item.Price());
}

// Spending and earning

void PlayerInventoryData::Spend(FundType currency, std::int32_t amount, const std::string& location,
                                bool fireCallback) {
    // The balance is not checked here, so callers ask Owns or HasCurrency first; spending 300 from
    // 200 leaves -100.
    const auto account = AccountOf(*this, currency);
    if (account.balance == nullptr) {
        return;
    }
    const std::int32_t magnitude = Magnitude(amount);
    AddTo(*account.balance, -static_cast<std::int64_t>(magnitude));
    TrackSpendCurrency(currency, magnitude, location);
    // Raised last, so a listener already sees the new balance and ledger entry.
    if (fireCallback && PlayerDB::OnFundChange) {
        PlayerDB::OnFundChange(currency);
    }
}

// The unnamed flag has no effect here, nor in the other spend methods that take one.
void PlayerInventoryData::SpendCash(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Cash, amount, location, fireCallback);
}

void PlayerInventoryData::SpendGold(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Gold, amount, location, fireCallback);
}

void PlayerInventoryData::SpendCredits(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Credits, amount, location, fireCallback);
}

void PlayerInventoryData::SpendCurrency(const IPurchasable& item, const std::string& location, bool,
                                        bool fireCallback) {
    // SpendFuel raises its own event whatever fireCallback says, books nothing in the ledger, and
    // leaves the tank alone when it holds too little.
    if (item.Currency() == FundType::Fuel) {
        SpendFuel(Magnitude(item.Price()));
        return;
    }
    Spend(item.Currency(), item.Price(), location, fireCallback);
}

void PlayerInventoryData::EarnWithoutTrack(FundType type, std::int32_t value, bool fireCallback,
                                           engine::Vector3 fromPos, float delay) {
    if (value < 0) {
        return;
    }
    const auto account = AccountOf(*this, type);
    // Listeners get the balance from before the earning and can read the new one from the record.
    // For a type without an account no balance changes, and they are told 0.
    const std::int32_t before = account.balance != nullptr ? *account.balance : 0;
    if (account.balance != nullptr) {
        AddTo(*account.balance, value);
    }
    if (fireCallback && PlayerDB::OnEarnCurrency) {
        PlayerDB::OnEarnCurrency(type, before, fromPos, delay);
    }
}

void PlayerInventoryData::Earn(FundType type, std::int32_t value, const std::string& location, bool fireCallback,
                               engine::Vector3 fromPos) {
    if (value < 0) {
        return;
    }
    // The balance must grow before the earning is booked, because SaveLoan picks its row by the
    // new balance. With 990 gold, earning 21 gives 1011 and the 0.5 row, so 11 is added to the
    // loan; the old balance would have picked 0.4.
    EarnWithoutTrack(type, value, fireCallback, fromPos, 0.0f);
    TrackEarnCurrency(type, value, location);
}

void PlayerInventoryData::Earn(const Currency& currency, const std::string& location, bool fireCallback,
                               engine::Vector3 fromPos) {
    // Credits the base value as it stands: premiumValue is not looked at and nothing is withheld
    // for a loan.
    Earn(currency.type, currency.value, location, fireCallback, fromPos);
}

// The ledger

void PlayerInventoryData::TrackEarnCurrency(FundType currency, std::int32_t amount, const std::string& location) {
    // Zero amounts make no entry, so a tag booked here stands for a real earning, which HasEarned
    // relies on.
    if (!IsBooked(currency) || amount <= 0) {
        return;
    }
    const std::string& tag = TagOf(location);
    AddTo(earned[currency][tag], amount);
    SaveLoan(currency, amount, tag);
}

void PlayerInventoryData::TrackSpendCurrency(FundType currency, std::int32_t amount, const std::string& location) {
    const std::int32_t magnitude = Magnitude(amount);
    if (!IsBooked(currency) || magnitude == 0) {
        return;
    }
    AddTo(spent[currency][TagOf(location)], magnitude);
}

// Counts the gift and stamps the time of the claim; the credits balance itself is not raised here.
void PlayerInventoryData::ClaimExtraGiftCredits(std::int32_t amount) {
    if (amount <= 0) {
        return;
    }
    AddTo(claimedGiftCredits, amount);
    PlayerDB::Metric().lastFreeCreditClaimTime = UTCTime::Time();
}

// Tests only whether a tag is present, not how much it earned. Earnings with an empty location are
// found under "unknown".
bool PlayerInventoryData::HasEarned(FundType type, const std::vector<std::string>& locations) const {
    const auto* booked = earned.Find(type);
    return booked != nullptr && std::any_of(locations.begin(), locations.end(),
                                            [booked](const std::string& tag) { return booked->contains(tag); });
}

// Searches the spendings of every currency, not just one.
bool PlayerInventoryData::HasSpentFor(const std::string& location) const {
    return std::any_of(spent.begin(), spent.end(), [&](const auto& entry) { return entry.second.contains(location); });
}

// Loans

void PlayerInventoryData::SaveLoan(FundType type, std::int32_t amount, const std::string& location) {
    if (std::find(LoanFreeTags.begin(), LoanFreeTags.end(), location) != LoanFreeTags.end()) {
        return;
    }
    std::span<const LoanShare> shares;
    if (type == FundType::Gold) {
        shares = GoldLoanShares;
    } else if (type == FundType::Cash) {
        shares = CashLoanShares;
    } else {
        // Credits earnings add nothing to a loan here; only gold and cash have share tables.
        return;
    }
    const auto account = AccountOf(*this, type);
    const auto share = std::find_if(shares.begin(), shares.end(),
                                    [&](const LoanShare& s) { return *account.balance >= s.minBalance; });
    if (share == shares.end()) {
        return;
    }
    // Rounding up makes even an earning of 1 add 1 to the loan once a row matches.
    const std::int32_t loan = engine::math::CeilToInt(Share(amount, share->share));
    if (loan > 0) {
        AddTo(*account.loan, loan);
    }
}

bool PlayerInventoryData::HasDebt() const {
    return loanCash > 0 || loanGold > 0 || loanCredits > 0;
}

bool PlayerInventoryData::HasDebtFor(FundType type) const {
    const auto account = AccountOf(*this, type);
    return account.loan != nullptr && *account.loan > 0;
}

// Despite the name, this is the share the player keeps, not the one withheld. With 160000 cash, no
// plan and no cash bought it gives 0.6. Types without a rule give 0.
float PlayerInventoryData::GetDebtPercent(FundType type) const {
    const DebtRule* rule = DebtRuleOf(type);
    if (rule == nullptr) {
        return 0.0f;
    }
    const std::int32_t balance = *AccountOf(*this, type).balance;
    const KeptShare& row = *std::find_if(rule->keptShares.begin(), rule->keptShares.end(),
                                         [&](const KeptShare& s) { return balance >= s.minBalance; });
    if (GetPremiumPlanData() != nullptr) {
        return row.premium;
    }
    const bool bought = type == FundType::Cash   ? purchasedCash > 0
                        : type == FundType::Gold ? purchasedGold > 0
                                                 : purchasedCredits > 0;
    return bought ? row.bought : row.notBought;
}

// On entry payment is the full reward; on return it is the part paid out. When nothing is withheld
// both arguments stay as passed, so the caller sets debt beforehand. The type must be cash, gold
// or credits, as the rule and the account are used unchecked; PrepareDebt ensures this through
// HasDebtFor.
void PlayerInventoryData::PrepareDebtOf(FundType type, std::int32_t& payment, std::int32_t& debt) const {
    const DebtRule* rule = DebtRuleOf(type);
    const auto account = AccountOf(*this, type);
    const std::int32_t amount = payment;
    const std::int32_t loan = *account.loan;
    if (loan <= 0 || amount == 0 || *account.balance < rule->minBalance) {
        return;
    }
    float percent = GetDebtPercent(type);
    if (percent >= 1.0f || percent == 0.0f) {
        percent = 0.8f;
    }
    // At a share of 0.6, a reward of 1000 keeps 600 and owes 400. With a loan of 5000 the player
    // gets 600; with a loan of 100 the player gets 900, while debt remains 400.
    const std::int32_t keep = engine::math::RoundToInt(Share(amount, percent));
    // Small rewards can round back to the whole amount, such as 4 at 0.9 (3.6 becomes 4), and are
    // then paid in full.
    if (keep == amount) {
        return;
    }
    // When the minimum part is as large as the reward or larger, the reward is paid whole and the
    // debt is zero or negative, which Pay ignores.
    const std::int32_t kept = keep == 0 ? rule->minKept : keep;
    debt = Saturate(static_cast<std::int64_t>(amount) - kept);
    // At most the open loan is withheld, though the debt booked against it stays the full one.
    payment = debt <= loan ? std::min(kept, amount) : Saturate(static_cast<std::int64_t>(amount) - loan);
    if (type == FundType::Credits) {
        engine::Log::Info("CREDITS => {} %{} = {} ( -{} )", amount, percent * 100.0f, payment, debt);
    }
}

void PlayerInventoryData::PrepareDebtCash(std::int32_t& payment, std::int32_t& debt) const {
    PrepareDebtOf(FundType::Cash, payment, debt);
}

void PlayerInventoryData::PrepareDebtGold(std::int32_t& payment, std::int32_t& debt) const {
    PrepareDebtOf(FundType::Gold, payment, debt);
}

void PlayerInventoryData::PrepareDebtCredits(std::int32_t& payment, std::int32_t& debt) const {
    PrepareDebtOf(FundType::Credits, payment, debt);
}

Currency PlayerInventoryData::PrepareDebt(const Currency& currency) const {
    if (currency.GetValue() == 0) {
        return currency;
    }
    Currency split(currency.type, currency.value, currency.premiumValue);
    // Both values are split against the same open loan, since nothing is paid off here: the
    // premium value is an alternative reckoning, not a second instalment.
    if (HasDebtFor(split.type)) {
        PrepareDebtOf(split.type, split.value, split.debt);
        PrepareDebtOf(split.type, split.premiumValue, split.pdebt);
    }
    return split;
}

// PrepareDebt only works out the debts; the loan goes down when this is called with the split
// currency.
void PlayerInventoryData::PayDebt(const Currency& currency) {
    Pay(currency.type, currency.GetDebt());
}

void PlayerInventoryData::Pay(FundType type, std::int32_t amount) {
    const auto account = AccountOf(*this, type);
    if (amount <= 0 || account.loan == nullptr || *account.loan <= 0) {
        return;
    }
    *account.loan = std::max(*account.loan - amount, 0);
    // The paid total grows by the full amount even when the loan was smaller: a loan of 100 and a
    // payment of 400 leave no loan and add 400 here.
    AddTo(*account.payed, amount);
}

// The fuel tank

std::uint8_t PlayerInventoryData::ClampedCapacity(std::int32_t value) {
    const DefaultSettings& settings = DefaultSettings::Instance();
    // The maximum is applied last and so wins if the settings ever put the minimum above it, a
    // case std::clamp does not define.
    return static_cast<std::uint8_t>(
        std::min<std::int32_t>(std::max<std::int32_t>(value, settings.minFuelCapacity), settings.maxFuelCapacity));
}

std::uint8_t PlayerInventoryData::FullFuelCapacity() {
    const DefaultSettings& settings = DefaultSettings::Instance();
    const IPremiumPlan* plan = GetPremiumPlanData();
    // The plan's extra room is added on each call and never stored in fuelCapacity, so the tank
    // shrinks back by itself once the plan is gone. Without a plan, the clamped size is written
    // back to the field.
    if (plan != nullptr && plan->FuelCapacity() > 0) {
        // A byte sum, as the tank size has always been stored.
        const std::int32_t sum = static_cast<std::uint8_t>(fuelCapacity + plan->FuelCapacity());
        const std::int32_t largest = plan->FuelCapacity() + settings.maxFuelCapacity;
        return static_cast<std::uint8_t>(std::max<std::int32_t>(std::min(sum, largest), settings.minFuelCapacity));
    }
    fuelCapacity = ClampedCapacity(fuelCapacity);
    return fuelCapacity;
}

void PlayerInventoryData::SetFullFuelCapacity(std::int32_t value) {
    fuelCapacity = ClampedCapacity(value);
}

std::uint8_t PlayerInventoryData::Fuel() {
    // The tank may have shrunk since the level was stored, for instance when a plan ended, so
    // reading also trims the level.
    fuel = std::min(fuel, FullFuelCapacity());
    return fuel;
}

void PlayerInventoryData::SetFuel(std::int32_t value) {
    fuel = static_cast<std::uint8_t>(std::clamp<std::int32_t>(value, 0, FullFuelCapacity()));
}

bool PlayerInventoryData::IsTankFullUpgraded() const {
    // Looks at the player's own tank only; room added by a premium plan does not count.
    return fuelCapacity == DefaultSettings::Instance().maxFuelCapacity;
}

bool PlayerInventoryData::IsNextFuelTimeExpired() const {
    // A full tank keeps nextFuelTime at 0, which also counts as expired.
    return UTCTime::Time() >= nextFuelTime;
}

std::int64_t PlayerInventoryData::GetNextFuelTime() {
    // Worked out afresh from the current time, with the interval that takes no tank size. The
    // stored nextFuelTime is not read; SetNewFuelTime uses the interval for the player's own tank
    // instead.
    return UTCTime::Time() + DefaultSettings::Instance().GetFuelInterval();
}

std::int32_t PlayerInventoryData::RefillInterval() const {
    return DefaultSettings::Instance().GetFuelInterval(fuelCapacity);
}

void PlayerInventoryData::SetNewFuelTime() {
    nextFuelTime = UTCTime::Time() + RefillInterval();
}

void PlayerInventoryData::RaiseFuelChanged() {
    if (PlayerDB::OnFuelChanged) {
        PlayerDB::OnFuelChanged();
    }
}

void PlayerInventoryData::SpendFuel(std::int32_t amount) {
    // A spend is all or nothing: with 3 units left, asking for 5 changes nothing and raises no
    // event.
    if (amount < 0 || Fuel() < amount) {
        return;
    }
    SetFuel(Fuel() - amount);
    // A full tank had no refill pending; a due refill that was not ticked yet starts over from now.
    if (IsNextFuelTimeExpired()) {
        SetNewFuelTime();
    }
    RaiseFuelChanged();
}

void PlayerInventoryData::Refuel(std::int32_t amount) {
    fuelCapacity = std::min(fuelCapacity, DefaultSettings::Instance().maxFuelCapacity);
    const std::uint8_t full = FullFuelCapacity();
    // Negative amounts count as 0, and SetFuel cuts off whatever does not fit into the tank.
    SetFuel(Fuel() + std::clamp<std::int32_t>(amount, 0, full));
    // Nothing is left to refill, so the pending time is dropped; SpendFuel sees it as expired and
    // starts a new interval.
    if (Fuel() == FullFuelCapacity()) {
        nextFuelTime = 0;
    }
    RaiseFuelChanged();
}

bool PlayerInventoryData::CheckFuelTimeUp() {
    const std::int64_t elapsed = UTCTime::Time() - nextFuelTime;
    if (elapsed < 0) {
        return false;
    }
    const std::int32_t interval = RefillInterval();
    const std::int32_t full = FullFuelCapacity();
    // One unit within the first interval, else one per whole interval passed, at most a full tank. An interval of
    // 0 (or less) refills at once instead of dividing by it.
    std::int32_t units = full;
    if (interval > 0) {
        // With an interval of 300, being 750 late gives 2 units, and being 100 late still gives 1,
        // because the refill time itself has been reached.
        const float intervals = std::floor(static_cast<float>(elapsed) / static_cast<float>(interval));
        units = intervals < 1.0f                        ? 1
                : intervals >= static_cast<float>(full) ? full
                                                        : static_cast<std::int32_t>(intervals);
    }
    // Needed for the case that sets 1 without comparing it to the tank size; a tank with no room
    // then gives 0 units.
    units = std::min(units, full);
    // The refill time moves on by one interval only, however many came due.
    nextFuelTime = std::max<std::int64_t>(nextFuelTime + std::max(interval, 0), 0);
    if (units <= 0) {
        return false;
    }
    // Has to follow the change of nextFuelTime: Refuel sets it to 0 when the tank becomes full,
    // and moving it on afterwards would undo that.
    Refuel(units);
    return true;
}

// Takes the new total size, not an increase; a size no larger than the current one is ignored.
void PlayerInventoryData::UpgradeFuelTank(std::int32_t capacity) {
    // Level and size are read before the upgrade, since afterwards it could no longer be told
    // whether the tank had been full.
    const std::uint8_t fuelBefore = Fuel();
    const std::uint8_t fullBefore = FullFuelCapacity();
    if (fuelCapacity >= capacity) {
        return;
    }
    SetFullFuelCapacity(capacity);
    // No units come with the upgrade: the new room of a full tank starts refilling.
    if (fuelBefore == fullBefore) {
        SetNewFuelTime();
    }
    RaiseFuelChanged();
}

// Takes the amount by which the tank shrinks, unlike UpgradeFuelTank. If the smallest tank were 5,
// removing 3 would need a size of at least 8, so the result never drops below the smallest tank.
void PlayerInventoryData::RemoveFuelUpgrade(std::int32_t productAmount) {
    const std::int64_t upgradedSize =
        static_cast<std::int64_t>(productAmount) + DefaultSettings::Instance().minFuelCapacity;
    if (productAmount < 0 || fuelCapacity < upgradedSize) {
        return;
    }
    fuelCapacity = static_cast<std::uint8_t>(fuelCapacity - productAmount);
    // Fuel() has already trimmed the level to the smaller tank. If room remains, a running refill
    // keeps its time and an expired one starts over; a tank that is now full needs no refill.
    if (Fuel() < FullFuelCapacity()) {
        if (IsNextFuelTimeExpired()) {
            SetNewFuelTime();
        }
    } else {
        SetFuel(FullFuelCapacity());
        nextFuelTime = 0;
    }
    RaiseFuelChanged();
}

void to_json(engine::Json& json, const PlayerInventoryData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerInventoryData& record) {
    RecordIo::Read(json, record);
}
