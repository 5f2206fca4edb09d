/*
 * Keeps devices, accounts, tokens, service ids, messages and operator settings in SQL. Queries run
 * as lambdas inside Transaction, which holds the mutex from Begin to Commit, and rolls back and
 * rethrows when the lambda throws. The mutex is not recursive, so such a lambda must use the
 * SqlDatabase it is given and never call another method that opens a transaction. Lookups answer a
 * missing row with an empty, zero or false result rather than an error.
 */
#include "server/BackendStore.h"

#include "server/Migrations.h"
#include "server/Secrets.h"

#include <set>

namespace backend {

namespace {

// The metadata an operator may set: the newest app version and the fields of the defaults and multipliers.
const std::set<std::string>& MetadataNames() {
    // SetMetadata accepts only these names and Metadata reports each of them, so a new setting has
    // to be added here to be settable.
    static const std::set<std::string> names = {
        "latest_verint",  "default_g",      "default_cr",     "default_c", "default_g_g", "default_g_cr",
        "default_g_c",    "ad_gold",        "ad_credit",      "ad_cash",   "fuel_min",    "fuel_max",
        "fuel_interval1", "fuel_interval2", "fuel_interval3", "fuel_g",    "vs_od",       "vs_od_g",
        "c_od",           "c_od_g",         "ev_od",          "ev_od_g"};
    return names;
}

// An absent id is bound as monostate, the SQL NULL, which CallerFor later recognises as a token
// without an account.
SqlValue OptionalId(const std::optional<std::int64_t>& id) {
    return id ? SqlValue{*id} : SqlValue{std::monostate{}};
}

} // namespace

// The schema is brought up to date before any other method can run, and without the lock, as no
// other thread can have the object yet. The body uses the member db because the parameter has been
// moved from.
BackendStore::BackendStore(std::unique_ptr<SqlDatabase> database, const std::filesystem::path& migrations)
    : db(std::move(database)) {
    Migrations::Apply(*db, migrations / db->Dialect());
}

// Called while Transaction handles an exception, which it rethrows afterwards. Only SqlError is
// swallowed; anything else leaving this noexcept method would end the process.
void BackendStore::RollbackQuietly() noexcept {
    try {
        db->Rollback();
    } catch (const SqlError&) {
    }
}

int BackendStore::SchemaVersion() {
    return Transaction([](SqlDatabase& sql) { return Migrations::CurrentVersion(sql); });
}

std::int64_t BackendStore::CreateDevice(const std::string& secretHash, std::int64_t now) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows =
            sql.Query("INSERT INTO devices (secret_hash, created) VALUES (?, ?) RETURNING id", {secretHash, now});
        // RETURNING hands back the new id in the same statement. Should no row come back, at()
        // throws and the insert is rolled back.
        return AsInt(rows.at(0).at(0));
    });
}

// An unknown device and a wrong secret both give false, so the caller cannot tell them apart.
bool BackendStore::DeviceSecretMatches(std::int64_t deviceId, const std::string& secretHash) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("SELECT secret_hash FROM devices WHERE id = ?", {deviceId});
        return !rows.empty() && Secrets::SameHash(AsText(rows[0][0]), secretHash);
    });
}

std::int64_t BackendStore::CreateAccount(const std::string& gsId, const std::string& secretHash, std::int64_t now) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("INSERT INTO accounts (gs_id, secret_hash, created) VALUES (?, ?, ?) RETURNING id",
                                    {gsId, secretHash, now});
        return AsInt(rows.at(0).at(0));
    });
}

// The row is found by gsId alone and its secret compared afterwards; an unknown gsId and a wrong
// secret give the same empty result.
std::optional<std::int64_t> BackendStore::AccountFor(const std::string& gsId, const std::string& secretHash) {
    return Transaction([&](SqlDatabase& sql) -> std::optional<std::int64_t> {
        const auto rows = sql.Query("SELECT id, secret_hash FROM accounts WHERE gs_id = ?", {gsId});
        if (rows.empty() || !Secrets::SameHash(AsText(rows[0][1]), secretHash)) {
            return std::nullopt;
        }
        return AsInt(rows[0][0]);
    });
}

void BackendStore::StoreToken(const std::string& tokenHash, const Caller& caller, std::int64_t expires,
                              std::int64_t now) {
    Transaction([&](SqlDatabase& sql) {
        // Each new token clears out the expired ones, which keeps the table from growing without a
        // separate clean-up. The bound matches CallerFor: a token with expires 1000 still works at
        // 999 and no longer at 1000.
        sql.Execute("DELETE FROM tokens WHERE expires <= ?", {now});
        sql.Execute("INSERT INTO tokens (hash, device_id, account_id, expires) VALUES (?, ?, ?, ?)",
                    {tokenHash, caller.deviceId, OptionalId(caller.accountId), expires});
    });
}

std::optional<Caller> BackendStore::CallerFor(const std::string& tokenHash, std::int64_t now) {
    return Transaction([&](SqlDatabase& sql) -> std::optional<Caller> {
        // The LEFT JOIN keeps tokens that have no account; an inner join would drop their row and
        // make them look invalid.
        const auto rows = sql.Query("SELECT t.hash, t.device_id, t.account_id, a.gs_id FROM tokens t "
                                    "LEFT JOIN accounts a ON a.id = t.account_id WHERE t.hash = ? AND t.expires > ?",
                                    {tokenHash, now});
        if (rows.empty() || !Secrets::SameHash(AsText(rows[0][0]), tokenHash)) {
            return std::nullopt;
        }
        Caller caller;
        caller.deviceId = AsInt(rows[0][1]);
        // The account columns are NULL for a token of a device alone, so they are read only after
        // this test.
        if (!std::holds_alternative<std::monostate>(rows[0][2])) {
            caller.accountId = AsInt(rows[0][2]);
            caller.gsId = AsText(rows[0][3]);
        }
        return caller;
    });
}

// The lookup and the insert share one transaction under the mutex, so two first uses arriving
// together through this store cannot both find the id free.
bool BackendStore::ClaimServiceId(const std::string& sid, const Caller& caller) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("SELECT device_id, account_id FROM service_ids WHERE sid = ?", {sid});
        if (rows.empty()) {
            // The account is left unset, so at first the id belongs to this device alone, even
            // when the caller has an account.
            sql.Execute("INSERT INTO service_ids (sid, device_id) VALUES (?, ?)", {sid, caller.deviceId});
            return true;
        }
        if (AsInt(rows[0][0]) == caller.deviceId) {
            return true;
        }
        const bool accountBound = !std::holds_alternative<std::monostate>(rows[0][1]);
        // Another device gets in only through the account: if device 1 claimed the id and its row
        // names account 7, device 2 passes with a token for account 7 and fails with one for
        // account 8 or none.
        return accountBound && caller.accountId && AsInt(rows[0][1]) == *caller.accountId;
    });
}

// The first test matters: for a caller without an account and a uid that does not exist, both
// sides of the comparison would be empty and therefore equal. AccountOfUid opens its own
// transaction, so this must not be called from inside one.
bool BackendStore::OwnsUid(const Caller& caller, std::int64_t uid) {
    return caller.accountId && AccountOfUid(uid) == caller.accountId;
}

std::optional<std::int64_t> BackendStore::AccountOfUid(std::int64_t uid) {
    return Transaction([&](SqlDatabase& sql) -> std::optional<std::int64_t> {
        const auto rows = sql.Query("SELECT account_id FROM profiles WHERE uid = ?", {uid});
        return rows.empty() ? std::nullopt : std::optional(AsInt(rows[0][0]));
    });
}

bool BackendStore::DeviceKnowsAccount(std::int64_t deviceId, std::int64_t accountId) {
    return Transaction([&](SqlDatabase& sql) {
        return !sql.Query("SELECT 1 FROM profile_views WHERE account_id = ? AND device_id = ?", {accountId, deviceId})
                    .empty();
    });
}

std::string BackendStore::GsIdOf(std::int64_t accountId) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("SELECT gs_id FROM accounts WHERE id = ?", {accountId});
        return rows.empty() ? std::string() : AsText(rows[0][0]);
    });
}

// An unknown account reads as 0, the same as an account whose stored value is 0.
std::int64_t BackendStore::BlockedFrom(std::int64_t accountId) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("SELECT blocked_from FROM accounts WHERE id = ?", {accountId});
        return rows.empty() ? std::int64_t{0} : AsInt(rows[0][0]);
    });
}

bool BackendStore::ForceSync(std::int64_t accountId) {
    return Transaction([&](SqlDatabase& sql) {
        const auto rows = sql.Query("SELECT dev_sync FROM accounts WHERE id = ?", {accountId});
        return !rows.empty() && AsInt(rows[0][0]) != 0;
    });
}

// An empty sid and a uid of 0 are stored as those values, not as NULL.
void BackendStore::PostMessage(const ServerMessage& message) {
    Transaction([&](SqlDatabase& sql) {
        sql.Execute("INSERT INTO messages (sid, uid, type, data_id, summary, msg, receive_date, ignore_read) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {message.sid, message.uid, message.type, message.dataId, message.summary, message.msg,
                     message.receiveDate, std::int64_t{message.ignoreRead}});
    });
}

// One changed row means the case exists. Answering a case again replaces the earlier text and
// date.
bool BackendStore::AnswerCase(std::int64_t caseId, const std::string& text, std::int64_t now) {
    return Transaction([&](SqlDatabase& sql) {
        return sql.Execute("UPDATE bug_cases SET dev_msg = ?, answer_date = ? WHERE id = ?", {text, now, caseId}) == 1;
    });
}

// The uid only serves to find the account, so the value applies to all of that account's copies.
// For an unknown uid the subquery yields NULL, which equals no id; no row changes and the result
// is false.
bool BackendStore::SetBlocked(std::int64_t uid, std::int64_t from) {
    return Transaction([&](SqlDatabase& sql) {
        return sql.Execute("UPDATE accounts SET blocked_from = ? WHERE id = (SELECT account_id FROM profiles "
                           "WHERE uid = ?)",
                           {from, uid}) == 1;
    });
}

// Finds the account as SetBlocked does, and stores the flag as 0 or 1, which ForceSync tests
// against 0.
bool BackendStore::SetForceSync(std::int64_t uid, bool on) {
    return Transaction([&](SqlDatabase& sql) {
        return sql.Execute(
                   "UPDATE accounts SET dev_sync = ? WHERE id = (SELECT account_id FROM profiles WHERE uid = ?)",
                   {std::int64_t{on}, uid}) == 1;
    });
}

void BackendStore::QueueOperation(const UserOperation& operation) {
    Transaction([&](SqlDatabase& sql) {
        sql.Execute("INSERT INTO user_operations (uid, sid, gid, mail, op, ver) VALUES (?, ?, ?, ?, ?, ?)",
                    {operation.uid, operation.sid, operation.gid, operation.mail, operation.op, operation.ver});
    });
}

void BackendStore::SetMetadata(const std::string& name, std::int64_t value) {
    // Checked before the transaction, so a mistyped name never reaches the database. It raises
    // SqlError, which callers can handle together with database failures.
    if (!MetadataNames().contains(name)) {
        throw SqlError("no metadata is named \"" + name + "\"");
    }
    Transaction([&](SqlDatabase& sql) {
        // The value is bound twice, once for the insert and once for the update that replaces an
        // existing row.
        sql.Execute("INSERT INTO metadata (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = ?",
                    {name, value, value});
    });
}

std::map<std::string, std::int64_t> BackendStore::Metadata() {
    return Transaction([&](SqlDatabase& sql) {
        std::map<std::string, std::int64_t> values;
        // Every known name starts at 0 and the stored rows then overwrite it, so readers find each
        // name present even in an empty table. With only fuel_max stored as 10, the map holds 10
        // there and 0 for the others.
        for (const auto& name : MetadataNames()) {
            values[name] = 0;
        }
        for (const auto& row : sql.Query("SELECT name, value FROM metadata", {})) {
            values[AsText(row[0])] = AsInt(row[1]);
        }
        return values;
    });
}

} // namespace backend
