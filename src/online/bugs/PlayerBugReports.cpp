/*
 * Keeps the player's bug reports in the save and carries them to the backend and back.
 * SendReportAsync uploads a report with the save file and writes in the case number it gets.
 * CheckBugReportsAsync later asks about cases without an answer date, and CloseAnswered passes
 * accepted answers to CloseCase, which adds an inbox message. Lookups of existing cases go through
 * Reports(), which prunes first, whereas saving and numbering use Bugs() directly, because a
 * report still at id 0 would be pruned.
 */
#include "online/bugs/PlayerBugReports.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/Utf16Text.h"
#include "foundation/net/RequestUtil.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/ParseUtil.h"
#include "online/backend/CloudJson.h"
#include "online/backend/OstrelCloud.h"
#include "online/inbox/PlayerMessageData.h"
#include "online/inbox/PlayerMessages.h"
#include "ui/localization/Manager.h"
#include "ui/localization/StringUtil.h"

#include <algorithm>
#include <exception>

namespace Module::Online {

namespace {

using OstrelLib::Utils::RequestUtil;

std::string CaseList(const std::vector<std::int32_t>& ids) {
    // The ids go under one key, so 12 and 15 become {"Items":[12,15]}; CloseAnswered expects the
    // answers under the same key.
    return engine::Json{{"Items", ids}}.dump();
}

} // namespace

PlayerBugReports::Record& PlayerBugReports::Bugs() {
    return PlayerDB::Bugs();
}

std::vector<BugReportData>& PlayerBugReports::Reports() {
    // Pruning can erase elements, so references and indexes taken from the list earlier may no
    // longer hold after this call.
    ClearReports();
    return Bugs().reports;
}

void PlayerBugReports::ClearReports() {
    auto& reports = Bugs().reports;
    const std::int64_t now = UTCTime::Time();
    std::vector<std::int32_t> gone;
    // The time is read once, so both passes below agree on what has expired. A report aged exactly
    // KeepSeconds goes as well.
    const auto expired = [&](const BugReportData& report) {
        return report.id == 0 || now - report.userMsgDate >= KeepSeconds;
    };
    // Messages are deleted first, while the ids can still be read; remove_if overwrites expired
    // entries.
    for (const BugReportData& report : reports) {
        if (expired(report)) {
            PlayerMessages::DeleteFor(PlayerMessageData::BugReportAnswer, report.id);
        }
    }
    reports.erase(std::remove_if(reports.begin(), reports.end(), expired), reports.end());
}

int PlayerBugReports::SaveBugReport(const std::string& email, const std::string& problem) {
    auto& reports = Bugs().reports;
    // A full list stores nothing and gives -1; otherwise the result is the new entry's index, so a
    // list of two returns 2.
    if (reports.size() >= MaxReports) {
        return -1;
    }
    BugReportData report;
    report.email = email;
    report.problem = problem;
    report.userMsgDate = UTCTime::Time();
    reports.push_back(std::move(report));
    return static_cast<int>(reports.size()) - 1;
}

void PlayerBugReports::SetCaseNumber(int index, std::int32_t caseId) {
    auto& reports = Bugs().reports;
    // An index of -1, which a full list yields, is ignored here.
    if (index >= 0 && static_cast<std::size_t>(index) < reports.size()) {
        reports[static_cast<std::size_t>(index)].id = caseId;
    }
}

void PlayerBugReports::CloseCase(std::int32_t caseId, const std::string& devMsg, std::int64_t resolveDate) {
    auto& reports = Reports();
    const auto found =
        std::find_if(reports.begin(), reports.end(), [&](const BugReportData& report) { return report.id == caseId; });
    if (found == reports.end()) {
        return;
    }
    // A nonzero date takes the case off the pending list, and isNew makes its row pulse when it is
    // next listed.
    found->devMsg = devMsg;
    found->devMsgDate = resolveDate;
    found->isNew = true;
    PlayerMessages::AddMessage(PlayerMessageData::CreateBugReportMessage(caseId, resolveDate));
}

std::vector<std::int32_t> PlayerBugReports::GetPendingCaseIds() {
    std::vector<std::int32_t> ids;
    for (const BugReportData& report : Reports()) {
        if (report.devMsgDate == 0 && report.id != 0) {
            ids.push_back(report.id);
        }
    }
    return ids;
}

// Gives the case number, 0 when the backend's answer is not a number, and -1 on failure or for an
// automatic report. The strings are taken by value, so the coroutine still owns them after it
// suspends.
engine::Task<std::int32_t> PlayerBugReports::SendReportAsync(std::string mail, std::string problem, bool automatic) {
    mail = OstrelCloud::Trimmed(mail);
    problem = OstrelCloud::Trimmed(problem);
    const int index = automatic ? -1 : SaveBugReport(mail, problem);
    // Flushed first, so that the bytes loaded next hold the report just added.
    co_await PlayerDB::FlushAsync(false, "SendReportAsync");
    const std::optional<engine::Bytes> save = PlayerDB::LoadRawBytes();
    if (!save || save->empty()) {
        co_return -1;
    }
    PlayerProfileData& profile = PlayerDB::User();
    engine::HttpForm form;
    form.AddBinaryData("veri", *save, "data.dat", "multipart/form-data");
    form.AddField("sid", profile.ServiceID());
    form.AddField("auto", automatic ? "1" : "0");
    form.AddField("lang", Module::Localization::Manager::Language());
    if (!mail.empty()) {
        form.AddField("mail", mail);
    }
    if (!problem.empty()) {
        // Only the sent text is cut; the full one is kept for the Copy call on failure.
        form.AddField("problem", engine::Utf16Text::Prefix(problem, MaxProblemSent));
    }
    if (profile.IsRemotePlayer()) {
        form.AddField("uid", profile.ID);
    }
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(OstrelCloud::Url(ReportPath), std::move(form), ReportTimeout);
    if (automatic) {
        co_return -1;
    }
    if (answer.IsError() || answer.IsEmpty()) {
        StringUtil::Copy(problem);
        co_return -1;
    }
    const std::optional<int> caseId =
        OstrelLib::Utils::ParseUtil::TryParseInt(OstrelCloud::Trimmed(answer.text.value_or("")));
    if (caseId) {
        SetCaseNumber(index, *caseId);
        // Saved a second time, since the earlier flush came before the number was known.
        co_await PlayerDB::FlushAsync(false, "sent@SendReportAsync");
    }
    Bugs().lastBugReportSend = UTCTime::Time();
    co_return caseId.value_or(0);
}

engine::Task<void> PlayerBugReports::CheckBugReportsAsync() {
    const std::vector<std::int32_t> ids = GetPendingCaseIds();
    if (ids.empty()) {
        co_return;
    }
    engine::HttpForm form;
    form.AddField("sid", PlayerDB::User().ServiceID());
    form.AddField("cases", CaseList(ids));
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(OstrelCloud::Url(CheckPath), std::move(form), CheckTimeout);
    if (answer.IsError() || answer.IsEmpty()) {
        co_return;
    }
    // An exception ends the reading; cases closed before it stay closed and the others remain
    // pending for the next check.
    try {
        CloseAnswered(answer.text.value_or(""));
    } catch (const std::exception&) {
    }
}

void PlayerBugReports::CloseAnswered(const std::string& answer) {
    const std::optional<engine::Json> json = engine::ParseJson(answer);
    if (!json || !json->is_object() || !json->contains("Items") || !(*json)["Items"].is_array()) {
        return;
    }
    std::size_t read = 0;
    for (const engine::Json& item : (*json)["Items"]) {
        // Counts rejected items too, so the limit bounds the items read, not the cases closed.
        if (read++ == MaxAnswersRead) {
            break;
        }
        BugReportResponse response;
        CloudJson::Read(item, response);
        // The length is counted in UTF-16 units, not bytes. A rejected item leaves its case as it
        // was.
        if (response.IsValid() && engine::Utf16Text::Length(response.dev_msg) <= MaxAnswerUnits) {
            CloseCase(response.case_id, response.dev_msg, response.date);
        }
    }
}

} // namespace Module::Online
