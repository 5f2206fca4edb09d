/*
 * Runs the boot screen, from the first progress bar step to the menu or the tutorial. OnStart
 * launches Boot, which follows Road and falls back to loading the menu if Road throws. Road awaits
 * its steps in a fixed order: device and disk, server metadata, the gate, consent, ads, sign-in,
 * cloud copy, ban check, messages and store. A step that returns false has already shown its
 * dialog or quit, or found the screen inactive, and ends the road there. The flags isFirstLaunch,
 * isGmsSignedIn, migrated and updateAvailable carry results from one step to later ones.
 */
#include "online/boot/Intro.h"

#include "data/PlayerDB.h"
#include "data/migration/SaveMigration.h"
#include "data/records/PlayerBugReports.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/platform/Platform.h"
#include "engine/resources/TextAsset.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UITweens.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/HierarchyUtil.h"
#include "online/backend/OstrelCloud.h"
#include "online/bugs/PlayerBugReports.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/inbox/PlayerMessages.h"
#include "online/menus/ProfileSyncMenu.h"
#include "online/net/NetChecker.h"
#include "online/net/NetworkCheck.h"
#include "online/services/OnlineStoreServices.h"
#include "race/flow/GameManager.h"
#include "ui/localization/Manager.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/Links.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <cmath>
#include <exception>
#include <memory>

namespace Module::Online {

namespace {

using Module::Core::GameManager;
using Module::Core::Phase;
using UI::ConfirmationDialog;

// The order must match the language checks in SetLegalText, because both are paired by index: 0 is
// "es" and IsSpanish, 6 is "tr" and IsTurkish.
constexpr std::array<const char*, 7> LegalKeys = {"es", "de", "fr", "pt", "id", "it", "tr"};

// The percent figure of a fill amount, truncated.
int PercentOf(float fill) {
    // 0.065 shows as 6, and 100 appears only when the bar is really full.
    return static_cast<int>(std::floor(fill * 100.0f));
}

} // namespace

void Intro::Deserialize(const engine::Json& data) {
    // A key that is missing in the scene data keeps the path already set in paths.
    paths.progressFill = engine::JsonValue(data, "progressFill", paths.progressFill);
    paths.progressLabel = engine::JsonValue(data, "progressLabel", paths.progressLabel);
    paths.versionNo = engine::JsonValue(data, "versionNo", paths.versionNo);
    paths.percent = engine::JsonValue(data, "percent", paths.percent);
    paths.legal = engine::JsonValue(data, "legal", paths.legal);
    for (std::size_t index = 0; index < LegalKeys.size(); ++index) {
        // A language without an entry gets an empty path, which SetLegalText takes as "no text of
        // its own".
        legalTexts[index] = engine::JsonValue(data, LegalKeys[index], std::string());
    }
    legalDefault = engine::JsonValue(data, "legalDefault", std::string());
}

// A part may be absent from the scene, so each use of one checks it first.
void Intro::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    progressFill = UI::FindTemplatePart<::UIOstrelSprite>(self, paths.progressFill);
    progressLabel = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.progressLabel);
    versionNo = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.versionNo);
    percent = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.percent);
    legal = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.legal);
}

void Intro::OnEnable() {
    FindParts();
    Label("Intro.LoginServer");
    if (progressFill) {
        progressFill->SetFillAmount(0.0f);
    }
    if (percent) {
        percent->SetTextRaw(StringUtil::ToPercent(0));
    }
    if (versionNo) {
        versionNo->SetTextRaw(engine::Application::Version());
    }
    // The default text is shown first; SetLegalText replaces it later if the player's language has
    // a text that loads.
    if (legal && !legalDefault.empty()) {
        legal->SetTextRaw(engine::TextAsset::Load(legalDefault).value_or(""));
    }
}

void Intro::OnStart() {
    // Nobody awaits the task, so Boot has to deal with failures itself.
    Boot().Forget();
}

void Intro::Label(const std::string& key) {
    if (progressLabel) {
        progressLabel->SetText(key);
    }
}

engine::Task<void> Intro::FillProgressBar(float amount, float duration) {
    ::UIOstrelSprite* bar = progressFill.Get();
    // Without a bar there is nothing to animate, and the boot goes on without the delay.
    if (!bar) {
        co_return;
    }
    // Shared with the tween's callback, so the flag stays valid for whichever of the two lives
    // longer.
    auto done = std::make_shared<bool>(false);
    // The callbacks hold references that can be tested, as the label or bar may be gone while the
    // tween still runs.
    const engine::Ref<::UIOstrelLabel> figure = percent;
    const engine::Ref<::UIOstrelSprite> fill = progressFill;
    engine::UITweens::FillAmount(*bar, amount, duration)
        .OnUpdate([figure, fill] {
            if (figure && fill) {
                figure->SetTextRaw(StringUtil::ToPercent(PercentOf(fill->FillAmount())));
            }
        })
        .OnKill([done] { *done = true; });
    engine::WaitUntil filled([done] { return *done; });
    co_await filled;
}

engine::Task<void> Intro::Fill(float amount) {
    co_await FillProgressBar(amount, FillSeconds);
}

engine::Task<void> Intro::WaitForDialog() {
    // Gives a dialog that was just displayed one frame to come up; asked at once, Displaying might
    // still say no and end the wait early.
    co_await engine::NextFrame();
    co_await engine::WaitWhile([] { return UI::PopupMenu::Displaying(); });
}

void Intro::SetLegalText() {
    try {
        const std::array<bool (*)(), 7> matches = {
            &Localization::Manager::IsSpanish,    &Localization::Manager::IsGerman,
            &Localization::Manager::IsFrench,     &Localization::Manager::IsPortuguese,
            &Localization::Manager::IsIndonesian, &Localization::Manager::IsItalian,
            &Localization::Manager::IsTurkish};
        for (std::size_t index = 0; index < matches.size(); ++index) {
            // The first language that matches decides: the search ends there even if its text is
            // missing, and the default text then stays.
            if (!matches[index]()) {
                continue;
            }
            const std::optional<std::string> text =
                legalTexts[index].empty() ? std::nullopt : engine::TextAsset::Load(legalTexts[index]);
            if (text && legal) {
                legal->SetTextRaw(*text);
            }
            return;
        }
    } catch (const std::exception& error) {
        engine::Log::Warning("The legal text stays in English: {}", error.what());
    }
}

// Both buttons end the game; the positive one first copies the player's id, so that it can be
// quoted elsewhere.
void Intro::ShowUserBlockedDialog() {
    Callback<> copyId;
    copyId.Add(nullptr, [] {
        StringUtil::Copy(PlayerDB::User().GetRemoteID());
        Quit();
    });
    ConfirmationDialog::Create("Dialog.Title.Suspended", "Dialog.Msg.Suspended")
        .SetPositiveButton("Button.COPYID", copyId)
        .SetNegativeButton("Button.EXIT", Callback<>(&Intro::Quit))
        .Display();
}

void Intro::Quit() {
    try {
        PlayerDB::Save(true, "");
        // The queued write reaches the disk before the app ends.
        PlayerDB::Flush("Quit@Intro");
        engine::Application::Quit(0);
    } catch (const std::exception& error) {
        engine::Log::Warning("The game could not quit cleanly: {}", error.what());
    }
}

engine::Task<void> Intro::Boot() {
    // C++ does not allow co_await inside a catch block, so the message is kept here and the menu
    // is loaded after the try.
    std::string failure;
    try {
        co_await Road();
        // Also reached when Road stopped early, for example at the ban dialog; the menu is
        // deliberately not loaded then.
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Whatever failed, the game goes on to the menu rather than staying on the boot screen.
    co_await LoadMenuScene();
    engine::Log::Error("The boot road failed and went straight to the menu: {}", failure);
}

engine::Task<void> Intro::Road() {
    // Lets the road notice, after an await, that this component no longer exists.
    const engine::Ref<Intro> self = this;
    PrepareDevice();
    SetLegalText();
    co_await CheckDiskSpace();
    // Comes before the steps that compare times, such as the ban check and the sync interval.
    co_await UTCTime::WaitForSync();
    PlayerDB::User().AddDevice();
    // A desktop has no installer whose package name could be kept.
    if (!NetChecker::IsOnline()) {
        co_await NetworkCheck::GetStatusWithDialog(true, false, false);
    }
    co_await FillProgressBar(0.06f, FirstFillSeconds);
    Label("Intro.LoginServer");
    // This also applies the server's settings and runs queued operations, so the gate and all
    // later steps see their effect.
    updateAvailable = co_await OstrelCloud::GetMetaData();
    co_await Fill(0.12f);
    // The self test comes first, because PassGate must not be called on a component that was
    // destroyed during the awaits.
    if (!self || !co_await PassGate()) {
        co_return;
    }
    co_await Fill(0.2f);
    co_await AskConsent();
    co_await Fill(0.3f);
    Label("Intro.Services");
    co_await StartAds();
    co_await Fill(0.4f);
    co_await SignIn();
    co_await Fill(0.5f);
    // The account check goes first, as the cloud copy is fetched with the game-services id it may
    // have just stored.
    if (!co_await CheckAccount() || !co_await FetchCloudCopy()) {
        co_return;
    }
    // Asked after the cloud copy, so that a block contained in a downloaded profile is seen here
    // too.
    if (co_await OstrelCloud::CheckBan()) {
        ShowUserBlockedDialog();
        co_return;
    }
    PlayerDB::Metric().SessionStart();
    co_await Fill(0.65f);
    co_await RefreshReportsAndMessages();
    co_await Fill(0.7f);
    co_await StartStore();
    // Still true only if no cloud save was loaded: FetchCloudCopy clears the flag after a
    // successful first download.
    if (isFirstLaunch) {
        SaveMigration::MigrateGarageLevel();
    }
    Label("Intro.Garage");
    co_await Fill(0.85f);
    co_await End();
}

void Intro::PrepareDevice() {
    GameManager::Init();
    engine::Time::SetTimeScale(1.0f);
    engine::Platform::SetSleepTimeout(SleepTimeoutSeconds);
    // Settings that cannot be read cost the player the chosen frame rate, not the start.
    try {
        engine::Time::SetTargetFrameRate(PlayerDB::Settings().GetTargetFPS());
    } catch (const std::exception&) {
        engine::Time::SetTargetFrameRate(FallbackFrameRate);
    }
    engine::Platform::SetVSync(false);
}

// Loops until there is space or the player declines twice. Retry in either dialog leads back to
// the disk test, while Continue in the first brings the warning and Continue there lets the boot
// go on with little space.
engine::Task<void> Intro::CheckDiskSpace() {
    while (!PlayerDB::DiskSpaceAvailable()) {
        // A fresh flag for each round, so an earlier Retry does not count again. Closing a dialog
        // without Retry leaves it false, the same as Continue.
        auto check = std::make_shared<bool>(false);
        Callback<> retry;
        retry.Add(nullptr, [check] { *check = true; });
        ConfirmationDialog::Create("Dialog.Title.CheckDiskSpace", "Dialog.Msg.CheckDiskSpace")
            .SetPositiveButton("Button.RETRY", retry)
            .SetNegativeButton("Button.CONTINUE")
            .Display();
        co_await WaitForDialog();
        if (*check) {
            continue;
        }
        ConfirmationDialog::Create("Dialog.Title.Warn", "Dialog.Msg.WarnDiskSpace")
            .SetPositiveButton("Button.RETRY", retry)
            .SetNegativeButton("Button.CONTINUE")
            .Display();
        co_await WaitForDialog();
        if (!*check) {
            co_return;
        }
    }
}

engine::Task<bool> Intro::PassGate() {
    // An update outranks the other checks: nothing is migrated by a game that is about to be
    // replaced.
    if (updateAvailable) {
        ShowUpdateDialog();
        co_return false;
    }
    if (!OstrelLib::Utils::HierarchyUtil::GetActive(this)) {
        co_return false;
    }
    if (PlayerDB::User().IsBlocked()) {
        ShowUserBlockedDialog();
        co_return false;
    }
    PlayerDB::User().GetLatestVersion();
    // Runs after the block check, so a blocked player's save is not migrated.
    co_await Migrate();
    co_return true;
}

// There is no button to carry on without the update, and PassGate ends the road after showing
// this.
void Intro::ShowUpdateDialog() {
    Callback<> openStore;
    openStore.Add(nullptr, [] { UI::Links::OpenURL(UI::Links::StorePageUrl()); });
    ConfirmationDialog dialog = ConfirmationDialog::Create(
        "Dialog.Title.Update", Strings::LocalizeFormat("Dialog.Msg.UpdateAvailable", StoreName));
    dialog.SetPositiveButton("Button.GOOGLE", openStore);
    dialog.Display();
}

engine::Task<void> Intro::Migrate() {
    // FetchCloudCopy reads this flag: a save that was migrated is synced even if the last sync is
    // recent.
    migrated = false;
    if (!SaveMigration::ShouldMigrate()) {
        // With nothing to migrate, the current version is recorded here.
        PlayerDB::User().AddVersion();
        co_return;
    }
    try {
        migrated = co_await SaveMigration::Migrate();
    } catch (const std::exception& error) {
        // The boot goes on with the save as it is, and a failed migration does not force a sync.
        migrated = false;
        OstrelLib::Utils::DebugUtil::Error(std::string("Migration failed due to ") + error.what());
    }
}

engine::Task<void> Intro::AskConsent() {
    PlayerSettingsData& settings = PlayerDB::Settings();
    // Asked only while no choice is stored, so later starts pass straight through.
    if (settings.GetPolicyConsent() != PolicyConsent::NotReviewed) {
        co_return;
    }
    ConfirmationDialog::Create("Dialog.Title.Privacy", "Dialog.Msg.Privacy")
        .SetPositiveButton("Button.CONFIRM")
        .Display();
    settings.SetPolicyConsent(PolicyConsent::Accepted);
    settings.SetPesonalizedAdConsent(AdConsent::Personalized);
    co_await WaitForDialog();
}

engine::Task<void> Intro::StartAds() {
    // Ads are not needed to play, so a failure is logged and the boot continues.
    try {
        co_await OnlineStoreServices::Current().InitializeAdsAsync();
    } catch (const std::exception& error) {
        engine::Log::Error("The ad service did not start: {}", error.what());
    }
}

engine::Task<void> Intro::SignIn() {
    // An unfinished tutorial counts as a first launch even if a profile exists, so such a player
    // is still offered the cloud save.
    isFirstLaunch = !PlayerDB::User().ProfileExists() || !PlayerDB::Misc().IsTutorialComplete();
    Label("Intro.Auth");
    GameServicesManager::Init();
    // Init gets some frames to settle before the sign-in state is read.
    co_await engine::DelayFrame(GameServicesManager::FramesBeforeSignIn);
    isGmsSignedIn = GameServicesManager::Instance().IsSignedIn();
    if (!isGmsSignedIn) {
        Label("Cover.GoogleConnect");
        // A failed sign-in does not stop the boot: CheckAccount and FetchCloudCopy then pass
        // without doing anything.
        isGmsSignedIn = co_await GameServicesManager::Instance().SignInAsync(false) == SignInStatus::Success;
    }
}

engine::Task<bool> Intro::CheckAccount() {
    // Each new sign-in comes back here, so the account chosen next is compared as well. A failed
    // one clears the flag and ends the loop.
    while (isGmsSignedIn) {
        GameServicesManager& services = GameServicesManager::Instance();
        PlayerProfileData& profile = PlayerDB::User();
        const std::string id = services.GetUserId();
        // An empty id on either side counts as a match. With "A" stored and "B" signed in the
        // dialog comes up; with nothing stored "B" is accepted and kept.
        if (id.empty() || profile.GmsId().empty() || id == profile.GmsId()) {
            // An empty id must not wipe the stored one.
            if (!id.empty()) {
                profile.SetGmsId(id);
            }
            if (profile.gmsName.empty()) {
                profile.gmsName = services.GetUsername();
            }
            // These flags belong to OstrelCloud as a whole, so they are reset here before any sync
            // of this boot sets them.
            OstrelCloud::canAutoSync = false;
            OstrelCloud::hasConflict = false;
            co_return true;
        }
        auto signin = std::make_shared<bool>(false);
        auto exit = std::make_shared<bool>(false);
        Callback<> onSignIn;
        onSignIn.Add(nullptr, [signin] { *signin = true; });
        Callback<> onExit;
        onExit.Add(nullptr, [exit] { *exit = true; });
        // The stored name came from outside: shown as text, never as markup.
        const std::string storedName = engine::MarkedText::StripMarkup(profile.gmsName);
        ConfirmationDialog::Create("Dialog.Title.WrongUser",
                                   Strings::LocalizeFormat("Dialog.Msg.WrongUserFormat", storedName))
            .SetPositiveButton("Button.SIGNIN", onSignIn)
            .SetNegativeButton("Button.QUIT", onExit)
            .Display();
        co_await WaitForDialog();
        if (*exit) {
            Quit();
            co_return false;
        }
        // The dialog was closed without a choice: the boot goes on and the stored id stays
        // unchanged.
        if (!*signin) {
            co_return true;
        }
        isGmsSignedIn = co_await services.SignInAsync(true) == SignInStatus::Success;
    }
    co_return true;
}

// Returns false only for a blocked user. Other failures return true, so the player can go on with
// the local save.
engine::Task<bool> Intro::FetchCloudCopy() {
    if (!isGmsSignedIn) {
        co_return true;
    }
    PlayerProfileData& profile = PlayerDB::User();
    if (isFirstLaunch && !profile.AccountDeleted()) {
        profile.SetUsername(GameServicesManager::Instance().GetUsername());
        Label("Cover.FetchProfile");
        const OstrelCloud::CloudResponse response = co_await OstrelCloud::FirstDownload("FirstDownload@Intro");
        if (response == OstrelCloud::CloudResponse::Success) {
            // From here on the player counts as a returning one: messages are fetched and the
            // garage migration for new players is skipped.
            isFirstLaunch = false;
        } else if (response == OstrelCloud::CloudResponse::UserBlocked) {
            ShowUserBlockedDialog();
            co_return false;
        }
        co_return true;
    }
    // Also keeps a first launch with a deleted account away from the sync, since the download
    // above was skipped for it.
    if (isFirstLaunch || !profile.IsRemotePlayer() || profile.RemoteAccountDeleted()) {
        co_return true;
    }
    const bool forced = co_await OstrelCloud::CheckForceSync();
    // A sync is left out only if the save was not migrated, the server did not ask for one, and
    // the last one is less than SyncEverySeconds ago. An introSync of 0 means there was none, so
    // it syncs.
    if (!migrated && !forced && profile.introSync != 0 && !UTCTime::IsPassTime(profile.introSync, SyncEverySeconds)) {
        co_return true;
    }
    Label("Cover.SyncServer");
    const OstrelCloud::CloudResponse response = co_await OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false);
    if (response == OstrelCloud::CloudResponse::UserBlocked) {
        ShowUserBlockedDialog();
        co_return false;
    }
    if (response == OstrelCloud::CloudResponse::AccountConflict) {
        const engine::Ref<Intro> self = this;
        // Set before the menu opens; otherwise an answer left from earlier could end the wait
        // below at once.
        SetState(ProfileResponse::Pending);
        ProfileSyncMenu::Display(this);
        // Waits for the player's choice, and also ends if this component goes away, as no answer
        // could arrive any more.
        co_await engine::WaitWhile([&self] { return self && self->State() == ProfileResponse::Pending; });
    }
    co_return true;
}

engine::Task<void> Intro::RefreshReportsAndMessages() {
    if (isFirstLaunch) {
        co_return;
    }
    // The server is asked about reports only if the player has some stored.
    if (!PlayerDB::Bugs().reports.empty()) {
        co_await PlayerBugReports::CheckBugReportsAsync();
    }
    co_await PlayerMessages::FetchMessages();
}

engine::Task<void> Intro::StartStore() {
    Label("Intro.Assets");
    co_await UiStoreServices::Current().InitializeStore(true);
    co_await Fill(0.75f);
    OnlineStoreServices::Current().ClearDeferredPurchases();
}

engine::Task<void> Intro::End() {
    PlayerMiscData& misc = PlayerDB::Misc();
    // Progress 0 means the tutorial has not begun: the game enters that phase instead of loading
    // the menu, and the registration date is set.
    if (static_cast<std::int32_t>(misc.GetTutorialProgress()) == 0) {
        if (GameManager* manager = GameManager::Self()) {
            manager->ChangeGamePhase(Phase::PREPARE_TUTORIAL);
        }
        PlayerDB::Metric().registerDate = UTCTime::Time();
        co_await Fill(0.98f);
        Label("Cover.Loading");
        co_return;
    }
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // Fuel that came due while the game was closed is settled before the menu can show it.
    if (!inventory.IsFuelFull() && inventory.IsNextFuelTimeExpired()) {
        inventory.CheckFuelTimeUp();
    }
    co_await Fill(0.98f);
    Label("Cover.Loading");
    co_await LoadMenuScene();
}

// Serves both the normal end of the road and the fallback in Boot, so it relies on nothing that
// Road prepared.
engine::Task<void> Intro::LoadMenuScene() {
    const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(GameManager::MenuSceneIndex);
    engine::WaitUntil loaded([load] { return load.IsDone(); });
    co_await loaded;
    if (!load.Succeeded()) {
        engine::Log::Error("Boot: the menu scene could not be loaded; is content/ complete?");
        co_return;
    }
    // Initialised after the load has finished, and skipped if no manager exists.
    if (GameManager* manager = GameManager::Self()) {
        manager->Initialize();
    }
}

} // namespace Module::Online
