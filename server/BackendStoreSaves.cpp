/*
 * Keeps one current cloud save per account and decides whether a device may replace it, must fetch
 * it or has to ask the player. Each store raises the profile's revision, and profile_views
 * remembers for every account and device which revision that device last saw and which it was
 * offered. Sync compares the upload with both and may offer a revision; Put then stores over the
 * offered one, and Download marks the current one as seen. Sync, Put and Download stop first at a
 * blocked account. The methods that take a caller or an upload need its accountId to be set, as
 * they read it unchecked.
 */
#include "server/BackendStore.h"

namespace backend {

namespace {

// ReadProfile reads these columns by position, so the two must change together. The save itself is
// left out, which keeps it from being loaded where only the profile's data is needed.
constexpr const char* ProfileColumns =
    "uid, account_id, revision, summary, file_date, upload_date, delete_date, deleted_device";

CloudProfile ReadProfile(const SqlRow& row) {
    return {AsInt(row[0]), AsInt(row[1]), AsInt(row[2]), AsText(row[3]),
            AsInt(row[4]), AsInt(row[5]), AsInt(row[6]), AsText(row[7])};
}

// The highest uid is the current profile. A deleted one stays as a row and is returned too, so
// callers must look at deleteDate.
std::optional<CloudProfile> Current(SqlDatabase& sql, std::int64_t accountId) {
    const auto rows = sql.Query(std::string("SELECT ") + ProfileColumns +
                                    " FROM profiles WHERE account_id = ? ORDER BY uid DESC LIMIT 1",
                                {accountId});
    return rows.empty() ? std::nullopt : std::optional(ReadProfile(rows[0]));
}

// What one device knows of the account's save: the revision and file date it last stored or
// downloaded, and the revision it may overwrite through Put. Revision 0 matches no stored profile,
// since CreateProfile starts at 1.
struct View {
    std::int64_t revision = 0;
    std::int64_t fileDate = 0;
    std::int64_t offered = 0;
};

std::optional<View> ViewOf(SqlDatabase& sql, std::int64_t accountId, std::int64_t deviceId) {
    const auto rows = sql.Query("SELECT revision, file_date, offered FROM profile_views WHERE account_id = ? AND "
                                "device_id = ?",
                                {accountId, deviceId});
    return rows.empty() ? std::nullopt : std::optional(View{AsInt(rows[0][0]), AsInt(rows[0][1]), AsInt(rows[0][2])});
}

void SetView(SqlDatabase& sql, std::int64_t accountId, std::int64_t deviceId, const View& view) {
    // Placeholders are filled in order, so the three changing values are given twice: once for the
    // insert and once for the update of an existing row.
    sql.Execute(
        "INSERT INTO profile_views (account_id, device_id, revision, file_date, offered) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (account_id, device_id) DO UPDATE SET revision = ?, file_date = ?, offered = ?",
        {accountId, deviceId, view.revision, view.fileDate, view.offered, view.revision, view.fileDate, view.offered});
}

// Changes only the offered revision. The revision and file date stay as the device last saw them,
// so a further Sync still finds the conflict until Put or Download settles it.
void OfferRevision(SqlDatabase& sql, std::int64_t accountId, std::int64_t deviceId, std::int64_t revision) {
    View view = ViewOf(sql, accountId, deviceId).value_or(View{});
    view.offered = revision;
    SetView(sql, accountId, deviceId, view);
}

std::int64_t BlockedFromIn(SqlDatabase& sql, std::int64_t accountId) {
    const auto rows = sql.Query("SELECT blocked_from FROM accounts WHERE id = ?", {accountId});
    return rows.empty() ? std::int64_t{0} : AsInt(rows[0][0]);
}

// Fills the ban answer's outcome when the account is blocked.
template <typename Outcome> bool IsBlocked(SqlDatabase& sql, std::int64_t accountId, Outcome& outcome) {
    // The date is filled in either way; a value below 1, which an unknown account also gives,
    // means not blocked.
    outcome.blockedFrom = BlockedFromIn(sql, accountId);
    if (outcome.blockedFrom < 1) {
        return false;
    }
    outcome.kind = Outcome::Kind::Blocked;
    return true;
}

bool ForceSyncIn(SqlDatabase& sql, std::int64_t accountId) {
    const auto rows = sql.Query("SELECT dev_sync FROM accounts WHERE id = ?", {accountId});
    return !rows.empty() && AsInt(rows[0][0]) != 0;
}

// The service id now names a stored save of the account: the account's other devices may use it too.
void BindServiceId(SqlDatabase& sql, const SaveUpload& upload) {
    // Both the sid and the device must match, so a device cannot bind a service id that is
    // registered to another one.
    sql.Execute("UPDATE service_ids SET account_id = ? WHERE sid = ? AND device_id = ?",
                {*upload.caller.accountId, upload.sid, upload.caller.deviceId});
}

CloudProfile CreateProfile(SqlDatabase& sql, const SaveUpload& upload) {
    const auto rows = sql.Query(std::string("INSERT INTO profiles (account_id, revision, save, summary, file_date, "
                                            "upload_date) VALUES (?, 1, ?, ?, ?, ?) RETURNING ") +
                                    ProfileColumns,
                                {*upload.caller.accountId, upload.save, upload.summary, upload.fileDate, upload.now});
    return ReadProfile(rows.at(0));
}

// Stores the upload as the revision after `read`; nothing when another store came first.
std::optional<CloudProfile> StoreOver(SqlDatabase& sql, const CloudProfile& read, const SaveUpload& upload) {
    // The revision in the WHERE clause is the guard: if it has moved on since `read`, no row
    // matches and nothing is returned. With revision 4 read, the row becomes 5 only if it is still
    // at 4.
    const auto rows = sql.Query(std::string("UPDATE profiles SET revision = revision + 1, save = ?, summary = ?, "
                                            "file_date = ?, upload_date = ? WHERE uid = ? AND revision = ? "
                                            "RETURNING ") +
                                    ProfileColumns,
                                {upload.save, upload.summary, upload.fileDate, upload.now, read.uid, read.revision});
    return rows.empty() ? std::nullopt : std::optional(ReadProfile(rows[0]));
}

// Finishes each successful store: the device has now seen the new revision and may overwrite it,
// so its next Sync starts from there.
SyncOutcome Stored(SqlDatabase& sql, const SaveUpload& upload, const CloudProfile& profile, SyncOutcome::Kind kind) {
    SetView(sql, profile.accountId, upload.caller.deviceId, {profile.revision, profile.fileDate, profile.revision});
    BindServiceId(sql, upload);
    SyncOutcome outcome;
    outcome.kind = kind;
    outcome.profile = profile;
    return outcome;
}

} // namespace

std::optional<CloudProfile> BackendStore::CurrentProfile(std::int64_t accountId) {
    return Transaction([&](SqlDatabase& sql) { return Current(sql, accountId); });
}

SyncOutcome BackendStore::Sync(const SaveUpload& upload, bool create) {
    return Transaction([&](SqlDatabase& sql) {
        const std::int64_t accountId = *upload.caller.accountId;
        SyncOutcome outcome;
        if (IsBlocked(sql, accountId, outcome)) {
            return outcome;
        }
        const auto current = Current(sql, accountId);
        // With no profile yet, `create` decides whether the upload becomes revision 1 or the
        // untouched outcome goes back.
        if (!current) {
            return create ? Stored(sql, upload, CreateProfile(sql, upload), SyncOutcome::Kind::ShortForm) : outcome;
        }
        outcome.kind = SyncOutcome::Kind::Profile;
        outcome.profile = *current;
        // A deleted profile is returned with its deleteDate and is never stored over here; only
        // Put starts a new one.
        if (current->deleteDate > 0) {
            return outcome;
        }
        const auto view = ViewOf(sql, accountId, upload.caller.deviceId);
        // The device has seen the latest revision, so no other copy is in the way: a newer file is
        // stored, and one of the same or an earlier date changes nothing.
        if (view && view->revision == current->revision) {
            if (upload.fileDate <= current->fileDate) {
                return outcome;
            }
            if (auto stored = StoreOver(sql, *current, upload)) {
                return Stored(sql, upload, *stored, SyncOutcome::Kind::Profile);
            }
            outcome.kind = SyncOutcome::Kind::Stale;
            return outcome;
        }
        // The cloud copy has changed since this device last saw it. If the local file has not,
        // downloading loses nothing. With a view of revision 4 and file date 100 against a cloud
        // at revision 6 and date 150, an upload dated 100 is told to download, while one dated 120
        // is a conflict.
        if (upload.fileDate <= (view ? view->fileDate : 0)) {
            outcome.kind = SyncOutcome::Kind::Download;
            return outcome;
        }
        outcome.conflict = true;
        // 1 means the upload is the older copy and 2 that it is not, equal dates included;
        // dev_sync overrides both with 3. In the example above, 120 against 150 gives 1.
        outcome.olderCopy = ForceSyncIn(sql, accountId) ? 3 : (upload.fileDate < current->fileDate ? 1 : 2);
        // Lets a following Put replace exactly this revision. If another device stores in between,
        // the numbers differ and Put answers Stale.
        OfferRevision(sql, accountId, upload.caller.deviceId, current->revision);
        return outcome;
    });
}

SyncOutcome BackendStore::Put(const SaveUpload& upload) {
    return Transaction([&](SqlDatabase& sql) {
        const std::int64_t accountId = *upload.caller.accountId;
        SyncOutcome outcome;
        if (IsBlocked(sql, accountId, outcome)) {
            return outcome;
        }
        // Cleared before the copy is checked, so a Put that ends as Stale clears it as well, while
        // a blocked account keeps it.
        sql.Execute("UPDATE accounts SET dev_sync = 0 WHERE id = ?", {accountId});
        const auto current = Current(sql, accountId);
        // After a deletion the upload gets a row of its own, starting again at revision 1, and the
        // deleted row is left as it is.
        if (!current || current->deleteDate > 0) {
            return Stored(sql, upload, CreateProfile(sql, upload), SyncOutcome::Kind::ShortForm);
        }
        // A device overwrites only a copy it has seen or was offered: never one stored meanwhile by another.
        const auto view = ViewOf(sql, accountId, upload.caller.deviceId);
        if (!view || (view->revision != current->revision && view->offered != current->revision)) {
            outcome.kind = SyncOutcome::Kind::Stale;
            return outcome;
        }
        if (auto stored = StoreOver(sql, *current, upload)) {
            return Stored(sql, upload, *stored, SyncOutcome::Kind::ShortForm);
        }
        outcome.kind = SyncOutcome::Kind::Stale;
        return outcome;
    });
}

DownloadOutcome BackendStore::Download(const Caller& caller) {
    return Transaction([&](SqlDatabase& sql) {
        const std::int64_t accountId = *caller.accountId;
        DownloadOutcome outcome;
        if (IsBlocked(sql, accountId, outcome)) {
            return outcome;
        }
        const auto current = Current(sql, accountId);
        if (!current) {
            return outcome;
        }
        outcome.profile = *current;
        // Deleting sets the save to NULL, so the answer has to leave here, before the save is
        // read.
        if (current->deleteDate > 0) {
            outcome.kind = DownloadOutcome::Kind::Deleted;
            return outcome;
        }
        const auto rows = sql.Query("SELECT save FROM profiles WHERE uid = ?", {current->uid});
        outcome.save = AsBytes(rows.at(0).at(0));
        outcome.kind = DownloadOutcome::Kind::Save;
        // Records the download as seen, so a later upload with a newer file date is stored without
        // a conflict as long as the revision is still the same.
        SetView(sql, accountId, caller.deviceId, {current->revision, current->fileDate, current->revision});
        return outcome;
    });
}

void BackendStore::DeleteProfile(const Caller& caller, const std::string& device, std::int64_t now) {
    Transaction([&](SqlDatabase& sql) {
        // The row stays to tell the other devices who deleted it and when. Rows already deleted
        // are skipped, so a repeated call keeps the first date and device.
        sql.Execute("UPDATE profiles SET delete_date = ?, deleted_device = ?, save = NULL WHERE account_id = ? AND "
                    "delete_date = 0",
                    {now, device, *caller.accountId});
    });
}

} // namespace backend
