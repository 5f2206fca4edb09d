/*
 * Fills a side-by-side view of the player's cloud and device copies and carries out the choice
 * between them. OnCreated finds the parts, fills both sides and wires the two transfer buttons,
 * each of which asks for confirmation before its coroutine starts. When the server has answered,
 * the coroutine checks that the menu still exists and passes the outcome to the opener as a
 * ProfileResponse. That report has to come before OnBackPressed, which turns a state still Pending
 * into Cancel.
 */
#include "online/menus/ProfileSyncMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UIProgressBar.h"
#include "foundation/crypto/CryptoUtil.h"
#include "modes/extra/Avatar.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"
#include "modes/extra/Country.h"
#include "online/backend/OstrelCloud.h"
#include "online/menus/IProfile.h"
#include "race/flow/GameManager.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"
#include "ui/menus/BackButton.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIRank.h"

#include <exception>

namespace Module::Online {

namespace {

using CloudResponse = OstrelCloud::CloudResponse;

// The name is a child path, which keeps parts such as "Cloud/Cash" and "Device/Cash" apart.
template <typename T> T* Part(const engine::SceneObject& menu, const char* name) {
    return UI::FindTemplatePart<T>(menu, name);
}

using UI::SetShown;

// Texts of the cloud copy came from outside: shown as they are, never as markup or keys.
void ShowLiterally(::UIOstrelLabel* label, const std::string& text) {
    if (label) {
        label->SetSupportEncoding(false);
        label->SetTextRaw(text);
    }
}

// Unlike ShowLiterally this leaves the label's encoding setting alone, which suits texts built by
// this code, such as counts and play times.
void ShowRaw(::UIOstrelLabel* label, const std::string& text) {
    if (label) {
        label->SetTextRaw(text);
    }
}

void ShowCurrency(::UIOstrelLabel* label, std::int64_t amount) {
    if (label) {
        label->ToCurrency(amount);
    }
}

void ShowDate(::UIOstrelLabel* label, std::int64_t time) {
    if (label) {
        label->ToDateWithClock(time);
    }
}

void ShowSeason(::UIOstrelLabel* label, std::int32_t season) {
    if (label) {
        label->SetTextFormat("Format.Season", season);
    }
}

// Writes to a label found below the button; without a button or a label it does nothing.
void SetCaption(UI::UIOstrelButton* button, const std::string& text) {
    ::UIOstrelLabel* caption = button ? button->GetSceneObject().FindInChildren<::UIOstrelLabel>(true) : nullptr;
    if (caption) {
        caption->SetTextRaw(text);
    }
}

} // namespace

// The opener is kept as a plain pointer and is not owned, so it has to stay alive until the menu
// has made its last report. A null opener shows no menu, as there would be nobody to answer.
void ProfileSyncMenu::Display(IProfile* opener) {
    if (!opener) {
        return;
    }
    Show(0.0f, [opener] {
        // The listener needs to be set before OnCreated tests it: CloseWithoutListener does not
        // look at it again before closing.
        if (ProfileSyncMenu* menu = Instance()) {
            menu->listener = opener;
        }
    });
}

// Has to run before the methods that fill the two sides, since they read these references. A part
// that is not found leaves its reference empty, and the code that uses it checks for that.
void ProfileSyncMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    info = Part<::UIOstrelLabel>(self, "Info");
    overlay = Part<::UIOstrelSprite>(self, "Overlay");
    premium = UI::FindTemplateObject(self, "Cloud/Premium");
    rank = Part<UI::UIRank>(self, "Cloud/Rank");
    downloadButton = Part<UI::UIOstrelButton>(self, "Cloud/DownloadButton");
    username = Part<::UIOstrelLabel>(self, "Cloud/Username");
    xp = Part<::UIOstrelLabel>(self, "Cloud/Xp");
    level = Part<::UIOstrelLabel>(self, "Cloud/Level");
    timePlayed = Part<::UIOstrelLabel>(self, "Cloud/TimePlayed");
    pathToGlory = Part<::UIOstrelLabel>(self, "Cloud/PathToGlory");
    lastUpload = Part<::UIOstrelLabel>(self, "Cloud/LastUpload");
    device = Part<::UIOstrelLabel>(self, "Cloud/Device");
    cash = Part<::UIOstrelLabel>(self, "Cloud/Cash");
    gold = Part<::UIOstrelLabel>(self, "Cloud/Gold");
    credits = Part<::UIOstrelLabel>(self, "Cloud/Credits");
    cars = Part<::UIOstrelLabel>(self, "Cloud/Cars");
    xpProgress = Part<engine::UIProgressBar>(self, "Cloud/XpProgress");
    flag = Part<::UIOstrelSprite>(self, "Cloud/Flag");
    avatar = Part<::UIOstrelSprite>(self, "Cloud/Avatar");
    local_premium = UI::FindTemplateObject(self, "Device/Premium");
    local_rank = Part<UI::UIRank>(self, "Device/Rank");
    uploadButton = Part<UI::UIOstrelButton>(self, "Device/UploadButton");
    local_timePlayed = Part<::UIOstrelLabel>(self, "Device/TimePlayed");
    local_pathToGlory = Part<::UIOstrelLabel>(self, "Device/PathToGlory");
    local_lastPlayed = Part<::UIOstrelLabel>(self, "Device/LastPlayed");
    local_cash = Part<::UIOstrelLabel>(self, "Device/Cash");
    local_gold = Part<::UIOstrelLabel>(self, "Device/Gold");
    local_credits = Part<::UIOstrelLabel>(self, "Device/Credits");
    local_cars = Part<::UIOstrelLabel>(self, "Device/Cars");
    // Found by its type, unlike the parts above, so it may sit anywhere below the menu.
    cancelButton = GetSceneObject().FindInChildren<UI::BackButton>(true);
}

void ProfileSyncMenu::OnCreated() {
    FindParts();
    // The rest of the setup still runs for a menu without a listener; the close follows after
    // SelfCloseMs.
    if (!listener) {
        CloseWithoutListener().Forget();
    }
    const bool isPremium = PlayerDB::User().IsPremium();
    SetShown(premium.Get(), isPremium);
    SetShown(local_premium.Get(), isPremium);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Decided once here and then used for the backdrop, the suffix in Location and the ending of a
    // download. Without an active scene the menu counts as opened outside the boot scene.
    isIntroMenu = scene && scene->BuildIndex() == Core::GameManager::BootSceneIndex;
    if (UI::UIOstrelButton* back = cancelButton.Get()) {
        back->GetSceneObject().SetActive(true);
    }
    if (::UIOstrelSprite* backdrop = overlay.Get()) {
        backdrop->SetEnabled(isIntroMenu);
    }
    // One backdrop in either case: the menu's own overlay in the boot scene, the menu system's
    // background elsewhere.
    if (!isIntroMenu) {
        if (UI::MenuSystem* system = UI::MenuSystem::Instance()) {
            system->CreateMenuBg();
        }
    }
    const OstrelCloud::SyncRemoteData& remote = OstrelCloud::RemoteUser;
    if (info) {
        // The first match wins, so a developer sync is named as such even if one of the copies is
        // also old. "Profile.Review" is left for when none of the three holds.
        info->SetText(remote.IsDevSync()     ? "Profile.DevSync"
                      : remote.IsLocalOld()  ? "Profile.LocalProfileOld"
                      : remote.IsRemoteOld() ? "Profile.RemoteProfileOld"
                                             : "Profile.Review");
    }
    ShowCloudCopy();
    ShowDeviceCopy();
    if (UI::UIOstrelButton* button = downloadButton.Get()) {
        button->AddListener(Callback<>(this, &ProfileSyncMenu::OnDownloadClick));
        // Both captions take their times from the device's user record, not from the cloud
        // summary.
        SetCaption(button, Strings::LocalizeFormat("Profile.LastDownloadFormat",
                                                   StringUtil::ToDateWithClock(PlayerDB::User().lastDownload)));
    }
    if (UI::UIOstrelButton* button = uploadButton.Get()) {
        button->AddListener(Callback<>(this, &ProfileSyncMenu::OnUploadClick));
        SetCaption(button, Strings::LocalizeFormat("Profile.LastUploadFormat",
                                                   StringUtil::ToDateWithClock(PlayerDB::User().lastUpload)));
    }
}

engine::Task<void> ProfileSyncMenu::CloseWithoutListener() {
    // The menu can be closed during the delay, so the reference is tested before Close touches it.
    const engine::Ref<ProfileSyncMenu> self = this;
    co_await engine::DelayMs(SelfCloseMs);
    if (self) {
        Close(false);
    }
}

// Fills the cloud side from the summary, with the upload date taken from RemoteUser. Names from
// the summary go through ShowLiterally, while numbers use the formatting helpers.
void ProfileSyncMenu::ShowCloudCopy() {
    const ProfileSummaryData& summary = OstrelCloud::RemoteSummary();
    ShowLiterally(username.Get(), summary.username);
    ShowCurrency(cash.Get(), summary.cash);
    ShowCurrency(gold.Get(), summary.gold);
    ShowCurrency(credits.Get(), summary.credits);
    ShowRaw(timePlayed.Get(), StringUtil::ToStringTimeFromMS(summary.time_played, false));
    ShowRaw(cars.Get(), std::to_string(summary.cars));
    ShowSeason(pathToGlory.Get(), summary.progress);
    if (UI::UIRank* badge = rank.Get()) {
        // Ranks start at 1, so a summary with rank 0 hides the badge instead of showing an empty
        // one.
        badge->GetSceneObject().SetActive(summary.rank >= 1);
        if (summary.rank >= 1) {
            badge->Show(summary.rank);
        }
    }
    ShowDate(lastUpload.Get(), OstrelCloud::RemoteUser.upload_date);
    ShowLiterally(device.Get(), summary.device.empty() ? std::string("UnknownDevice") : summary.device);
    // An empty or unknown country code leaves the flag sprite as it was.
    if (::UIOstrelSprite* sprite = flag.Get(); sprite && !summary.country.empty()) {
        if (const auto country = Core::Extra::Countries::GetCountry(summary.country)) {
            sprite->SetAtlas(Core::Extra::Countries::Instance().GetAtlas());
            sprite->SetSpriteName(country->spriteName);
        }
    }
    if (::UIOstrelSprite* sprite = avatar.Get()) {
        if (const auto picture = Core::Extra::Avatars::GetAvatar(summary.GetAvatarId())) {
            sprite->SetAtlas(Core::Extra::Avatars::Instance().GetAtlas());
            sprite->SetSpriteName(picture->spriteName);
        }
    }
    if (xp) {
        xp->ToXP(summary.xp, true, false);
    }
    // The level is worked out from the summary's XP, and the same value goes into the progress
    // bar, so the number and the fill agree.
    const std::int32_t reached = DefaultSettings::CalculateLevel(summary.xp);
    ShowRaw(level.Get(), std::to_string(reached));
    if (engine::UIProgressBar* bar = xpProgress.Get()) {
        // XP below 1 gives an empty bar without calling ComputeXpProgress.
        bar->SetValue(summary.xp < 1 ? 0.0f : DefaultSettings::ComputeXpProgress(reached, summary.xp));
    }
    // A device-side part is changed here because the decision rests on the cloud copy's version:
    // 1239 hides the device's rank, 1240 leaves it as it is.
    if (summary.verint <= LastVersionWithoutRank && local_rank) {
        local_rank->GetSceneObject().SetActive(false);
    }
}

// The device's counterpart of ShowCloudCopy, read from the player's local records. It shows the
// date last played where the cloud side has the upload date.
void ProfileSyncMenu::ShowDeviceCopy() {
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    ShowCurrency(local_cash.Get(), inventory.cash);
    ShowCurrency(local_gold.Get(), inventory.gold);
    ShowCurrency(local_credits.Get(), inventory.credits);
    ShowRaw(local_timePlayed.Get(), StringUtil::ToStringTimeFromMS(PlayerDB::Metric().totalPlayedTime, false));
    ShowDate(local_lastPlayed.Get(), PlayerDB::Metric().lastPlayedDate);
    ShowRaw(local_cars.Get(), std::to_string(PlayerDB::Cars().GetCarsNum()));
    const std::int32_t seasons = PlayerDB::Games().completedSeasons;
    // A player who has completed no season is shown season 1, not 0; a count of 3 is shown as 3.
    ShowSeason(local_pathToGlory.Get(), seasons == 0 ? 1 : seasons);
}

// Builds the origin text passed along with a transfer: "UploadAsync" in the boot scene gives
// "ProfileSync.UploadAsync@Intro".
std::string ProfileSyncMenu::Location(const char* action) const {
    return std::string("ProfileSync.") + action + (isIntroMenu ? "@Intro" : "@ProfileMenu");
}

// Takes a ProfileResponse as an int and casts it back, so callers must pass only values of that
// enum. Without a listener the report is dropped.
void ProfileSyncMenu::Report(int state) {
    if (listener) {
        listener->SetState(static_cast<ProfileResponse>(state));
    }
}

// Nothing is transferred until the positive button is pressed. The cancel button is given no
// action here, so the choice between the copies stays open.
void ProfileSyncMenu::OnDownloadClick() {
    Callback<> download;
    download.Add(this, [this] { DownloadAsync().Forget(); });
    UI::ConfirmationDialog::Create("Dialog.Title.Download", "Dialog.Msg.Download")
        .SetPositiveButton("Button.DOWNLOAD", download)
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

// Follows the same pattern as OnDownloadClick, with UploadAsync behind the positive button.
void ProfileSyncMenu::OnUploadClick() {
    Callback<> upload;
    upload.Add(this, [this] { UploadAsync().Forget(); });
    UI::ConfirmationDialog::Create("Dialog.Title.Upload", "Dialog.Msg.Upload")
        .SetPositiveButton("Button.UPLOAD", upload)
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

// Fetches the cloud copy, stores its user ID on the device and then closes the menu or reloads the
// game. A server error and an exception both report Error and close the menu.
engine::Task<void> ProfileSyncMenu::DownloadAsync() {
    const engine::Ref<ProfileSyncMenu> self = this;
    co_await UI::LoadingCover::ShowAsync("Cover.ConnectingServer");
    try {
        // Copied before the wait, so the ID stored afterwards is the one that was asked for, even
        // if RemoteUser changes meanwhile.
        const std::uint32_t uid = OstrelCloud::RemoteUser.uid;
        const CloudResponse response = co_await OstrelCloud::Download(uid, "", true, Location("DownloadAsync"));
        // Comes before the check of the menu, so the cover goes away even if the menu already has.
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        if (OstrelCloud::IsError(response)) {
            // Reported before closing; the other way round OnBackPressed would find the state
            // Pending and set Cancel first.
            Report(static_cast<int>(ProfileResponse::Error));
            OnBackPressed();
            if (const std::string notice = Strings::GetNotificationErrorFromCloudResponse(response); !notice.empty()) {
                UI::Notify::Error(notice);
            }
            co_return;
        }
        // The ID is kept as encrypted decimal text: a uid of 42 is turned into "42" and then
        // encrypted.
        PlayerDB::User().ID = OstrelLib::Utils::CryptoUtil::Encrypt(std::to_string(uid)).value_or("");
        // Waited for, so that the notice gets its time before the menu closes or the game reloads.
        // The menu may go during this wait too, hence the second check.
        co_await UI::Notify::MessageAsync("Notify.Msg.Downloaded", NoticeSeconds);
        if (!self) {
            co_return;
        }
        Report(static_cast<int>(ProfileResponse::Download));
        if (isIntroMenu) {
            OnBackPressed();
        } else {
            Core::GameManager::ReloadGameAsync();
        }
    } catch (const std::exception& error) {
        // The exception may have skipped the Hide above, so the cover is taken down here as well.
        // The log and the cover need no menu; the report and the close do.
        engine::Log::Error("The cloud copy was not downloaded: {}", error.what());
        UI::LoadingCover::Hide();
        if (self) {
            Report(static_cast<int>(ProfileResponse::Error));
            OnBackPressed();
        }
    }
}

// Sends the device copy and ends in one of three ways: success and ordinary errors report and
// close the menu, while a blocked user gets a dialog over the open menu.
engine::Task<void> ProfileSyncMenu::UploadAsync() {
    const engine::Ref<ProfileSyncMenu> self = this;
    co_await UI::LoadingCover::ShowAsync("Cover.ConnectingServer");
    try {
        const CloudResponse response = co_await OstrelCloud::Upload(Location("UploadAsync"), true);
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        if (response == CloudResponse::Success) {
            Report(static_cast<int>(ProfileResponse::Upload));
            OnBackPressed();
            UI::Notify::Message("Notify.Msg.Uploaded", NoticeSeconds);
        } else if (response == CloudResponse::UserBlocked) {
            // No state is reported yet: the opener hears Suspended only when the player presses
            // the copy button.
            Callback<> copyId;
            copyId.Add(this, [self] {
                // Copying needs nothing from the menu, so it comes before the check; the menu is
                // then locked and the state reported only if it still exists.
                StringUtil::Copy(PlayerDB::User().GetRemoteID());
                if (ProfileSyncMenu* menu = self.Get()) {
                    menu->SetInteractable(false);
                    menu->Report(static_cast<int>(ProfileResponse::Suspended));
                }
            });
            UI::ConfirmationDialog::Create("Dialog.Title.Suspended", "Dialog.Msg.Suspended")
                .SetPositiveButton("Button.COPYID", copyId)
                .Display();
        } else {
            Report(static_cast<int>(ProfileResponse::Error));
            OnBackPressed();
            // An empty text means there is no message for this response, and the menu closes
            // without a notice.
            if (const std::string notice = Strings::GetNotificationErrorFromCloudResponse(response); !notice.empty()) {
                UI::Notify::Error(notice, ErrorSeconds);
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Error("The device copy was not uploaded: {}", error.what());
        UI::LoadingCover::Hide();
        if (self) {
            Report(static_cast<int>(ProfileResponse::Error));
            OnBackPressed();
        }
    }
}

// Also the common way out after a transfer. Only a Pending state becomes Cancel, so after Report
// has set Upload the opener still finds Upload, while leaving without a choice counts as a cancel.
void ProfileSyncMenu::OnBackPressed() {
    TypedMenu::OnBackPressed();
    if (listener && listener->State() == ProfileResponse::Pending) {
        listener->SetState(ProfileResponse::Cancel);
    }
}

} // namespace Module::Online
