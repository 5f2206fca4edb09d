/*
 * Answers the token routes for logs, layouts, messages, bug reports and feedback. Each handler
 * reads its fields from the call, has the service check the ids among them, and then turns to the
 * store, passing on the caller and the call's time when it writes. The checks hand back nothing
 * that is looked at, so a refusal has to leave the handler as an exception. Checks therefore stand
 * before the store call they guard, and a new handler must keep that order.
 */
#include "engine/core/Json.h"
#include "server/BackendServer.h"
#include "server/Refusal.h"

#include <cstddef>

namespace backend {

namespace {

// Bounds the list one bug_report_check request can pass to the store.
constexpr std::size_t MaxCasesAsked = 100;

Answer Ok() {
    return {200, "OK"};
}
// The account's current cloud user id, 0 without one.
std::int64_t CurrentUid(BackendService& service, const Call& call) {
    // A caller without an account, or an account without a current profile, yields 0, and
    // MessagesFor is then asked with user id 0.
    if (!call.caller.accountId) {
        return 0;
    }
    const auto profile = service.Store().CurrentProfile(*call.caller.accountId);
    return profile ? profile->uid : 0;
}

// The user id goes to its check in every case, the other id only when its field was sent. The
// caller names that field.
void CheckOptionalAccountFields(BackendService& service, const Call& call, const char* gsIdField) {
    service.RequireOwnUid(call, call.fields.Text("uid"));
    if (const auto gsId = call.fields.Optional(gsIdField)) {
        service.RequireGsId(call, *gsId);
    }
}

Answer Log(BackendService& service, Call& call) {
    LogEntry entry;
    entry.sid = call.fields.Text("sid");
    service.RequireServiceId(call, entry.sid);
    CheckOptionalAccountFields(service, call, "gs_id");
    entry.location = call.fields.Text("loc");
    entry.saveDate = call.fields.Number("svdate", 0);
    entry.clientDate = call.fields.Number("date", 0);
    entry.problem = call.fields.Text("problem");
    entry.save = call.fields.File("veri", BackendService::MaxSaveBytes);
    // Runs once the fields are read and checked, so a request refused earlier does not reach it,
    // and before AddLog, so a throw here leaves nothing stored.
    service.TakeLog(entry.sid);
    service.Store().AddLog(call.caller, entry, call.now);
    return Ok();
}

Answer SchemeLog(BackendService& service, Call& call) {
    service.RequireOwnUid(call, call.fields.Text("uid"));
    const engine::Bytes scheme = call.fields.File("veri", BackendService::MaxSchemeBytes);
    // An upload without content is refused with 400 instead of being stored as an empty layout.
    if (scheme.empty()) {
        throw Refusal(400, "no layout was sent");
    }
    service.Store().AddSchemeLog(call.caller, scheme, call.now);
    return Ok();
}

Answer Messages(BackendService& service, Call& call) {
    const std::string sid = call.fields.Text("sid");
    service.RequireServiceId(call, sid);
    engine::Json items = engine::Json::array();
    // The store picks the messages by service id and user id together; readDate and deleted are
    // constants in the answer, not something the store keeps track of here.
    for (const ServerMessage& message : service.Store().MessagesFor(sid, CurrentUid(service, call))) {
        items.push_back({{"type", message.type},
                         {"dataId", message.dataId},
                         {"summary", message.summary},
                         {"msg", message.msg},
                         {"receiveDate", message.receiveDate},
                         {"readDate", 0},
                         {"deleted", false},
                         {"ignoreRead", message.ignoreRead}});
    }
    return Answer::Json({{"Items", items}});
}

Answer BugReport(BackendService& service, Call& call) {
    BugCase report;
    report.sid = call.fields.Text("sid");
    service.RequireServiceId(call, report.sid);
    service.RequireOwnUid(call, call.fields.Text("uid"));
    // Only the exact text "1" makes a report automatic; any other value counts as manual and goes
    // through TakeManualReport below.
    report.automatic = call.fields.Text("auto") == "1";
    report.lang = call.fields.Text("lang");
    report.mail = call.fields.Text("mail");
    report.problem = call.fields.Text("problem");
    report.save = call.fields.File("veri", BackendService::MaxSaveBytes);
    if (!report.automatic) {
        service.TakeManualReport(report.sid);
    }
    // The body is the bare case number as text, not JSON. It is the number a client can later list
    // in "cases" to ask for the answer.
    return {200, std::to_string(service.Store().AddBugCase(call.caller, report, call.now))};
}

// Takes the integers from the list in their order and skips other items: {"Items":[7,"x",9]} gives
// 7 and 9. Text that does not parse or has another shape is refused with 400, while an empty list
// is accepted.
std::vector<std::int64_t> AskedCases(const Call& call) {
    const auto cases = engine::ParseJson(call.fields.Text("cases"));
    // Each test relies on the ones before it, so their order matters.
    if (!cases || !cases->is_object() || !cases->contains("Items") || !(*cases)["Items"].is_array()) {
        throw Refusal(400, "\"cases\" is not a list of case numbers");
    }
    std::vector<std::int64_t> ids;
    for (const auto& item : (*cases)["Items"]) {
        // Counts accepted numbers, not items; of 150 numbers the first 100 are used and the rest
        // are dropped without an error.
        if (ids.size() == MaxCasesAsked) {
            break;
        }
        if (item.is_number_integer()) {
            ids.push_back(item.get<std::int64_t>());
        }
    }
    return ids;
}

Answer BugReportCheck(BackendService& service, Call& call) {
    const std::string sid = call.fields.Text("sid");
    service.RequireServiceId(call, sid);
    engine::Json items = engine::Json::array();
    // The service id goes along with the numbers, so the store can tie the cases to the
    // installation that asks.
    for (const CaseAnswer& answer : service.Store().AnsweredCases(sid, AskedCases(call))) {
        items.push_back({{"case_id", answer.caseId}, {"dev_msg", answer.devMsg}, {"date", answer.date}});
    }
    return Answer::Json({{"Items", items}});
}

Answer Feedback(BackendService& service, Call& call) {
    const std::string sid = call.fields.Text("sid");
    service.RequireServiceId(call, sid);
    service.RequireOwnUid(call, call.fields.Text("uid"));
    const std::int64_t stars = call.fields.Number("stars", 0);
    service.Store().AddFeedback(call.caller, sid, stars, call.fields.Text("prob"), call.now);
    return Ok();
}

} // namespace

// The paths are matched to handlers here alone; a handler missing from this list is not reachable.
void AddReportRoutes(BackendServer& server) {
    const auto add = [&](const char* path, BackendServer::Route route) { server.AddTokenRoute(path, route); };
    add("/Prod/logs.php", Log);
    add("/dev/scheme_log.php", SchemeLog);
    add("/Prod/messages.php", Messages);
    add("/Prod/bug_report.php", BugReport);
    add("/Prod/bug_report_check.php", BugReportCheck);
    add("/Prod/feedback.php", Feedback);
}

} // namespace backend
