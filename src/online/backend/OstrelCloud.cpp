/*
 * Runs the account sync and keeps its outcome in static flags and the player's profile. SyncAuto
 * or another caller enters through SyncWithCloud, which turns exceptions into a result; Sync
 * checks the player, flushes the save and posts it with a summary. HandleSyncAnswer then sorts the
 * reply by form and leaves a non-object one to HandleShortAnswer. Endings that should stop
 * automatic syncing call FlagsOff, while a completed sync calls Succeeded, stamps the profile and
 * flushes it to disk. RemoteUser keeps the last JSON answer, so a conflict's cloud summary can
 * still be read afterwards.
 */
#include "online/backend/OstrelCloud.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerRewardsData.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/net/NetSettings.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/ParseUtil.h"
#include "online/backend/CloudJson.h"
#include "online/inbox/PlayerMessageData.h"
#include "online/inbox/PlayerMessages.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/widgets/UIOstrelButton.h"

#include <charconv>
#include <exception>
#include <string_view>

namespace Module::Online {

namespace {

using OstrelLib::Utils::CryptoUtil;
using OstrelLib::Utils::DebugUtil;
using RequestError = OstrelLib::Utils::RequestUtil::RequestError;

// The constant exists so that the registration runs during static initialisation. The reset
// restores the initial values given in the class, so a new static field there needs a line here
// too.
const bool stateResetRegistered = engine::StaticState::AddReset([] {
    OstrelCloud::canAutoSync = true;
    OstrelCloud::hasConflict = false;
    OstrelCloud::forceServerAvailable = false;
    OstrelCloud::RemoteUser = OstrelCloud::SyncRemoteData::Empty();
    OstrelCloud::lastCheckBan = 0;
    OstrelCloud::lastLogSent = 0;
    OstrelCloud::lastAutoLocation.clear();
    OstrelCloud::lastAutoMessage.clear();
    OstrelCloud::metaData.reset();
});

} // namespace

std::string OstrelCloud::Url(const char* path) {
    return OstrelLib::Utils::NetSettings::Instance().backendUrl + path;
}

// A failed encryption gives an empty string instead of an error, and callers store that as the
// profile's ID.
std::string OstrelCloud::EncryptedId(std::uint32_t uid) {
    return CryptoUtil::Encrypt(std::to_string(uid)).value_or("");
}

std::string OstrelCloud::Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " 42\n" the first kept position is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    // The last search cannot fail, because a non-blank character was already found.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::optional<std::uint32_t> OstrelCloud::ParseUid(const std::string& text) {
    const std::string digits = Trimmed(text);
    std::uint32_t uid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12a". A minus sign is refused for an unsigned type, and 4294967296 fails as out of range.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return uid;
}

// Looks the name up by the enum's numeric value, so the array must keep the order of the
// enumerators; a value past its end reads as "Unknown".
const char* OstrelCloud::NameOf(CloudResponse response) {
    constexpr const char* names[] = {
        "None",        "Success",     "GMSSignInError", "GMSWrongUser",   "SSLError",    "ServerMaintenanceError",
        "ServerError", "SilentError", "DownloadError",  "DeletedProfile", "UserBlocked", "AccountConflict",
        "Unknown",     "JsonError",   "Downloaded"};
    const auto index = static_cast<std::size_t>(response);
    return index < std::size(names) ? names[index] : "Unknown";
}

OstrelCloud::CloudResponse OstrelCloud::HandleResponse(RequestError error) {
    switch (error) {
    case RequestError::None:
        return CloudResponse::Success;
    case RequestError::SSLError:
        return CloudResponse::SSLError;
    case RequestError::ClientError:
        return CloudResponse::ServerError;
    case RequestError::DownloadError:
        return CloudResponse::DownloadError;
    case RequestError::Timeout:
    case RequestError::ServerMaintenanceError:
    case RequestError::UnknownError:
    // A body that could not be sent again is transient, as its retry says.
    case RequestError::CurlError65:
        return CloudResponse::ServerMaintenanceError;
    }
    // Reached only by a value outside the listed cases, which is treated as a transient failure.
    return CloudResponse::ServerMaintenanceError;
}

// Besides answering, this writes bTime in the profile. "YALLA_1700000000" stores 1700000000;
// "YALLA_soon" still returns true but stores 0, since the rest is not wholly a number.
bool OstrelCloud::IsUserBlocked(const std::string& answer) {
    const std::string trimmed = Trimmed(answer);
    const std::string_view mark = BanMark;
    // Only an answer that is the mark and a time: a name holding the mark inside a summary suspends no one.
    if (std::string_view(trimmed).substr(0, mark.size()) != mark) {
        return false;
    }
    std::string rest = trimmed;
    // Every occurrence of the mark is removed, not just the leading one, so a repeated mark does
    // not spoil the number. Each pass shortens the text, so the loop ends.
    for (auto at = rest.find(mark); at != std::string::npos; at = rest.find(mark)) {
        rest.erase(at, mark.size());
    }
    const std::string digits = Trimmed(rest);
    std::int64_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    PlayerDB::User().bTime = error == std::errc{} && end == digits.data() + digits.size() ? time : 0;
    return true;
}

// With lastSync at 1000 this is false at 1299 and true from 1300 on. A player who has never
// synced, or a call to ClearCache, skips the wait until Succeeded clears the flag again.
bool OstrelCloud::IsServerAvailable() {
    const std::int64_t lastSync = PlayerDB::User().lastSync;
    return forceServerAvailable || lastSync == 0 || UTCTime::Time() - lastSync >= ServerAvailableSeconds;
}

bool OstrelCloud::IsTimeToAutoSync(std::int32_t seconds) {
    const std::int64_t lastSync = PlayerDB::User().lastSync;
    return lastSync == 0 || UTCTime::Time() - lastSync >= seconds;
}

// Asking has a side effect: for a blocked or deleted account it also clears canAutoSync and any
// conflict.
bool OstrelCloud::IsAutoSyncEnabled() {
    PlayerProfileData& profile = PlayerDB::User();
    if (profile.IsBlocked() || profile.RemoteAccountDeleted()) {
        FlagsOff();
        return false;
    }
    return canAutoSync && profile.autoSync;
}

// Purchase data is enough by itself. Without it the player needs at least 10 games played and also
// a completed versus game or season, so 10 games alone do not qualify.
bool OstrelCloud::CanSyncProfiles() {
    if (PlayerDB::User().RemoteAccountDeleted()) {
        return false;
    }
    if (!PlayerDB::Inventory().purchaseData.empty()) {
        return true;
    }
    const PlayerGameData& games = PlayerDB::Games();
    return PlayerDB::Metric().totalPlayedNum > 9 && (!games.completedVSGames.empty() || games.completedSeasons > 0);
}

ProfileSummaryData OstrelCloud::CreateProfileSummary() {
    PlayerProfileData& profile = PlayerDB::User();
    // Must come before profile.devices is copied below, so that the summary carries the list as
    // AddDevice leaves it.
    profile.AddDevice();
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    ProfileSummaryData summary;
    summary.gs_name = profile.gmsName;
    summary.service_id = profile.ServiceID();
    summary.username = profile.Username();
    summary.country = profile.countryCode;
    summary.avatar_id = profile.currentAvatarId;
    summary.xp = profile.xp;
    summary.rank = profile.rank;
    summary.cash = inventory.cash;
    summary.gold = inventory.gold;
    summary.credits = inventory.credits;
    // Progress is never reported below 1: no completed seasons and one completed season both give
    // 1, three give 3.
    summary.progress = PlayerDB::Games().completedSeasons > 0 ? PlayerDB::Games().completedSeasons : 1;
    summary.cars = PlayerDB::Cars().GetCarsNum();
    summary.day = PlayerDB::Rewards().CurrentDay();
    summary.time_played = PlayerDB::Metric().totalPlayedTime;
    summary.verint = OstrelLib::Utils::ParseUtil::ParseInt(engine::Application::Version());
    summary.device_id = PlayerDB::GetDeviceId();
    summary.device = PlayerDB::GetDeviceModel();
    summary.devices = profile.devices;
    return summary;
}

std::string OstrelCloud::LocalJson() {
    SyncSendData local;
    local.ozet = CreateProfileSummary();
    local.file_date = PlayerDB::User().lastModified;
    return CloudJson::Write(local);
}

// A conflict is not kept by this; the conflict branch of HandleSyncAnswer sets its two flags by
// hand for that reason.
void OstrelCloud::FlagsOff() {
    canAutoSync = false;
    hasConflict = false;
}

void OstrelCloud::Succeeded() {
    canAutoSync = true;
    hasConflict = false;
    forceServerAvailable = false;
}

// Changes the profile in memory only, so the caller has to flush it. Both dates come from the
// local clock, because the short answer carries nothing but the id.
void OstrelCloud::Linked(std::uint32_t uid) {
    PlayerProfileData& profile = PlayerDB::User();
    const std::int64_t now = UTCTime::Time();
    profile.ID = EncryptedId(uid);
    profile.lastUpload = now;
    profile.lastSync = now;
    profile.dataDeletedTime = 0;
    profile.dataDeletedDevice.clear();
}

// The location is taken by value so that it lives in this coroutine's frame while Sync, which
// holds only a reference, is suspended.
engine::Task<OstrelCloud::CloudResponse> OstrelCloud::SyncWithCloud(std::string location, bool force,
                                                                    bool sendMessage) {
    try {
        co_return co_await Sync(location, force, sendMessage);
    } catch (const std::exception& error) {
        DebugUtil::Error(std::string("SyncWithCloud: ") + error.what());
    }
    // Reached only after an exception. Automatic sync stops, but hasConflict stays as Sync left
    // it.
    canAutoSync = false;
    co_return CloudResponse::Unknown;
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::Sync(const std::string& location, bool force, bool sendMessage) {
    PlayerProfileData& profile = PlayerDB::User();
    if (profile.IsBlocked()) {
        co_return CloudResponse::UserBlocked;
    }
    DebugUtil::Log("SyncWithCloud");
    // An earlier conflict is forgotten before the new attempt; only a fresh answer from the server
    // can raise it again.
    hasConflict = false;
    if (profile.RemoteAccountDeleted()) {
        FlagsOff();
        co_return CloudResponse::DeletedProfile;
    }
    // Without a game-services id there is no account to sync, but the ban check is still made and
    // its result takes precedence.
    if (profile.GmsId().empty()) {
        FlagsOff();
        if (co_await CheckBan()) {
            co_return CloudResponse::UserBlocked;
        }
        if (sendMessage) {
            PlayerMessages::SendSyncMessage();
        }
        co_return CloudResponse::GMSSignInError;
    }
    // A forced sync or an already linked player passes here whatever has been played; others must
    // satisfy CanSyncProfiles.
    if (!force && !profile.IsRemotePlayer() && !CanSyncProfiles()) {
        FlagsOff();
        co_return co_await CheckBan() ? CloudResponse::UserBlocked : CloudResponse::None;
    }
    // LocalJson sends lastModified as file_date, so a missing date is filled from the file before
    // the request is built.
    if (profile.lastModified == 0) {
        profile.lastModified = PlayerDB::GetFileTimestamp();
    }
    // The flush comes before the raw read so that the file's bytes and the summary built from
    // memory describe the same state.
    if (co_await PlayerDB::FlushAsync(false, location) != PlayerDB::Error::None) {
        co_return CloudResponse::Unknown;
    }
    const std::optional<engine::Bytes> save = PlayerDB::LoadRawBytes();
    // A missing save, or one of 99 bytes or fewer, is not offered to the server; the cloud copy is
    // fetched instead.
    if (!save || save->size() < MinSyncBytes) {
        FlagsOff();
        co_await Download(0, "", false, location);
        co_return CloudResponse::None;
    }
    engine::HttpForm form;
    form.AddField("op", "SYNC");
    form.AddField("local", LocalJson());
    form.AddField("gid", profile.GmsId());
    form.AddField("sid", profile.ServiceID());
    form.AddField("ID", profile.IsRemotePlayer() ? profile.ID : " ");
    // The profile menu always sends 1. From elsewhere, a forced sync after 5 games with no
    // purchase data sends 0.
    form.AddField("create", location == ProfileMenuSyncLocation || CanSyncProfiles() ? "1" : "0");
    form.AddBinaryData("veri", *save, "data.dat", "multipart/form-data");
    const auto answer =
        co_await OstrelLib::Utils::RequestUtil::PostDataWithResponse(Url(SyncPath), std::move(form), SyncTimeout);
    // Stamped before the error check, so a failed attempt counts as well.
    PlayerDB::User().introSync = UTCTime::Time();
    if (answer.IsError()) {
        FlagsOff();
        // Drops the previous answer, so RemoteSummary does not show old cloud data after a
        // failure.
        RemoteUser = SyncRemoteData::Empty();
        const CloudResponse result = HandleResponse(answer.error);
        DebugUtil::Error(std::string("Sync Hata oldu ") + NameOf(result));
        co_return result;
    }
    co_return co_await HandleSyncAnswer(answer.text.value_or(""), location, sendMessage);
}

// The order of the tests matters: the empty, ban and DOWNLOAD answers are plain text and must be
// recognised before anything is parsed as JSON.
engine::Task<OstrelCloud::CloudResponse> OstrelCloud::HandleSyncAnswer(const std::string& answer,
                                                                       const std::string& location, bool sendMessage) {
    if (answer.empty()) {
        DebugUtil::Log("Sync boş cevap döndü");
        FlagsOff();
        RemoteUser = SyncRemoteData::Empty();
        co_return CloudResponse::None;
    }
    if (IsUserBlocked(answer)) {
        DebugUtil::Log("Sync use blocked!");
        FlagsOff();
        RemoteUser = SyncRemoteData::Empty();
        co_return CloudResponse::UserBlocked;
    }
    if (Trimmed(answer) == "DOWNLOAD") {
        const CloudResponse downloaded = co_await Download(0, "", false, location);
        // Success is renamed so that the caller can tell that the local save was replaced, not
        // merely synced; other results pass through unchanged.
        co_return downloaded == CloudResponse::Success ? CloudResponse::Downloaded : downloaded;
    }
    const std::optional<engine::Json> json = engine::ParseJson(answer);
    // The object test is needed as well as the parse: base64 text made only of digits, such as
    // "1234", is itself valid JSON.
    if (!json || !json->is_object()) {
        co_return co_await HandleShortAnswer(answer, location);
    }
    // The lenient reader leaves missing fields as they were, so without this reset an old conflict
    // or delete_date could survive into the new answer.
    RemoteUser = SyncRemoteData::Empty();
    CloudJson::Read(*json, RemoteUser);
    PlayerProfileData& profile = PlayerDB::User();
    // Checked before the profile is touched, so an answer for another account cannot change this
    // player's link. A missing uid reads as 0 and fails too.
    if (!RemoteUser.IsCorrectUser(profile.GmsId())) {
        FlagsOff();
        if (sendMessage) {
            PlayerMessages::AddMessage(PlayerMessageData::CreateGmsSignInMessage());
        }
        DebugUtil::Error("Sync GMSWrongUser");
        co_return CloudResponse::GMSWrongUser;
    }
    // Set ahead of the deletion and conflict branches, so those outcomes also leave the profile
    // naming the cloud account.
    profile.ID = EncryptedId(RemoteUser.uid);
    if (RemoteUser.IsDeleted()) {
        DebugUtil::Log("Sync DeletedProfile");
        FlagsOff();
        profile.dataDeletedTime = RemoteUser.delete_date;
        profile.dataDeletedDevice = RemoteUser.summary.device;
        co_return CloudResponse::DeletedProfile;
    }
    // lastSync and lastUpload stay unchanged because nothing has been settled yet. RemoteUser
    // remains filled, and SyncAuto will only send its message while hasConflict is set.
    if (RemoteUser.conflict) {
        DebugUtil::Log("Sync Conflict " + std::to_string(RemoteUser.profile));
        profile.AddDevices(RemoteUser.summary.devices);
        canAutoSync = false;
        hasConflict = true;
        if (sendMessage) {
            PlayerMessages::SendSyncMessage();
        }
        co_return CloudResponse::AccountConflict;
    }
    Succeeded();
    profile.lastSync = UTCTime::Time();
    // The upload date is the server's, while lastSync is the local clock's.
    profile.lastUpload = RemoteUser.upload_date;
    profile.dataDeletedTime = 0;
    profile.dataDeletedDevice.clear();
    // The new link and dates exist only in memory until this flush.
    co_await PlayerDB::FlushAsync(true, location);
    DebugUtil::Log("Sync Done!");
    co_return CloudResponse::Success;
}

// The short answer is a base64 decimal user id: "NDI=" decodes to "42", and Linked(42) stores it
// enciphered. Text that decodes to no number, or to 0, gives None and leaves canAutoSync alone,
// whereas an exception turns it off.
engine::Task<OstrelCloud::CloudResponse> OstrelCloud::HandleShortAnswer(const std::string& answer,
                                                                        const std::string& location) {
    try {
        const std::optional<std::uint32_t> uid = ParseUid(CryptoUtil::FromBase64(Trimmed(answer)));
        if (!uid || *uid == 0) {
            co_return CloudResponse::None;
        }
        Succeeded();
        Linked(*uid);
        co_await PlayerDB::FlushAsync(true, location);
        co_return CloudResponse::Success;
    } catch (const std::exception& error) {
        DebugUtil::Error(std::string("Sync error : ") + error.what());
    }
    FlagsOff();
    co_return CloudResponse::Unknown;
}

engine::Task<void> OstrelCloud::SyncAuto(std::string location, bool silent) {
    // Handled apart from the next test because a blocked player gets no sync message.
    if (PlayerDB::User().IsBlocked()) {
        FlagsOff();
        co_return;
    }
    if (hasConflict || !IsAutoSyncEnabled()) {
        PlayerMessages::SendSyncMessage();
        co_return;
    }
    if (silent) {
        Module::UI::UIOstrelButton::Locked = true;
    } else {
        co_await Module::UI::LoadingCover::ShowAsync(SyncingCoverKey, SyncingCoverSeconds);
    }
    // The setting is passed as force, and IsAutoSyncEnabled has just required it to be on, so an
    // automatic sync normally skips the CanSyncProfiles gate in Sync.
    co_await SyncWithCloud(location, PlayerDB::User().autoSync, true);
    // SyncWithCloud reports standard exceptions as a result, so they still lead here and the
    // buttons or the cover are released.
    if (silent) {
        Module::UI::UIOstrelButton::Locked = false;
    } else {
        Module::UI::LoadingCover::Hide();
    }
}

} // namespace Module::Online
