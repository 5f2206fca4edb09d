#pragma once

#include "server/SqlDatabase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace backend {

// Who a request speaks for: the device its token was issued to and, when the token is scoped to one, the account.
struct Caller {
    std::int64_t deviceId = 0;
    std::optional<std::int64_t> accountId;
    std::string gsId; // the account's game-services id; empty without an account
};

// One cloud copy of an account's save.
struct CloudProfile {
    std::int64_t uid = 0;
    std::int64_t accountId = 0;
    std::int64_t revision = 0;
    std::string summary; // JSON of the profile summary
    std::int64_t fileDate = 0;
    std::int64_t uploadDate = 0;
    std::int64_t deleteDate = 0;
    std::string deletedDevice;
};

// A save a device sends, with its summary and the date of its content.
struct SaveUpload {
    Caller caller;
    std::string sid;
    std::string summary; // JSON
    std::int64_t fileDate = 0;
    engine::Bytes save;
    std::int64_t now = 0;
};

// What a sync or a store comes to.
struct SyncOutcome {
    enum class Kind { Empty, Blocked, ShortForm, Profile, Download, Stale };
    Kind kind = Kind::Empty;
    std::int64_t blockedFrom = 0;
    CloudProfile profile;
    bool conflict = false;
    int olderCopy = 0; // 1 the device's, 2 the cloud's, 3 an operator's sync
};

// What a download comes to.
struct DownloadOutcome {
    enum class Kind { Empty, Blocked, Deleted, Save };
    Kind kind = Kind::Empty;
    std::int64_t blockedFrom = 0;
    CloudProfile profile;
    engine::Bytes save;
};

struct LogEntry {
    std::string sid;
    std::string location;
    std::int64_t saveDate = 0;
    std::int64_t clientDate = 0;
    std::string problem;
    engine::Bytes save;
};

struct BugCase {
    std::string sid;
    bool automatic = false;
    std::string lang;
    std::string mail;
    std::string problem;
    engine::Bytes save;
};

struct CaseAnswer {
    std::int64_t caseId = 0;
    std::string devMsg;
    std::int64_t date = 0;
};

struct ServerMessage {
    std::string sid;      // empty: not bound to a service id
    std::int64_t uid = 0; // 0: not bound to an account; both empty: every player
    std::int64_t type = 0;
    std::int64_t dataId = 0;
    std::string summary;
    std::string msg;
    std::int64_t receiveDate = 0;
    bool ignoreRead = false;
};

struct UserOperation {
    std::int64_t uid = 0;
    std::string sid;
    std::string gid;
    std::string mail;
    std::int64_t op = 0;
    std::int64_t ver = 0;
};

// Everything the backend keeps, behind one connection used by one request at a time. Each operation is one
// transaction; every value is bound. Throws SqlError when the database fails.
class BackendStore {
public:
    static constexpr std::int64_t KeptReportSeconds = 30 * 24 * 3600;

    // Opens the database and brings it to the newest schema of `migrations` (the dialect's folder is chosen here).
    BackendStore(std::unique_ptr<SqlDatabase> db, const std::filesystem::path& migrations);

    // Credentials (hashes only).
    std::int64_t CreateDevice(const std::string& secretHash, std::int64_t now);
    bool DeviceSecretMatches(std::int64_t deviceId, const std::string& secretHash);
    std::int64_t CreateAccount(const std::string& gsId, const std::string& secretHash, std::int64_t now);
    // The account of `gsId` when its secret matches.
    std::optional<std::int64_t> AccountFor(const std::string& gsId, const std::string& secretHash);
    void StoreToken(const std::string& tokenHash, const Caller& caller, std::int64_t expires, std::int64_t now);
    std::optional<Caller> CallerFor(const std::string& tokenHash, std::int64_t now);

    // Binds a service id to the caller's device at first use; true when it is the caller's (its device's, or its
    // account's once a save naming it was stored).
    bool ClaimServiceId(const std::string& sid, const Caller& caller);
    // The uid is one of the caller's account's cloud copies.
    bool OwnsUid(const Caller& caller, std::int64_t uid);
    // The account of a uid, when it exists.
    std::optional<std::int64_t> AccountOfUid(std::int64_t uid);
    // The device has synced or downloaded a copy of the account.
    bool DeviceKnowsAccount(std::int64_t deviceId, std::int64_t accountId);
    std::optional<CloudProfile> CurrentProfile(std::int64_t accountId);
    std::string GsIdOf(std::int64_t accountId);

    SyncOutcome Sync(const SaveUpload& upload, bool create);
    SyncOutcome Put(const SaveUpload& upload);
    DownloadOutcome Download(const Caller& caller);
    void DeleteProfile(const Caller& caller, const std::string& device, std::int64_t now);
    std::int64_t BlockedFrom(std::int64_t accountId);
    bool ForceSync(std::int64_t accountId);

    void AddLog(const Caller& caller, const LogEntry& entry, std::int64_t now);
    void AddSchemeLog(const Caller& caller, const engine::Bytes& scheme, std::int64_t now);
    std::int64_t AddBugCase(const Caller& caller, const BugCase& report, std::int64_t now);
    std::vector<CaseAnswer> AnsweredCases(const std::string& sid, const std::vector<std::int64_t>& caseIds);
    void AddFeedback(const Caller& caller, const std::string& sid, std::int64_t stars, const std::string& problems,
                     std::int64_t now);
    std::vector<ServerMessage> MessagesFor(const std::string& sid, std::int64_t uid);
    // The queued operations meant for the caller: its account's uids and game-services id, its service ids.
    std::vector<UserOperation> OperationsFor(const Caller& caller);
    std::map<std::string, std::int64_t> Metadata();

    // Operator commands.
    void PostMessage(const ServerMessage& message);
    bool AnswerCase(std::int64_t caseId, const std::string& text, std::int64_t now);
    bool SetBlocked(std::int64_t uid, std::int64_t from);
    bool SetForceSync(std::int64_t uid, bool on);
    void QueueOperation(const UserOperation& operation);
    void SetMetadata(const std::string& name, std::int64_t value);

    int SchemaVersion();

private:
    template <typename F> auto Transaction(F&& work) {
        std::lock_guard lock(mutex);
        db->Begin();
        try {
            if constexpr (std::is_void_v<decltype(work(*db))>) {
                work(*db);
                db->Commit();
            } else {
                auto result = work(*db);
                db->Commit();
                return result;
            }
        } catch (...) {
            RollbackQuietly();
            throw;
        }
    }
    // A rollback after a failure: its own failure would hide the first one's message.
    void RollbackQuietly() noexcept;

    std::mutex mutex;
    std::unique_ptr<SqlDatabase> db;
};

} // namespace backend
