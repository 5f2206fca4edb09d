/*
 * Plans local notifications from templates, hands over the tap that opened the game, and leads the
 * player through the permission request. Set-up creates the platform back end and registers the
 * channel, so Deserialize has to run before it for the asset's channel settings to count. Coming
 * to the foreground reads the tap, then clears shown and planned notifications, so plans must be
 * made again for each absence. Scheduling needs an allowed permission and a template for the
 * category. The permission coroutines run over frames, and the platform pointer they share with
 * Release can become null while they wait.
 */
#include "online/notifications/NotificationsManager.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/device/LocalNotifications.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/DebugUtil.h"
#include "online/analytics/FB.h"
#include "online/notifications/DesktopNotificationPlatform.h"
#include "race/flow/GameManager.h"
#include "race/flow/NotificationIntentData.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelButton.h"

#include <array>
#include <memory>

namespace Module::Online {

using Module::Core::Category;

namespace {

// This hour is included: 9:59 still counts as early morning, 10:00 does not.
constexpr int MorningEndHour = 9;
constexpr std::int64_t TenOClock = 36000;
constexpr std::int64_t Hour = 3600;
constexpr int FramesAfterRequest = 2;

// Indexed by the category's number, so the order must follow the enum. A category added to the
// count without a name here would leave a null pointer at the end.
constexpr std::array<const char*, Module::Core::CategoryCount> CategoryNames = {
    "EventBegins", "VSChallenge", "Fuel",     "Repair",  "CarOffer",
    "BundleOffer", "Welcome",     "ComeBack", "GiftBox", "CarBundleOffer"};

const char* MessageOf(NotificationPermissionType type) {
    switch (type) {
    case NotificationPermissionType::FreeGift:
        return "Dialog.Msg.AllowPushGift";
    case NotificationPermissionType::VSChallenge:
        return "Dialog.Msg.AllowPushVs";
    case NotificationPermissionType::Events:
        return "Dialog.Msg.AllowPushEvents";
    case NotificationPermissionType::Repair:
        return "Dialog.Msg.AllowPushRepair";
    case NotificationPermissionType::Fuel:
        return "Dialog.Msg.AllowPushFuel";
    default:
        return "Dialog.Msg.AllowPushCategory";
    }
}

// Whether the reason was asked already (each reports true once the global flag is set); nothing is known of other
// reasons.
bool ReasonAsked(NotificationPermissionType type) {
    PlayerSettingsData& settings = PlayerDB::Settings();
    switch (type) {
    case NotificationPermissionType::VSChallenge:
        return settings.GetVsNotificationPermissionRequested();
    case NotificationPermissionType::Events:
        return settings.GetEventsNotificationPermissionRequested();
    case NotificationPermissionType::Repair:
        return settings.GetRepairNotificationPermissionRequested();
    case NotificationPermissionType::Fuel:
        return settings.GetFuelNotificationPermissionRequested();
    // ShouldAskForPermission settles the free gift and the generic reason before it would call
    // this function.
    default:
        return true;
    }
}

// The reason's answer, which also marks it asked; the free gift and the generic reason keep no record.
void SetNotificationPermissionState(NotificationPermissionType type, bool allowed) {
    PlayerSettingsData& settings = PlayerDB::Settings();
    switch (type) {
    case NotificationPermissionType::VSChallenge:
        settings.OnVsNotificationPermission(allowed);
        break;
    case NotificationPermissionType::Events:
        settings.OnEventsNotificationPermission(allowed);
        break;
    case NotificationPermissionType::Repair:
        settings.OnRepairNotificationPermission(allowed);
        break;
    case NotificationPermissionType::Fuel:
        settings.OnFuelNotificationPermission(allowed);
        break;
    default:
        break;
    }
}

// Waits on popups in general and not on one dialog, so it serves both to let an earlier popup
// close and to wait for the answer to a new one.
engine::Task<void> WaitWhileDialogShown() {
    co_await engine::WaitWhile([] { return UI::PopupMenu::Displaying(); });
}

} // namespace

NotificationsManager::~NotificationsManager() {
    Release();
}

// The cast gives null both for an empty slot and for a manager of another type.
NotificationsManager* NotificationsManager::OfGame() {
    Module::Core::GameManager* game = Module::Core::GameManager::Self();
    return game != nullptr ? dynamic_cast<NotificationsManager*>(game->mobileNot.Get()) : nullptr;
}

// An existing back end keeps the store it was opened on; the new one is used after Release and the
// next set-up. The store is not owned here and must outlive that back end.
void NotificationsManager::UseDevice(engine::LocalNotifications& store) {
    device = &store;
}

// Set-up is skipped on a repeated call, but the foreground step runs again and cancels what was
// planned in between.
void NotificationsManager::Initialize() {
    InitializeInternal();
    OnForegrounding();
}

void NotificationsManager::InitializeInternal() {
    // ScheduleNotification also comes through here, so scheduling works without a prior Initialize
    // and does not rebuild the back end each time.
    if (initialized) {
        return;
    }
    initialized = true;
    platform.reset();
    platform = std::make_unique<DesktopNotificationPlatform>(device != nullptr ? *device
                                                                               : engine::LocalNotifications::Shared());
    for (const char* legacy : LegacyChannels) {
        platform->DeleteChannel(legacy);
    }
    treluneChannel.Register(*platform);
}

// The templates, the channel settings and the chosen device stay, so a later Initialize can set up
// again without reading the asset.
void NotificationsManager::Release() {
    initialized = false;
    clickDataSent = false;
    platform.reset();
}

void NotificationsManager::ApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        OnForegrounding();
        return;
    }
    if (!initialized || !platform) {
        return;
    }
    platform->OnBackground();
    // Leaving the foreground opens the way for the next tap to be read on return.
    clickDataSent = false;
}

void NotificationsManager::OnForegrounding() {
    if (!platform) {
        return;
    }
    // The flag is set before the read, so Initialize followed by a focus event looks for a tap
    // once, not twice.
    if (!clickDataSent) {
        clickDataSent = true;
        const std::string intent = platform->GetLastNotificationData();
        if (!intent.empty()) {
            Module::Core::GameManager::OnNotificationClicked(intent);
            // The game learns of the tap at once, analytics after the delay. The task is detached;
            // being static, it does not depend on this manager staying alive.
            ReportTapLater(intent).Forget();
        }
    }
    platform->OnForeground();
    platform->DismissAllDisplayedNotifications();
    platform->CancelAllScheduledNotifications();
}

// The string is taken by value because the coroutine outlives the caller's local; a reference
// would dangle after the delay.
engine::Task<void> NotificationsManager::ReportTapLater(std::string intentJson) {
    co_await engine::Delay(TapReportDelay, engine::DelayType::Unscaled);
    AnalyticsReport(intentJson);
}

void NotificationsManager::AnalyticsReport(const std::string& json) {
    const std::optional<Module::Core::NotificationIntentData> intent =
        Module::Core::NotificationIntentData::Parse(json);
    if (!intent) {
        OstrelLib::Utils::DebugUtil::Error("Notifications: the tapped notification's intent could not be read");
        return;
    }
    const char* name = CategoryNames[static_cast<std::size_t>(intent->category)];
    engine::Log::Info("Notifications: a tap on a {} notification reported", name);
    FB::LogNotificationClick(name);
}

// With several templates of one category the first in the list wins. The pointer leads into the
// vector and may dangle once Deserialize adds entries.
const MobileNotificationData* NotificationsManager::TemplateOf(Category category) const {
    for (const MobileNotificationData& entry : notificationsData) {
        if (entry.category == category) {
            return &entry;
        }
    }
    return nullptr;
}

// Early-morning fire times move to the same minute past 10 o'clock local time, the same day. The local hour decides,
// not a culture's morning designator, which cultures without one never show.
std::int64_t NotificationsManager::WithoutEarlyMorning(std::int64_t fireTime) const {
    // For 07:25 the shift is 36000 - 7 * 3600 = 10800 seconds, which gives 10:25; for 09:40 it is
    // 3600, which gives 10:40. A time of 10:05 is left alone.
    const int hour = engine::LocalHourOf(fireTime);
    return hour <= MorningEndHour ? fireTime + TenOClock - hour * Hour : fireTime;
}

void NotificationsManager::ScheduleNotification(Category category, std::int64_t fireTime, const std::string& intentData,
                                                const std::string& replaceTitle) {
    InitializeInternal();
    if (!HasPermission()) {
        return;
    }
    const MobileNotificationData* data = TemplateOf(category);
    if (data == nullptr) {
        return;
    }
    // A time of 0 means one reminder interval from now, so a template without an interval has
    // nothing to plan. With an interval of 3600 and no repeat or morning shift, the first
    // notification comes after one hour and its reminder after two.
    if (fireTime == 0) {
        if (!data->Remind()) {
            return;
        }
        fireTime = UTCTime::Time() + data->remindInterval;
    }
    // The shift comes after a time of 0 has been resolved, so that computed times are moved out of
    // the morning too.
    if (data->preventAM) {
        fireTime = WithoutEarlyMorning(fireTime);
    }
    platform->SendNotification(*data, fireTime, intentData, replaceTitle);
}

bool NotificationsManager::HasPermission() const {
    return platform && platform->Permission() == PermissionState::Allowed;
}

bool NotificationsManager::ShouldAskForPermission() const {
    return platform && platform->Permission() == PermissionState::NotRequested &&
           !PlayerDB::Settings().GetNotificationPermissionRequested();
}

// The generic reason may be asked in every state but Allowed, even after a refusal. The others
// need a system that was not asked yet and an unset global flag: with Denied, Fuel gives false and
// Generic gives true.
bool NotificationsManager::ShouldAskForPermission(NotificationPermissionType type) const {
    if (!platform || platform->Permission() == PermissionState::Allowed) {
        return false;
    }
    if (type == NotificationPermissionType::Generic) {
        return true;
    }
    if (platform->Permission() != PermissionState::NotRequested ||
        PlayerDB::Settings().GetNotificationPermissionRequested()) {
        return false;
    }
    return type == NotificationPermissionType::FreeGift || !ReasonAsked(type);
}

void NotificationsManager::SetPermission(PermissionState state) {
    if (platform) {
        platform->SetPermission(state);
    }
}

engine::Task<void> NotificationsManager::WaitForRequest() {
    platform->RequestRuntimePermission();
    // The pointer is tested on each poll because Release may drop the back end during the wait;
    // that ends the wait as well, so callers must test it again afterwards.
    co_await engine::WaitWhile([this] { return platform && platform->Permission() == PermissionState::Pending; });
    co_await engine::DelayFrame(FramesAfterRequest);
}

engine::Task<void> NotificationsManager::ShowPushSettings() {
    UI::ConfirmationDialog::Create("Dialog.Title.PushSettings", "Dialog.Msg.PushSettings")
        .SetPositiveButton("Button.OK")
        .Display();
    co_await WaitWhileDialogShown();
}

engine::Task<void> NotificationsManager::RequestPermission(NotificationPermissionType type) {
    if (!platform) {
        co_return;
    }
    if (platform->Permission() == PermissionState::Allowed) {
        PlayerDB::Settings().SetNotificationPermissionRequested();
        co_return;
    }
    // A refusal by the system ends the flow for specific reasons and sets the global flag, which
    // stops them from asking again. The generic reason goes on to the dialog.
    if (type != NotificationPermissionType::Generic && platform->Permission() == PermissionState::Denied) {
        PlayerDB::Settings().SetNotificationPermissionRequested();
        co_return;
    }
    try {
        // A popup that is already open must close first, or the wait for the answer below would
        // also be waiting for that one.
        co_await WaitWhileDialogShown();
        UI::UIOstrelButton::Locked = false;
        // The callback and this coroutine share the answer, so it stays valid for whichever lasts
        // longer. It starts as false and just the positive button changes it, so closing the
        // dialog in another way counts as a no.
        auto yes = std::make_shared<bool>(false);
        Callback<> answerYes;
        answerYes.Add(yes.get(), [yes] { *yes = true; });
        UI::ConfirmationDialog::Create("Dialog.Title.AllowPush", MessageOf(type))
            .SetPositiveButton("Button.YES", answerYes)
            .SetNegativeButton("Button.NO")
            .Display();
        co_await WaitWhileDialogShown();
        // A no in the game's dialog is stored for the reason alone: the system is not asked and
        // the global flag is not set on this path.
        if (!*yes) {
            SetNotificationPermissionState(type, false);
            co_await ShowPushSettings();
            co_return;
        }
        co_await WaitForRequest();
        // No answer from the system, or a back end released meanwhile, leaves nothing recorded, so
        // the same reason can be asked again later.
        if (!platform || platform->Permission() == PermissionState::NotRequested) {
            co_return;
        }
        PlayerDB::Settings().SetNotificationPermissionRequested();
        const bool allowed = platform->Permission() == PermissionState::Allowed;
        SetNotificationPermissionState(type, allowed);
        if (!allowed) {
            co_await ShowPushSettings();
        }
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(std::string("Notifications: the permission request ended: ") + error.what());
    }
}

// Unlike RequestPermission, this asks the system even when the state is Denied, and it stores no
// answer for a reason.
engine::Task<void> NotificationsManager::RequestPlatformPermission() {
    if (!platform) {
        co_return;
    }
    if (platform->Permission() == PermissionState::Allowed) {
        PlayerDB::Settings().SetNotificationPermissionRequested();
        co_return;
    }
    try {
        co_await WaitForRequest();
        // The global flag records that the system gave an answer, so it is set for a refusal as
        // well as for a consent.
        if (platform && platform->Permission() != PermissionState::NotRequested) {
            PlayerDB::Settings().SetNotificationPermissionRequested();
        }
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(std::string("Notifications: the permission request ended: ") + error.what());
    }
}

bool NotificationsManager::Deserialize(const engine::Json& data) {
    if (!data.is_object()) {
        return false;
    }
    if (const auto channel = data.find("treluneChannel"); channel != data.end()) {
        // The settings are replaced as a whole: members the asset leaves out return to their
        // defaults and do not keep earlier values.
        treluneChannel = MobileNotificationChannel::FromJson(*channel);
    }
    const auto list = data.find("notificationsData");
    // A missing list is not an error; the manager then has no new templates, and categories
    // without one are not scheduled.
    if (list == data.end() || !list->is_array()) {
        return true;
    }
    // Entries are added to those already held, so after a second call an older template of the
    // same category still comes first in TemplateOf. A refused entry costs a warning and the rest
    // are still read.
    for (const engine::Json& entry : *list) {
        if (std::optional<MobileNotificationData> read = MobileNotificationData::FromJson(entry)) {
            notificationsData.push_back(std::move(*read));
        } else {
            engine::Log::Warning("NotificationsManager \"{}\": a template without a known category or a body is "
                                 "skipped",
                                 Name());
        }
    }
    return true;
}

} // namespace Module::Online
