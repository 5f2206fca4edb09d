/*
 * Moves the player's save between the device and the backend. Download and Upload are the outer
 * calls: they turn exceptions into a response, while DownloadSave and SendUpload do the work. A
 * downloaded save is backed up against, written, reloaded and flushed before it counts, and a save
 * that had to be migrated is uploaded again straight away. Both directions need a game-services id
 * in the profile and recognise the ban answer before they read anything else from the text.
 */
#include "data/PlayerDB.h"
#include "data/migration/SaveMigration.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/DebugUtil.h"
#include "online/backend/CloudJson.h"
#include "online/backend/OstrelCloud.h"
#include "online/inbox/PlayerMessages.h"
#include "online/net/NetworkCheck.h"

#include <exception>

namespace Module::Online {

namespace {

using OstrelLib::Utils::CryptoUtil;
using OstrelLib::Utils::DebugUtil;
using OstrelLib::Utils::RequestUtil;

// The deletion answer, when the text is one: both numbers at least 1.
std::optional<CloudDeletedProfile> DeletionIn(const std::string& text) {
    // Text that is not a JSON object, such as a save, gives nothing here, so the caller goes on to
    // treat it as one.
    const std::optional<engine::Json> json = engine::ParseJson(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    CloudDeletedProfile deleted;
    CloudJson::Read(*json, deleted);
    if (deleted.id < 1 || deleted.del_time < 1) {
        return std::nullopt;
    }
    return deleted;
}

} // namespace

engine::Task<void> OstrelCloud::WaitForNetwork(bool withDialog) {
    // The request goes out whatever the check found; the wait only gives the dialog its chance.
    try {
        if (withDialog) {
            co_await OstrelLib::Utils::ConnectivityCheck::GetStatusWithDialog(true, false, false);
        } else {
            co_await NetworkCheck::CheckStatusSilent(false);
        }
    } catch (const std::exception& error) {
        DebugUtil::Log(error.what());
    }
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::Download(std::uint32_t userId, std::string encryptedId,
                                                               bool netDialog, std::string logLocation) {
    // Awaiting inside the try catches what is thrown at any step of the download, including the
    // write to disk.
    try {
        co_return co_await DownloadSave(userId, std::move(encryptedId), netDialog, logLocation);
    } catch (const std::exception& error) {
        DebugUtil::Error(error.what());
    }
    co_return CloudResponse::DownloadError;
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::DownloadSave(std::uint32_t userId, std::string encryptedId,
                                                                   bool netDialog, const std::string& logLocation) {
    PlayerProfileData& profile = PlayerDB::User();
    if (profile.IsBlocked()) {
        co_return CloudResponse::UserBlocked;
    }
    if (profile.GmsId().empty()) {
        co_return CloudResponse::DownloadError;
    }
    co_await WaitForNetwork(netDialog);
    if (encryptedId.empty()) {
        // With neither id given, a single space is sent as the ID field and the server has the sid
        // and gid to go by. FirstDownload takes this path, as it passes 0 and an empty text.
        encryptedId = userId != 0 ? EncryptedId(userId) : " ";
    }
    engine::HttpForm form;
    form.AddField("ID", encryptedId);
    form.AddField("sid", profile.ServiceID());
    form.AddField("gid", profile.GmsId());
    form.AddField("device", PlayerDB::GetDeviceModel());
    const auto answer = co_await RequestUtil::PostDataWithBinaryResponse(Url(DownloadPath), std::move(form));
    if (answer.IsError()) {
        co_return HandleResponse(answer.error);
    }
    if (answer.IsEmpty()) {
        co_return CloudResponse::DownloadError;
    }
    const std::string text = answer.text.value_or("");
    // The order matters: a ban or deletion answer is text as well, and must be recognised before
    // the bytes are taken for a save.
    if (!text.empty()) {
        if (IsUserBlocked(text)) {
            // The download has answered the ban question, so CheckBan does not need to ask again
            // for a while.
            lastCheckBan = UTCTime::Time();
            co_return CloudResponse::UserBlocked;
        }
        if (const auto deleted = DeletionIn(text)) {
            PlayerProfileData& user = PlayerDB::User();
            // The profile takes over the time and encrypted id of the deleted account; the save
            // data itself is left alone.
            user.dataDeletedTime = deleted->del_time;
            user.ID = EncryptedId(static_cast<std::uint32_t>(deleted->id));
            co_return CloudResponse::DeletedProfile;
        }
    }
    engine::Bytes save;
    // More than MaxNoSaveBytes is taken as a save in binary form. A shorter answer must contain
    // the save's root name as text, otherwise it is a message that must not overwrite the player's
    // data.
    if (answer.data && answer.data->size() > MaxNoSaveBytes) {
        save = *answer.data;
    } else if (text.find(SaveRootName) != std::string::npos) {
        const std::string trimmed = OstrelCloud::Trimmed(text);
        save.assign(trimmed.begin(), trimmed.end());
    } else {
        co_return CloudResponse::DownloadError;
    }
    co_return co_await WriteDownloadedSave(save, logLocation);
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::WriteDownloadedSave(const engine::Bytes& save,
                                                                          const std::string& logLocation) {
    // Must come before the write, as Restore below goes back to this copy.
    PlayerDB::Backup();
    // Bytes that do not load as the player's data are refused before they touch the save file.
    if (!PlayerDB::SaveRaw(save).Succeeded()) {
        co_return CloudResponse::DownloadError;
    }
    PlayerDB::ReloadData();
    // The new save counts only if it loads and also reaches the disk; if either fails, the backup
    // is put back and the download is reported as failed.
    if (!PlayerDB::DataLoaded() || co_await PlayerDB::FlushAsync(true, logLocation) != PlayerDB::Error::None) {
        PlayerDB::Restore();
        co_return CloudResponse::DownloadError;
    }
    Succeeded();
    const std::int64_t now = UTCTime::Time();
    // The profile is fetched after the reload, so these stamps go onto the downloaded data; set
    // earlier, the reload would replace them.
    PlayerProfileData& profile = PlayerDB::User();
    profile.lastDownload = now;
    profile.lastSync = now;
    // Intro reads this time to decide whether the next start needs a sync.
    profile.introSync = now;
    profile.deviceModel = PlayerDB::GetDeviceModel();
    // Deletion marks that came with the save are cleared, since the account evidently has a cloud
    // copy.
    profile.dataDeletedDevice.clear();
    profile.dataDeletedTime = 0;
    profile.AddDevice();
    PlayerDB::Metric().lastLoginDate = now;
    PlayerMessages::DeleteFor(1);
    bool migrated = false;
    // A failed migration is logged and does not undo the download, which is already on disk.
    try {
        migrated = co_await SaveMigration::Migrate();
    } catch (const std::exception& error) {
        DebugUtil::Error(error.what());
    }
    // Brings the cloud copy up to the migrated state. Its outcome is only logged: the download
    // stays a success even if this upload fails.
    if (migrated) {
        const CloudResponse uploaded = co_await Upload(logLocation, false);
        DebugUtil::Log(std::string("Upload after migration: ") + NameOf(uploaded));
    }
    co_return CloudResponse::Success;
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::FirstDownload(std::string logLocation) {
    try {
        // A failed save is no reason to stop, because the download is about to replace the local
        // data.
        PlayerDB::Save(true, "FirstDownload");
    } catch (const std::exception& error) {
        DebugUtil::Error(error.what());
    }
    if (PlayerDB::User().GmsId().empty()) {
        co_return CloudResponse::GMSSignInError;
    }
    co_return co_await Download(0, "", true, std::move(logLocation));
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::Upload(std::string location, bool manual) {
    try {
        co_return co_await SendUpload(location, manual);
    } catch (const std::exception& error) {
        DebugUtil::Error(error.what());
    }
    // An exception leaves open how far the upload got, hence Unknown rather than a server error.
    co_return CloudResponse::Unknown;
}

engine::Task<OstrelCloud::CloudResponse> OstrelCloud::SendUpload(const std::string& location, bool manual) {
    PlayerProfileData& profile = PlayerDB::User();
    if (profile.GmsId().empty()) {
        co_return CloudResponse::GMSSignInError;
    }
    // Zero means no change time was recorded, so the time of the save file stands in for it.
    if (profile.lastModified == 0) {
        profile.lastModified = PlayerDB::GetFileTimestamp();
    }
    profile.AddDevice();
    // The upload reads the save from disk, so the changes in memory, including the device just
    // added, have to be written first.
    co_await PlayerDB::FlushAsync(false, location);
    co_await WaitForNetwork(manual);
    const std::optional<engine::Bytes> save = PlayerDB::LoadRawBytes();
    if (!save || save->empty()) {
        co_return CloudResponse::Unknown;
    }
    engine::HttpForm form;
    form.AddField("op", "PUT");
    form.AddField("local", LocalJson());
    form.AddField("gid", PlayerDB::User().GmsId());
    form.AddBinaryData("veri", *save, "data.dat", "multipart/form-data");
    const auto answer = co_await RequestUtil::PostDataWithResponse(Url(SyncPath), std::move(form), SyncTimeout);
    if (answer.IsError()) {
        co_return HandleResponse(answer.error);
    }
    const std::string text = answer.text.value_or("");
    if (text.empty()) {
        co_return CloudResponse::ServerError;
    }
    // The server refuses a suspended account's upload with the ban answer.
    if (IsUserBlocked(text)) {
        co_return CloudResponse::UserBlocked;
    }
    // A successful answer is the user id in Base64. Text that does not decode to an id, or an id
    // of 0, is a server error and links nothing.
    const std::optional<std::uint32_t> uid = ParseUid(CryptoUtil::FromBase64(OstrelCloud::Trimmed(text)));
    if (!uid || *uid == 0) {
        co_return CloudResponse::ServerError;
    }
    Succeeded();
    Linked(*uid);
    // Writes again, because linking the account changed the profile after the earlier flush.
    co_await PlayerDB::FlushAsync(true, location);
    co_return CloudResponse::Success;
}

} // namespace Module::Online
