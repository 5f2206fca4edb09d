#pragma once

#include "engine/crypto/Bytes.h"
#include "engine/net/HttpForm.h"
#include "engine/tasks/Task.h"
#include "foundation/net/RequestUtil.h"
#include "online/backend/CloudRecords.h"
#include "online/backend/ProfileSummaryData.h"
#include "ui/services/OnlineServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Module::Online {

// The game's client of its own backend: the account sync, the save's download and upload, the remote settings,
// the ban and force-sync checks, the account's deletion and the error logs. The server alone decides whether the
// local and the cloud copy conflict; the client acts on its answer. Static: its state lives as long as the process
// and is never saved. Main thread only; nothing guards against two operations at once (callers cover the screen).
class OstrelCloud {
public:
    using CloudResponse = ::CloudResponse;
    using SyncSendData = CloudSyncSendData;
    using SyncRemoteData = CloudSyncRemoteData;
    using DeletedProfile = CloudDeletedProfile;
    using ServerMetaData = CloudServerMetaData;
    using DefaultMetaData = CloudDefaultMetaData;
    using ModMultipliers = CloudModMultipliers;
    using ModifyUser = CloudModifyUser;

    static constexpr const char* SyncPath = "/Prod/user_sync_v1.42.php";
    static constexpr const char* DownloadPath = "/Prod/user_download_v1.42.php";
    static constexpr const char* DeletePath = "/Prod/user_delete.php";
    static constexpr const char* BanPath = "/Prod/user_block.php";
    static constexpr const char* ForceSyncPath = "/Prod/check_force_sync.php";
    static constexpr const char* MetaDataPath = "/Prod/meta_data_v10.php";
    static constexpr const char* LogPath = "/Prod/logs.php";
    static constexpr const char* SchemeLogPath = "/dev/scheme_log.php";

    static constexpr int SyncTimeout = 7;
    static constexpr int BanTimeout = 20;
    static constexpr int ForceSyncTimeout = 5;
    static constexpr int MetaDataTimeout = 20;
    static constexpr int LogTimeout = 20;
    static constexpr std::int64_t ServerAvailableSeconds = 300;
    static constexpr std::int64_t BanCheckSeconds = 3600;
    static constexpr std::int64_t LogSpacingSeconds = 600;
    // UTF-16 units of a log's problem text.
    static constexpr std::size_t MaxLogProblem = 400;
    // A save file smaller than this is never sent by the sync.
    static constexpr std::size_t MinSyncBytes = 100;
    // A downloaded body of this many bytes or fewer is no save.
    static constexpr std::size_t MaxNoSaveBytes = 49;
    static constexpr const char* ProfileMenuSyncLocation = "SyncProfileAsync@ProfileMenu";
    static constexpr const char* BanMark = "YALLA_";
    static constexpr const char* SaveRootName = "PlayerDataContainer";
    static constexpr const char* SyncingCoverKey = "Cover.SyncingProfile";
    static constexpr float SyncingCoverSeconds = 3;

    // State (see the sync's table of who sets what).
    static inline bool canAutoSync = true;
    static inline bool hasConflict = false;
    static inline bool forceServerAvailable = false;
    static inline SyncRemoteData RemoteUser;
    static inline std::int64_t lastCheckBan = 0;
    static inline std::int64_t lastLogSent = 0;
    static inline std::string lastAutoLocation;
    static inline std::string lastAutoMessage;
    static inline std::optional<ServerMetaData> metaData;

    // The account sync.
    static engine::Task<CloudResponse> SyncWithCloud(std::string location, bool force, bool sendMessage);
    // The sync that progress and purchases start: buttons locked (silent) or the syncing cover for 3 s.
    static engine::Task<void> SyncAuto(std::string location, bool silent);

    // The cloud copy replaces the local save; the local save is backed up and restored when anything goes wrong.
    static engine::Task<CloudResponse> Download(std::uint32_t userId, std::string encryptedId, bool netDialog,
                                                std::string logLocation);
    // The download of a fresh install or a newly signed-in player.
    static engine::Task<CloudResponse> FirstDownload(std::string logLocation);
    // The local save becomes the cloud copy.
    static engine::Task<CloudResponse> Upload(std::string location, bool manual);

    // Fetches the remote settings and runs the player's queued operations; true when an update is available.
    static engine::Task<bool> GetMetaData();
    // True when the account is suspended; asks the server at most once an hour.
    static engine::Task<bool> CheckBan();
    // True when the server asks for this player's save to be synced now.
    static engine::Task<bool> CheckForceSync();
    // Asks the server to delete the account's cloud data; true when it did.
    static engine::Task<bool> DeleteProfile();
    // Uploads an error report with the save file, at most one per 600 s and never the same one twice in a row.
    static void SendLog(std::string location, std::string problem);
    // Uploads the control-layout file.
    static void SendSchemeLog();

    static bool IsError(CloudResponse status) { return status != CloudResponse::Success; }
    static CloudResponse HandleResponse(OstrelLib::Utils::RequestUtil::RequestError error);
    // Recognises the ban answer and records the suspension time in the profile.
    static bool IsUserBlocked(const std::string& answer);
    static bool IsServerAvailable();
    static void ClearCache() { forceServerAvailable = true; }
    static bool IsTimeToAutoSync(std::int32_t seconds);
    static bool IsAutoSyncEnabled();
    static bool CanSyncProfiles();
    static const ProfileSummaryData& RemoteSummary() { return RemoteUser.summary; }
    static ProfileSummaryData CreateProfileSummary();
    static const char* NameOf(CloudResponse response);

    // The backend's address of an endpoint path.
    static std::string Url(const char* path);
    // The enciphered decimal text of a cloud user id.
    static std::string EncryptedId(std::uint32_t uid);
    // The text without surrounding white space.
    static std::string Trimmed(std::string_view text);
    // An unsigned 32-bit decimal, surrounding white space allowed; none for anything else.
    static std::optional<std::uint32_t> ParseUid(const std::string& text);

private:
    static engine::Task<CloudResponse> Sync(const std::string& location, bool force, bool sendMessage);
    static engine::Task<CloudResponse> HandleSyncAnswer(const std::string& answer, const std::string& location,
                                                        bool sendMessage);
    static engine::Task<CloudResponse> HandleShortAnswer(const std::string& answer, const std::string& location);
    static engine::Task<CloudResponse> DownloadSave(std::uint32_t userId, std::string encryptedId, bool netDialog,
                                                    const std::string& logLocation);
    static engine::Task<CloudResponse> WriteDownloadedSave(const engine::Bytes& save, const std::string& logLocation);
    static engine::Task<CloudResponse> SendUpload(const std::string& location, bool manual);
    // Whether the ban check should ask, and what the answer says.
    static engine::Task<bool> AskBan();
    static engine::Task<void> RunQueuedOperations();
    static void ApplyMetaData(const ServerMetaData& data);
    static engine::Task<void> WaitForNetwork(bool withDialog);
    // The state after a successful sync, download or upload.
    static void Succeeded();
    // Automatic sync off and no conflict.
    static void FlagsOff();
    // The profile's link to the cloud account after a sync or an upload that named it.
    static void Linked(std::uint32_t uid);
    static std::string LocalJson();
    // Starts a request whose answer nobody waits for.
    static void SendAndForget(std::string path, engine::HttpForm form, int timeout);
};

} // namespace Module::Online
