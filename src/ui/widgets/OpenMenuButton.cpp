/*
 * Opens another menu on a click, choosing the way by the class of that menu's prototype. Owners of
 * special menus register a class test for each Opener; ButtonClick runs those tests through
 * OpenerOf and picks a route, or creates the menu plainly when none matches. The asynchronous
 * routes look up the assets the menu needs, load the missing ones behind the loading cover and
 * then create the menu. They share the global UIOstrelButton::Locked flag, which ButtonLock raises
 * while they wait.
 */
#include "ui/widgets/OpenMenuButton.h"

#include "data/PlayerDB.h"
#include "data/dailyrewards/DB.h"
#include "data/records/CarGroup.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerMessages.h"
#include "data/services/StoreServices.h"
#include "data/user/RankDB.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAssets.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/services/GarageServices.h"
#include "ui/services/ModeServices.h"
#include "ui/services/StoreServices.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace Module::UI {

namespace {

constexpr const char* CoverLoading = "Cover.Loading";
constexpr const char* CoverPleaseWait = "Cover.PleaseWait";
constexpr const char* StoreLocation = "OpenStoreMenuButton";

// One class test per Opener, indexed by the enum's value, so the array size must grow with the
// enum. Being a local static, the table exists from the first call, whichever subsystem registers
// first.
std::array<std::function<bool(const Menu&)>, 7>& Classes() {
    static std::array<std::function<bool(const Menu&)>, 7> classes;
    return classes;
}

// A settings asset a menu waits for: whether it is loaded, and how to load it.
struct Requirement {
    std::function<bool()> loaded;
    std::function<void()> load;
};

template <typename Settings> Requirement SettingsAsset() {
    // Instance() is called only for its loading effect; the result is dropped.
    return {[] { return Settings::IsLoaded(); }, [] { Settings::Instance(); }};
}

Requirement ModeAsset(ModeSettings which) {
    // The service is looked up at each call rather than held, so a requirement keeps no reference
    // to it between frames.
    return {[which] { return UiModeServices::Current().SettingsLoaded(which); },
            [which] { UiModeServices::Current().LoadSettings(which); }};
}

Requirement StoreAsset() {
    return {[] { return UiStoreServices::Current().StoreSettingsLoaded(); },
            [] { UiStoreServices::Current().LoadStoreSettings(); }};
}

// Lists the assets that must be loaded before the opener's menu is created. A menu that needs
// another settings asset gets it here, and the waiting code follows without changes.
std::vector<Requirement> RequirementsOf(OpenMenuButton::Opener opener) {
    using Opener = OpenMenuButton::Opener;
    switch (opener) {
    case Opener::Store:
        return {StoreAsset(), SettingsAsset<MenuAssets>()};
    case Opener::CollectorCorner:
        return {SettingsAsset<MenuAssets>(), ModeAsset(ModeSettings::CarParts)};
    case Opener::Profile:
        return {SettingsAsset<MenuAssets>(), ModeAsset(ModeSettings::Avatars), ModeAsset(ModeSettings::Countries),
                SettingsAsset<User::RankDB>()};
    case Opener::Trophies:
        return {SettingsAsset<MenuAssets>(), ModeAsset(ModeSettings::Trophies)};
    case Opener::DailyRewards:
        return {SettingsAsset<MenuAssets>(), SettingsAsset<DailyRewards::DB>()};
    default:
        // The garage and the messages wait for nothing. AllLoaded is true for an empty list, so
        // such an opener would pass straight through.
        return {};
    }
}

bool AllLoaded(const std::vector<Requirement>& requirements) {
    return std::all_of(requirements.begin(), requirements.end(), [](const Requirement& r) { return r.loaded(); });
}

// Waits, testing once per frame, until every asset is available; reading an asset loads it.
engine::Task<void> WaitAvailable(std::vector<Requirement> requirements) {
    // The reference stays valid across frames because the list is a by-value parameter, kept in
    // the same coroutine frame as the awaiter.
    engine::WaitUntil available([&requirements] {
        for (const Requirement& requirement : requirements) {
            if (!requirement.loaded()) {
                // Called again on each test while the asset is still missing, so a load function
                // must bear repeated calls. The check after the loop lets an asset that loads at
                // once count in the same frame.
                requirement.load();
            }
        }
        return AllLoaded(requirements);
    });
    co_await available;
}

// Opens the class and waits for its show tween.
engine::Task<void> CreateAndWait(const MenuTemplate& menu) {
    // Creates the menu, then waits as long as its opening animation lasts. The live instance's
    // duration is preferred; without an instance the prototype's is used, so the template must
    // have a prototype in that case.
    menu.Create(0.0f);
    const Menu* live = menu.Instance();
    const float duration = live ? live->AnimDuration : menu.Prototype()->AnimDuration;
    co_await engine::Delay(duration, engine::DelayType::Scaled);
}

// Raises the global button lock for its lifetime.
class ButtonLock {
public:
    ButtonLock() { UIOstrelButton::Locked = true; }
    // The flag is a plain bool, not a count: when two locks overlap, the first one to end unlocks
    // the buttons for both.
    ~ButtonLock() { UIOstrelButton::Locked = false; }
    ButtonLock(const ButtonLock&) = delete;
    ButtonLock& operator=(const ButtonLock&) = delete;
};

} // namespace

void OpenMenuButton::Register(Opener opener, std::function<bool(const Menu&)> isOfClass) {
    // A second registration for the same opener replaces the first.
    Classes()[static_cast<std::size_t>(opener)] = std::move(isOfClass);
}

std::optional<OpenMenuButton::Opener> OpenMenuButton::OpenerOf(const Menu& menu) {
    const auto& classes = Classes();
    for (std::size_t row = 0; row < classes.size(); ++row) {
        // Rows are tested in enum order and the first match wins, which matters when a menu would
        // pass more than one test. The check for an empty row comes first because calling an empty
        // std::function throws.
        if (classes[row] && classes[row](menu)) {
            return static_cast<Opener>(row);
        }
    }
    return std::nullopt;
}

void OpenMenuButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    openMenu.Read(data, "openMenu");
    const int fundId = engine::JsonValue(data, "fund", static_cast<int>(fund));
    // A number outside the range from 0 to Fuel is ignored and the fund keeps its value, Cash by
    // default. This keeps the cast from producing a value beyond that range.
    if (fundId >= 0 && fundId <= static_cast<int>(FundType::Fuel)) {
        fund = static_cast<FundType>(fundId);
    }
}

void OpenMenuButton::OnStart() {
    UIOstrelButton::OnStart();
    // Only a button leading to the garage shows the garage level as its text. An empty opener
    // compares unequal to Garage, so a plainly opened menu leaves the text alone.
    if (const Menu* menu = openMenu.Prototype(); menu && OpenerOf(*menu) == Opener::Garage) {
        SetText(PlayerDB::Cars().GarageLevel());
    }
}

void OpenMenuButton::ButtonClick() {
    UIOstrelButton::ButtonClick();
    const Menu* menu = openMenu.Prototype();
    if (!menu) {
        return;
    }
    const std::optional<Opener> opener = OpenerOf(*menu);
    if (!opener) {
        openMenu.Create(0.0f);
        return;
    }
    switch (*opener) {
    case Opener::Store:
        // The tasks are static and take the template by value, so they do not depend on this
        // button staying alive while they wait.
        OpenStoreAsync(openMenu, fund).Forget();
        break;
    case Opener::CollectorCorner:
    case Opener::Profile:
        OpenWithCoverAsync(openMenu, *opener).Forget();
        break;
    case Opener::Trophies:
    case Opener::DailyRewards:
        OpenWhenLoadedAsync(openMenu, *opener).Forget();
        break;
    case Opener::Garage:
        // The garage service does the opening; here openMenu only identifies the target.
        UiGarageServices::Current().OpenGarageInBackground(Cars::CarGroup::CLASSIC);
        break;
    case Opener::Messages:
        // With no messages the click opens nothing.
        if (PlayerDB::Messages().GetMessagesNum() > 0) {
            openMenu.Create(0.0f);
        }
        break;
    }
}

// The collector corner and the profile: the cover always shows first.
engine::Task<void> OpenMenuButton::OpenWithCoverAsync(MenuTemplate menu, Opener opener) {
    const std::vector<Requirement> requirements = RequirementsOf(opener);
    co_await LoadingCover::ShowAsync(CoverLoading, 0.0f);
    // Nothing to wait for: the cover goes before the menu is created, and the buttons are not
    // locked.
    if (AllLoaded(requirements)) {
        LoadingCover::Hide();
        menu.Create(0.0f);
        co_return;
    }
    // Declared outside the try block, so the lock lasts through loading and the show animation and
    // ends only after the cover is hidden, on failure too.
    ButtonLock lock;
    // ButtonClick forgets this task instead of awaiting it, so a failure is logged here and the
    // code below still runs to remove the cover.
    try {
        co_await WaitAvailable(requirements);
        co_await CreateAndWait(menu);
    } catch (const std::exception& error) {
        engine::Log::Error("Opening a menu failed: {}", error.what());
    }
    LoadingCover::Hide();
}

// The trophies and the daily rewards: the cover only while their assets load.
engine::Task<void> OpenMenuButton::OpenWhenLoadedAsync(MenuTemplate menu, Opener opener) {
    const std::vector<Requirement> requirements = RequirementsOf(opener);
    if (AllLoaded(requirements)) {
        menu.Create(0.0f);
        co_return;
    }
    // Taken before the first wait, so the buttons are already locked while the cover is coming up.
    ButtonLock lock;
    try {
        co_await LoadingCover::ShowAsync(CoverLoading, 0.0f);
        co_await WaitAvailable(requirements);
        co_await CreateAndWait(menu);
    } catch (const std::exception& error) {
        engine::Log::Error("Opening a menu failed: {}", error.what());
    }
    // Also after a failure, so the player is never left under the cover.
    LoadingCover::Hide();
}

// Brings up the cover, loads the missing assets, makes sure the store is initialised and then
// opens the menu on the tab for the given fund. The cover shows even when everything is ready.
engine::Task<void> OpenMenuButton::OpenStoreAsync(MenuTemplate menu, FundType fund) {
    co_await LoadingCover::ShowAsync(CoverPleaseWait, 0.0f);
    try {
        UiStoreServices& store = UiStoreServices::Current();
        {
            // Held only if assets have to be loaded, in which case it also covers the store's
            // initialisation. The enclosing block ends it before the menu is opened.
            std::optional<ButtonLock> lock;
            const std::vector<Requirement> requirements = RequirementsOf(Opener::Store);
            if (!AllLoaded(requirements)) {
                lock.emplace();
                co_await WaitAvailable(requirements);
            }
            // A store that is already ready skips the initialisation, since the await on the right
            // runs only when StoreReady is false.
            if (!store.StoreReady() && !co_await store.InitializeStore(false)) {
                // Without this the lock would last until the return, and the error message would
                // come up with the buttons still locked.
                lock.reset();
                LoadingCover::Hide();
                store.ShowStoreErrorMessage(StoreLocation);
                co_return;
            }
        }
        // Set before the menu is created, so the store already knows the wanted tab when it opens.
        store.SetStoreDefaultFund(fund);
        if (menu) {
            // A currency button opens its own tab even while offers wait.
            if (fund != FundType::Bundle) {
                store.SetStoreOffers(false);
            }
            co_await CreateAndWait(menu);
            store.SetStoreDefaultFund(fund);
            menu.Create(0.0f);
        }
    } catch (const std::exception& error) {
        // An exception from the block above has already released the lock there by the time it is
        // logged.
        engine::Log::Error("Opening the store failed: {}", error.what());
    }
    UIOstrelButton::Locked = false;
    LoadingCover::Hide();
}

} // namespace Module::UI
