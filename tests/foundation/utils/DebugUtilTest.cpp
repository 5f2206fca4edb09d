/*
 * Calls each DebugUtil writer twice, once with the static _debugEnabled switch off and once with
 * it on, and compares the captured log with the expected level and exact text. Off must leave the
 * log empty, and on must add exactly one entry.
 */
#include "foundation/utils/DebugUtil.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using OstrelLib::Utils::DebugUtil;

namespace {

struct LogCase {
    const char* name;
    std::function<void()> write;
    engine::LogLevel level;
    std::string line;
};

TEST(DebugUtil, SilentUnlessEnabledThenWritesItsLines) {
    const std::vector<LogCase> cases = {
        {"Error", [] { DebugUtil::Error("boom"); }, engine::LogLevel::Error, "<color=red> >>>> ERROR boom</color>"},
        {"Log", [] { DebugUtil::Log("hello"); }, engine::LogLevel::Info, ">>>> hello"},
        {"ErrorFormat",
         [] {
             DebugUtil::ErrorFormat("Sync failed", {"404", "late"});
         },
         engine::LogLevel::Error, "Sync failed 404  late "},
        {"LogFormatLabel",
         [] {
             // {1} takes the second argument, b, and then both arguments are appended with a space
             // on each side: "Got b" + " a " + " b ". The label "Cloud" does not appear in the
             // line.
             DebugUtil::LogFormatLabel("Got {1}", "Cloud", {"a", "b"});
         },
         engine::LogLevel::Info, "Got b a  b "},
        {"Braces", [] { DebugUtil::LogFormatLabel("{{x}} {7} {", "", {}); }, engine::LogLevel::Info, "{x} {7} {"},
    };
    for (const LogCase& c : cases) {
        testing_support::LogCapture log;
        DebugUtil::_debugEnabled = false;
        c.write();
        EXPECT_TRUE(log.Entries().empty()) << c.name << " writes nothing while the switch is off";

        DebugUtil::_debugEnabled = true;
        c.write();
        // Switched off before the checks, because a failing ASSERT leaves the test at once and the
        // static switch would stay on for later tests.
        DebugUtil::_debugEnabled = false;
        ASSERT_EQ(log.Entries().size(), 1u) << c.name;
        EXPECT_EQ(log.Entries()[0].level, c.level) << c.name;
        EXPECT_EQ(log.Entries()[0].message, c.line) << c.name;
    }
}

} // namespace
