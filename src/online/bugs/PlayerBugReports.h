#pragma once

#include "data/records/PlayerBugReports.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Online {

// The bug reports' rules on the saved record (PlayerDB::Bugs): storing a report, sending it with the save file,
// asking for answers of open cases and turning them into inbox messages, and forgetting reports after eight days.
class PlayerBugReports {
public:
    using Record = ::PlayerBugReports;

    // One answer of the case check.
    struct BugReportResponse {
        std::int32_t case_id = 0;
        std::string dev_msg;
        std::int64_t date = 0;

        bool IsValid() const { return case_id > 0; }
        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("case_id", self.case_id);
            visit("dev_msg", self.dev_msg);
            visit("date", self.date);
        }
    };

    static constexpr const char* ReportPath = "/Prod/bug_report.php";
    static constexpr const char* CheckPath = "/Prod/bug_report_check.php";
    static constexpr int ReportTimeout = 20;
    static constexpr int CheckTimeout = 3;
    static constexpr std::int64_t KeepSeconds = 691200;
    static constexpr std::size_t MaxReports = 11;
    // UTF-16 units of the problem text sent.
    static constexpr std::size_t MaxProblemSent = 500;
    static constexpr std::size_t MaxAnswerUnits = 4000;
    static constexpr std::size_t MaxAnswersRead = 100;

    // The report was answered.
    static bool IsResolved(const BugReportData& report) { return report.devMsgDate != 0; }

    // Prunes, then the stored reports.
    static std::vector<BugReportData>& Reports();
    // Forgets reports without a case number or stored eight days ago or more, with their inbox answers.
    static void ClearReports();
    // The index of the new entry, or -1 when the list is full.
    static int SaveBugReport(const std::string& email, const std::string& problem);
    static void SetCaseNumber(int index, std::int32_t caseId);
    static void CloseCase(std::int32_t caseId, const std::string& devMsg, std::int64_t resolveDate);
    // The case numbers still open.
    static std::vector<std::int32_t> GetPendingCaseIds();
    // The case number, 0 for an answer that is no number, or -1 when nothing was sent or the send failed.
    static engine::Task<std::int32_t> SendReportAsync(std::string mail, std::string problem, bool automatic);
    // Asks for the answers of the open cases.
    static engine::Task<void> CheckBugReportsAsync();

private:
    static Record& Bugs();
    static void CloseAnswered(const std::string& answer);
};

} // namespace Module::Online
