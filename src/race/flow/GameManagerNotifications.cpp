/*
 * Plans the player's local notifications and hands them to MobileNotifications. Each planner
 * checks its own player setting and pushes entries onto the shared pushStack, which
 * ScheduleNotifications then drains. The order of the planners matters: events come after fuel,
 * repairs and offers because their limit counts what is already on the stack. Times are absolute
 * UTC seconds, compared with one reading of the clock, except that event starts read it afresh.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/Sku.h"
#include "data/records/TimedOffer.h"
#include "data/settings/DefaultSettings.h"
#include "foundation/time/UTCTime.h"
#include "race/flow/GameManager.h"
#include "race/flow/MobileNotifications.h"
#include "race/services/RaceModeServices.h"

#include <algorithm>
#include <cstdlib>

namespace Module::Core {

namespace {

// Closer than these, a notification would fire at once; it is dropped instead.
constexpr std::int64_t FuelMinLead = 10;
// An end exactly 4 seconds away still passes, whereas fuel needs more than its 10.
constexpr std::int64_t RepairMinLead = 4;
// Repairs ending closer together than this share one notification.
constexpr std::int64_t RepairSpacing = 60;
constexpr std::int64_t OfferMinDelay = 600;
constexpr std::int64_t EventLead = 180;
// Event starts are planned only while the stack holds at most this many entries.
constexpr std::size_t EventEntryLimit = 24;
// Five days, in seconds.
constexpr std::int64_t ComeBackDelay = 432000;

std::string IntentJson(Category category, std::int64_t value) {
    return NotificationIntentData(category, value, std::string()).ToJson();
}

// Kinds other than a car or a car bundle count as a plain bundle; OfferProductKind folds them the
// same way, so the category and the product looked up agree.
Category OfferCategory(std::int32_t kind) {
    switch (static_cast<SkuType>(kind)) {
    case SkuType::Car:
        return Category::CarOffer;
    case SkuType::CarBundle:
        return Category::CarBundleOffer;
    default:
        return Category::BundleOffer;
    }
}

SkuType OfferProductKind(std::int32_t kind) {
    const auto type = static_cast<SkuType>(kind);
    return type == SkuType::Car || type == SkuType::CarBundle ? type : SkuType::Bundle;
}

} // namespace

void GameManager::ScheduleNotifications() {
    MobileNotifications* notifications = mobileNot.Get();
    if (notifications == nullptr) {
        return;
    }
    const std::int64_t now = UTCTime::Time();
    PlanFuelNotification(now);
    PlanRepairNotifications(now);
    PlanOfferNotifications(now);
    PlanEventNotifications();
    // Pushed after the events, so it takes none of their room and is not held back by their limit.
    if (PlayerDB::Settings().notGeneric) {
        pushStack.push({Category::ComeBack, now + ComeBackDelay, IntentJson(Category::ComeBack, -1), std::nullopt});
    }
    while (!pushStack.empty()) {
        // A reference into the stack, so the entry may be popped only after the call that reads
        // it.
        const PushNotification& next = pushStack.top();
        notifications->ScheduleNotification(next.category, next.time, next.data.value_or(std::string()),
                                            next.title.value_or(std::string()));
        pushStack.pop();
    }
}

void GameManager::PlanFuelNotification(std::int64_t now) {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (!PlayerDB::Settings().notFuel || !PlayerDB::Misc().IsTutorialComplete() || inventory.IsFuelFull()) {
        return;
    }
    std::int64_t fullTime = inventory.nextFuelTime;
    const int missing = inventory.FullFuelCapacity() - inventory.Fuel();
    // nextFuelTime already covers the first missing unit, so only the others add an interval. With
    // 3 missing, an interval of 600 and the next unit due at 1000, the tank is full at 1000 + 2 *
    // 600 = 2200.
    if (missing > 1) {
        fullTime += static_cast<std::int64_t>(missing - 1) * DefaultSettings::Instance().GetFuelInterval();
    }
    if (fullTime - now > FuelMinLead) {
        pushStack.push({Category::Fuel, fullTime, std::nullopt, std::nullopt});
    }
}

void GameManager::PlanRepairNotifications(std::int64_t now) {
    if (!PlayerDB::Settings().notRepair) {
        return;
    }
    std::optional<std::int64_t> lastAccepted;
    for (const auto& [id, record] : PlayerDB::Cars().cars) {
        const std::int64_t end = record.GetRepairEndTime();
        if (end <= 0 || end - now < RepairMinLead || (lastAccepted && std::abs(end - *lastAccepted) < RepairSpacing)) {
            continue;
        }
        // Only an accepted end moves the mark. Visited in the order 1000, 1030, 1065, the second
        // is dropped as 30 seconds off, and the third is kept because it is 65 from the first.
        lastAccepted = end;
        if (const Cars::Car* car = record.GetDBData()) {
            pushStack.push({Category::Repair, end, IntentJson(Category::Repair, car->id), car->model});
        }
    }
}

void GameManager::PlanOfferNotifications(std::int64_t now) {
    if (!PlayerDB::Settings().notOffers) {
        return;
    }
    for (const auto& [kind, list] : PlayerDB::Inventory().offers) {
        const Category category = OfferCategory(kind);
        for (const TimedOffer& offer : list) {
            if (!offer.IsValid()) {
                continue;
            }
            // Fires halfway through the remaining time, but no sooner than OfferMinDelay: 3000
            // seconds left gives 1500 from now, while 800 left gives 600 instead of 400.
            const auto halfLeft = static_cast<std::int64_t>(static_cast<double>(offer.GetTimeLeft()) * 0.5);
            const Sku* product = offer.GetSku(OfferProductKind(kind));
            pushStack.push({category, now + std::max(OfferMinDelay, halfLeft), IntentJson(category, 1),
                            product ? product->DisplayName() : std::string()});
        }
    }
}

void GameManager::PlanEventNotifications() {
    if (!PlayerDB::Settings().notEvents) {
        return;
    }
    const std::optional<EventLayoutStarts> layout = RaceModeServices::Current().NextEventLayout();
    if (!layout) {
        return;
    }
    // Start times already handled, so that events in different slots beginning together give one
    // notification; the slot planned first supplies the title.
    std::vector<std::int64_t> planned;
    auto planSlot = [&](const std::vector<EventStart>& slot, bool remember) {
        for (const EventStart& event : slot) {
            if (event.completed || std::find(planned.begin(), planned.end(), event.start) != planned.end()) {
                continue;
            }
            SchedulEventStartNotification(event.start, event.title);
            if (remember) {
                planned.push_back(event.start);
            }
        }
    };
    planSlot(layout->rallycross, true);
    planSlot(layout->endurance, true);
    // The championship counts as one event: it is announced once, at the layout's start date,
    // under the title of its first entry. It is not checked against the planned starts, but its
    // date does suppress later events at the same time.
    if (!layout->championship1.empty() || !layout->championship2.empty()) {
        const EventStart& first =
            !layout->championship1.empty() ? layout->championship1.front() : layout->championship2.front();
        SchedulEventStartNotification(layout->startDate, first.title);
        planned.push_back(layout->startDate);
    }
    planSlot(layout->driftTournament, true);
    // Daily events are skipped when they clash with a planned start, but do not suppress one
    // another.
    planSlot(layout->daily, false);
}

void GameManager::SchedulEventStartNotification(std::int64_t start, const std::string& eventName) {
    // An event is still added at 24 entries, making 25; from then on they are dropped.
    if (pushStack.size() > EventEntryLimit) {
        return;
    }
    // A start at 1000 fires at 820, and is planned only while the clock is below 820.
    const std::int64_t fireTime = start - EventLead;
    if (UTCTime::Time() < fireTime) {
        pushStack.push({Category::EventBegins, fireTime, std::nullopt, eventName});
    }
}

} // namespace Module::Core
