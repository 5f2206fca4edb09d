/*
 * Stores what devices send in (logs, scheme logs, bug cases, feedback) and reads back what waits
 * for a caller: answers to bug cases, messages and user operations. Each method does its SQL
 * inside one Transaction call. The storing methods first clear aged rows from the table they are
 * about to fill, so a table that gets no new rows keeps its old ones. The reading methods change
 * nothing and return an empty vector when no row matches.
 */
#include "server/BackendStore.h"

namespace backend {

namespace {

// Logs and reports are kept for 30 days; each new one clears what has aged out of its table.
void ForgetOld(SqlDatabase& sql, const char* table, std::int64_t now) {
    // The comparison is strict: a row received exactly KeptReportSeconds ago stays, an older one
    // goes. The table name is joined into the SQL because a placeholder can stand only for a
    // value, so callers must pass a fixed name.
    sql.Execute(std::string("DELETE FROM ") + table + " WHERE received < ?", {now - BackendStore::KeptReportSeconds});
}

// An empty save is stored as NULL, so a save of zero bytes and no save at all look the same in the
// table.
SqlValue OptionalSave(const engine::Bytes& save) {
    return save.empty() ? SqlValue{std::monostate{}} : SqlValue{save};
}

} // namespace

void BackendStore::AddLog(const Caller& caller, const LogEntry& entry, std::int64_t now) {
    Transaction([&](SqlDatabase& sql) {
        ForgetOld(sql, "logs", now);
        sql.Execute("INSERT INTO logs (received, device_id, sid, location, save_date, client_date, problem, save) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {now, caller.deviceId, entry.sid, entry.location, entry.saveDate, entry.clientDate, entry.problem,
                     OptionalSave(entry.save)});
    });
}

void BackendStore::AddSchemeLog(const Caller& caller, const engine::Bytes& scheme, std::int64_t now) {
    Transaction([&](SqlDatabase& sql) {
        ForgetOld(sql, "scheme_logs", now);
        sql.Execute("INSERT INTO scheme_logs (received, device_id, scheme) VALUES (?, ?, ?)",
                    {now, caller.deviceId, scheme});
    });
}

// Returns the new row's id, which AnsweredCases later needs together with the same sid. Ageing
// goes by the received date, not the answer's, so a case is cleared with its answer.
std::int64_t BackendStore::AddBugCase(const Caller& caller, const BugCase& report, std::int64_t now) {
    return Transaction([&](SqlDatabase& sql) {
        ForgetOld(sql, "bug_cases", now);
        const auto rows = sql.Query("INSERT INTO bug_cases (received, device_id, sid, automatic, lang, mail, problem, "
                                    "save) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                                    {now, caller.deviceId, report.sid, std::int64_t{report.automatic}, report.lang,
                                     report.mail, report.problem, OptionalSave(report.save)});
        return AsInt(rows.at(0).at(0));
    });
}

// The id and the sid must both match, so a case number alone does not reveal an answer given to
// another sid. Cases that are unknown, cleared or still unanswered are left out; the rest follow
// the order of caseIds.
std::vector<CaseAnswer> BackendStore::AnsweredCases(const std::string& sid, const std::vector<std::int64_t>& caseIds) {
    return Transaction([&](SqlDatabase& sql) {
        std::vector<CaseAnswer> answers;
        for (const std::int64_t id : caseIds) {
            const auto rows = sql.Query("SELECT id, dev_msg, answer_date FROM bug_cases WHERE id = ? AND sid = ? AND "
                                        "answer_date > 0",
                                        {id, sid});
            for (const auto& row : rows) {
                answers.push_back({AsInt(row[0]), AsText(row[1]), AsInt(row[2])});
            }
        }
        return answers;
    });
}

void BackendStore::AddFeedback(const Caller& caller, const std::string& sid, std::int64_t stars,
                               const std::string& problems, std::int64_t now) {
    Transaction([&](SqlDatabase& sql) {
        ForgetOld(sql, "feedback", now);
        sql.Execute("INSERT INTO feedback (received, device_id, sid, stars, problems) VALUES (?, ?, ?, ?, ?)",
                    {now, caller.deviceId, sid, stars, problems});
    });
}

std::vector<ServerMessage> BackendStore::MessagesFor(const std::string& sid, std::int64_t uid) {
    return Transaction([&](SqlDatabase& sql) {
        std::vector<ServerMessage> messages;
        // A message with neither sid nor uid goes to everyone. The check uid <> 0 keeps a caller
        // whose uid is 0 from matching messages that are addressed by sid and leave their uid at
        // 0.
        const auto rows = sql.Query("SELECT sid, uid, type, data_id, summary, msg, receive_date, ignore_read FROM "
                                    "messages WHERE (sid = '' AND uid = 0) OR sid = ? OR (uid = ? AND uid <> 0) "
                                    "ORDER BY id",
                                    {sid, uid});
        for (const auto& row : rows) {
            messages.push_back({AsText(row[0]), AsInt(row[1]), AsInt(row[2]), AsInt(row[3]), AsText(row[4]),
                                AsText(row[5]), AsInt(row[6]), AsInt(row[7]) != 0});
        }
        return messages;
    });
}

std::vector<UserOperation> BackendStore::OperationsFor(const Caller& caller) {
    return Transaction([&](SqlDatabase& sql) {
        // Without an account, -1 takes its place in the query, which leaves the gid and the device
        // to find the operations.
        const SqlValue account = caller.accountId ? SqlValue{*caller.accountId} : SqlValue{std::int64_t{-1}};
        // An operation can name its target by uid, gid or sid, and one match is enough. The checks
        // against 0 and '' skip a target that is not filled in. The subqueries only test
        // membership, so an operation that matches in several ways is still returned once.
        const auto rows =
            sql.Query("SELECT uid, sid, gid, mail, op, ver FROM user_operations o WHERE "
                      "(o.uid <> 0 AND o.uid IN (SELECT uid FROM profiles WHERE account_id = ?)) OR "
                      "(o.gid <> '' AND o.gid = ?) OR "
                      "(o.sid <> '' AND o.sid IN (SELECT sid FROM service_ids WHERE device_id = ? OR account_id = ?)) "
                      "ORDER BY o.id",
                      {account, caller.gsId, caller.deviceId, account});
        std::vector<UserOperation> operations;
        for (const auto& row : rows) {
            operations.push_back(
                {AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsText(row[3]), AsInt(row[4]), AsInt(row[5])});
        }
        return operations;
    });
}

} // namespace backend
