/*
 * Tests the process-wide UTC clock against a local UDP time server and a fake HTTP backend. A
 * synchronisation first asks the connectivity check, then the time server, then the backend, and
 * falls back to the device clock, marked local, when neither gives a usable time. The fixture
 * scripts each of these sources, and the tests step frames until the exchange ends before they
 * read the static clock state. Because that state outlives a single clock object, it is reset
 * before and after each test. Ticking, pausing, retrying and replacing the clock are checked in
 * simulated game time.
 */
#include "foundation/time/UTCTime.h"

#include "../net/BackendTest.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Worker.h"
#include "engine/time/Time.h"
#include "foundation/FoundationComponents.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/utils/TimeUtil.h"
#include "support/LocalUdpResponder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

using engine::Bytes;
using OstrelLib::Utils::ConnectivityCheck;
using OstrelLib::Utils::NetSettings;
using OstrelLib::Utils::TimeUtil;
using testing_support::BackendAnswer;
using testing_support::RecordedRequest;

namespace {

// 70 years of 365 days plus 17 leap days are 25567 days, and 25567 * 86400 = 2208988800.
constexpr std::int64_t NtpEpochOffset = 2208988800; // seconds from 1900 to 1970
// The even value matters to the rounding cases: Base plus half a second rounds down to Base, while
// Base + 1 plus half a second rounds up to Base + 2.
constexpr std::int64_t Base = 1767225600;           // 2026-01-01 00:00:00 UTC, an even second
constexpr const char* TimePath = "/Prod/get_utc_time.php";

// The defaults describe an acceptable server answer, so a test names only the field it wants to
// spoil.
struct NtpFields {
    std::int64_t unixSeconds = Base;
    std::uint32_t fraction = 0;
    int leap = 0;
    int mode = 4;
    int stratum = 2;
    std::size_t size = 48;
};

// The transmit timestamp of the request the table's answers reply to.
const Bytes Origin = {0x9e, 0x01, 0x77, 0x42, 0x13, 0xc0, 0xfe, 0x5a};

// Builds an answer of the requested size with the echoed origin in bytes 24 to 31 and the transmit
// time in bytes 40 to 47. Parts that do not fit are left out or cut off, which allows short
// packets, but the size must be at least 2 because the first two bytes are written
// unconditionally.
Bytes NtpAnswer(NtpFields fields = {}, const Bytes& origin = Origin) {
    Bytes answer(fields.size, 0);
    if (answer.size() >= 24 + origin.size()) {
        std::copy(origin.begin(), origin.end(), answer.begin() + 24);
    }
    // Writes the value with its highest byte first and stops at the end of the packet. For
    // example, 0x80000000 becomes 80 00 00 00, and in a 47-byte answer the last fraction byte is
    // dropped.
    const auto put = [&](std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4 && offset + i < answer.size(); ++i) {
            answer[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    };
    // Packs leap into the top two bits, version 3 into the next three and mode into the lowest
    // three. The defaults give 0x1C; leap 3 gives 0xDC.
    answer[0] = static_cast<std::uint8_t>(fields.leap << 6 | 3 << 3 | fields.mode);
    answer[1] = static_cast<std::uint8_t>(fields.stratum);
    // Truncated to 32 bits, as the protocol wraps its seconds (era 1 begins on 2036-02-07).
    put(40, fields.unixSeconds == 0 ? 0 : static_cast<std::uint32_t>(fields.unixSeconds + NtpEpochOffset));
    put(44, fields.fraction);
    return answer;
}

// The two-second margin covers the time that passes between the clock's reading and this one.
bool IsDeviceTime(std::int64_t time) {
    return std::abs(time - TimeUtil::GetUnixTimeStamp()) <= 2;
}

class UTCTimeTest : public foundation_tests::BackendTest {
protected:
    // The settings point to the local responder before any test creates a clock, so a
    // synchronisation talks to the responder and not to a public time server.
    void SetUp() override {
        BackendTest::SetUp();
        NetSettings& settings = NetSettings::Instance();
        settings.ntpHost = "127.0.0.1";
        settings.ntpPort = responder.Port();
        ResetClock();
    }
    void TearDown() override {
        ResetClock(); // a clock this test made is reset by the engine's shutdown instead
        ConnectivityCheck::Install(nullptr);
        BackendTest::TearDown();
    }

    // The clock's state is shared by the whole process: creating and destroying a clock resets it. The clock is
    // created offline, so it sends nothing.
    static void ResetClock() {
        // Install returns the check that was in place, and it goes back after the reset so that
        // the offline stub does not leak into the test.
        auto previous = ConnectivityCheck::Install([](bool, bool, bool) -> engine::Task<bool> { co_return false; });
        engine::DestroyNow(&CreateClock().GetSceneObject());
        ConnectivityCheck::Install(previous);
    }

    // Takes the lock because the responder's callback reads the same value. An empty optional
    // makes the server stay silent.
    void NtpAnswers(std::optional<Bytes> answer) {
        std::lock_guard lock(ntpMutex);
        ntpAnswer = std::move(answer);
    }
    // The handler copies status and body, since it is called after this method has returned.
    void BackendAnswers(int status, std::string body) {
        backend.On("GET", TimePath, [=](const RecordedRequest&) { return BackendAnswer{status, body}; });
    }
    static UTCTime& CreateClock() { return engine::SceneObject::Create("Clock").AddComponent<UTCTime>(); }
    // Runs one whole synchronisation. It needs no clock in the scene, as SyncAsync is static, and
    // the task must be complete once the syncing flag has dropped.
    static void Sync() {
        auto task = UTCTime::SyncAsync();
        FinishSync();
        EXPECT_TRUE(task.IsCompleted());
    }
    // A frame at a time, each once the exchange under way has ended: the synchronisation takes the same frames
    // (and so the same game time) however fast the exchanges run.
    static void FinishSync() {
        for (int frame = 0; UTCTime::IsSyncing(); ++frame) {
            // A failed assertion leaves only this helper, not the calling test, which goes on with
            // its own checks.
            ASSERT_LT(frame, MaxSyncFrames) << "the synchronisation does not end";
            ASSERT_TRUE(WaitForWorkers());
            RunFrames(1);
        }
    }
    static constexpr int MaxSyncFrames = 600;
    // Waits, running no frame, until no work runs on a worker thread; false when the limit passed first.
    static bool WaitForWorkers(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // Uses real time, as worker threads run outside the simulated frames. The steady clock
        // keeps the limit right even if the system clock is changed.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (engine::Worker::RunningCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::mutex ntpMutex;
    std::optional<Bytes> ntpAnswer = NtpAnswer();
    // Whether the answer echoes the request's transmit timestamp, as a server's answer to it does.
    bool echoOrigin = true;
    // Declared after the mutex and the answer its callback uses, so it is destroyed before them.
    // The callback works on a copy, and the scripted answer keeps its original bytes for the next
    // request.
    testing_support::LocalUdpResponder responder{[this](const Bytes& request) {
        std::lock_guard lock(ntpMutex);
        std::optional<Bytes> answer = ntpAnswer;
        // An answer of 47 bytes still gets the right origin, so its refusal is due to its length
        // and not to a mismatch. Shorter ones than 32 bytes have no room for it.
        if (answer && echoOrigin && answer->size() >= 32 && request.size() >= 48) {
            std::copy(request.begin() + 40, request.begin() + 48, answer->begin() + 24);
        }
        return answer;
    }};
};

TEST(UTCTimeNtp, AnswersAreCheckedAndTheirTransmitTimeRoundedHalfToEven) {
    struct Case {
        const char* what;
        NtpFields fields;
        std::optional<std::int64_t> time;
    };
    // A fraction counts in units of 1 / 2^32 second, so 0x80000000 is exactly half. The era cases
    // follow the 32-bit wrap: 2085978495 + 2208988800 = 4294967295 is the largest value, one
    // second later wraps to 0, which means no time, and the next one to 1, which is read as 2036
    // and not as 1900.
    const Case cases[] = {
        {"whole second", {}, Base},
        {"half a second on an even second", {.fraction = 0x80000000}, Base},
        {"half a second on an odd second", {.unixSeconds = Base + 1, .fraction = 0x80000000}, Base + 2},
        {"499 ms", {.fraction = 0x7FDF3B64}, Base},
        {"501 ms", {.fraction = 0x80418938}, Base + 1},
        {"with an extension field", {.size = 68}, Base},
        {"shorter than 48 bytes", {.size = 47}, std::nullopt},
        {"a client's packet", {.mode = 3}, std::nullopt},
        {"a broadcast", {.mode = 5}, std::nullopt},
        {"a refusal (stratum 0)", {.stratum = 0}, std::nullopt},
        {"an unsynchronised server (stratum 16)", {.stratum = 16}, std::nullopt},
        {"an unsynchronised server (leap 3)", {.leap = 3}, std::nullopt},
        {"no transmit time", {.unixSeconds = 0}, std::nullopt},
        {"a time before 2020", {.unixSeconds = 1546300800}, std::nullopt},
        {"the last second of era 0 (2036-02-07 06:28:15)", {.unixSeconds = 2085978495}, 2085978495},
        {"the first second of era 1 reads as no time (all zero)", {.unixSeconds = 2085978496}, std::nullopt},
        {"one second into era 1", {.unixSeconds = 2085978497}, 2085978497},
        {"a reply in 2040 (era 1)", {.unixSeconds = 2208988800, .fraction = 0x80000000}, 2208988800},
        {"a reply in 2099 (era 1)", {.unixSeconds = 4070908800}, 4070908800},
        {"a time past 2100 (era 1)", {.unixSeconds = 4102444800}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UTCTime::ReadNtpAnswer(NtpAnswer(c.fields), Origin), c.time) << c.what;
    }
    // One flipped bit in the last byte, 0x5a to 0x5b, is enough: all eight bytes have to match.
    Bytes otherOrigin = Origin;
    otherOrigin[7] ^= 1;
    EXPECT_EQ(UTCTime::ReadNtpAnswer(NtpAnswer({}, otherOrigin), Origin), std::nullopt)
        << "an answer to another request";
    EXPECT_EQ(UTCTime::ReadNtpAnswer(NtpAnswer(), Bytes{}), std::nullopt) << "no origin sent";
}

TEST_F(UTCTimeTest, TheClockTakesTheTimeServersTimeFirst) {
    CreateClock();
    // The synchronisation begins as the component is added, before a frame has run.
    EXPECT_TRUE(UTCTime::IsSyncing());
    FinishSync();

    EXPECT_EQ(UTCTime::Time(), Base);
    EXPECT_FALSE(UTCTime::IsLocalTime());
    EXPECT_TRUE(UTCTime::LastSyncTime());
    // The time server's answer was enough, so the backend is not asked at all.
    EXPECT_EQ(RequestsTo(TimePath), 0);
    ASSERT_EQ(responder.Received().size(), 1u);
    const Bytes query = responder.Received()[0];
    ASSERT_EQ(query.size(), 48u);
    // 0x1B is leap 0, version 3 and mode 3, a client's request, in the same bit layout that
    // NtpAnswer uses.
    EXPECT_EQ(query[0], 0x1B);
    EXPECT_TRUE(std::all_of(query.begin() + 1, query.begin() + 40, [](std::uint8_t b) { return b == 0; }));
    EXPECT_FALSE(std::all_of(query.begin() + 40, query.end(), [](std::uint8_t b) { return b == 0; }))
        << "the transmit timestamp the answer must echo";
}

TEST_F(UTCTimeTest, AnAnswerToAnotherRequestIsRefused) {
    // 100 seconds later than Base, so the result shows which source the time came from.
    BackendAnswers(200, "1767225700");
    echoOrigin = false;
    // Clears the time first, so a value left from before cannot pass for a fresh result.
    UTCTime::SetTime(0);
    Sync();
    EXPECT_EQ(UTCTime::Time(), 1767225700) << "the backend's time, not the stray answer's";
    EXPECT_EQ(RequestsTo(TimePath), 1);
}

TEST_F(UTCTimeTest, AnUnusableTimeServerFallsBackToTheBackend) {
    // The blank and the line break around the number check that the body is trimmed before it is
    // parsed.
    BackendAnswers(200, " 1767225700\n");
    const std::optional<Bytes> answers[] = {std::nullopt, // silent: the 2 s receive limit
                                            NtpAnswer({.size = 47}),
                                            NtpAnswer({.mode = 3}),
                                            NtpAnswer({.stratum = 0}),
                                            NtpAnswer({.unixSeconds = 0}),
                                            NtpAnswer({.unixSeconds = 1546300800})};
    int requests = 0;
    for (const auto& answer : answers) {
        NtpAnswers(answer);
        UTCTime::SetTime(0);
        Sync();
        EXPECT_EQ(UTCTime::Time(), 1767225700);
        EXPECT_FALSE(UTCTime::IsLocalTime());
        // The running count demands exactly one backend request for each refused answer: no round
        // may skip the backend or ask it twice.
        EXPECT_EQ(RequestsTo(TimePath), ++requests);
    }
    EXPECT_EQ(backend.LastRequest(TimePath)->Query("cihaz"), DeviceIdBase64);
}

TEST_F(UTCTimeTest, TheBackendsTimeIsReadAsA64BitDecimalOrMinusOne) {
    struct Case {
        int status;
        std::string body;
        std::int64_t result;
    };
    // 2147483648 is one more than a signed 32-bit integer holds. A body counts only as a whole, so
    // "12.5" is not cut to 12, and an error status makes even a good number -1. Here -5 comes back
    // as parsed; whether a time is believable is decided in the full synchronisation.
    const Case cases[] = {{200, "1767225600", 1767225600},
                          {200, "2147483648", 2147483648},
                          {200, "9999999999", 9999999999},
                          {200, "-5", -5},
                          {200, "abc", -1},
                          {200, "12.5", -1},
                          {200, "", -1},
                          {200, " \n", -1},
                          {500, "1767225600", -1},
                          {404, "1767225600", -1}};
    for (const Case& c : cases) {
        BackendAnswers(c.status, c.body);
        auto task = UTCTime::SyncManually();
        EXPECT_EQ(Finish(task), c.result) << c.status << " '" << c.body << "'";
        EXPECT_FALSE(UTCTime::IsSyncing());
    }
}

TEST_F(UTCTimeTest, WithoutAUsableServerTimeTheClockRunsOnTheDeviceClockMarkedLocal) {
    // Stratum 0 rules out the time server for the whole test and leaves each round to the
    // backend's body.
    NtpAnswers(NtpAnswer({.stratum = 0}));
    // The last four are valid numbers but not believable times: 1500000000 lies in 2017, before
    // the 2020 limit, and 9999999999 lies far beyond 2100.
    const std::string bodies[] = {"abc", "", "0", "-5", "1500000000", "9999999999"};
    for (const std::string& body : bodies) {
        BackendAnswers(200, body);
        // Starts each round from a value that is not marked local by the previous round's result,
        // so the fallback has to set both time and mark again.
        UTCTime::SetTime(Base);
        Sync();
        EXPECT_TRUE(IsDeviceTime(UTCTime::Time())) << body;
        EXPECT_TRUE(UTCTime::IsLocalTime()) << body;
        EXPECT_FALSE(UTCTime::IsSyncing());
    }

    BackendAnswers(200, "4102444799"); // 2099-12-31: past the 32-bit range, still believed
    Sync();
    EXPECT_EQ(UTCTime::Time(), 4102444799);
    EXPECT_FALSE(UTCTime::IsLocalTime());
}

TEST_F(UTCTimeTest, AFailedBackendQueryNeverLeavesTheBootWaiting) {
    NtpAnswers(NtpAnswer({.size = 10}));
    // Covers two kinds of failure: a backend that answers with status 500, and a base URL that
    // does not lead to the fixture's backend.
    for (const std::string& url : {backend.BaseUrl(), std::string("http://127.0.0.1:1")}) {
        BackendAnswers(500, "down");
        NetSettings::Instance().backendUrl = url;
        engine::SceneObject& holder = engine::SceneObject::Create("Clock");
        holder.AddComponent<UTCTime>();
        // Has to follow AddComponent: the wait only waits for a synchronisation that is already
        // under way.
        auto boot = UTCTime::WaitForSync();

        Finish(boot);
        EXPECT_FALSE(UTCTime::IsSyncing()) << url;
        EXPECT_TRUE(UTCTime::IsLocalTime()) << url;
        // Only the first clock is active, so this one must go before the next round creates its
        // own.
        engine::DestroyNow(&holder);
    }
}

TEST_F(UTCTimeTest, AFailureInsideASynchronisationClearsTheSyncingFlag) {
    // The co_return behind the throw is never reached, but it makes the lambda a coroutine. The
    // exception then passes through the task and does not escape from the plain call.
    ConnectivityCheck::Install([](bool, bool, bool) -> engine::Task<bool> {
        throw std::runtime_error("dialog failed");
        co_return true;
    });
    testing_support::LogCapture log;
    Sync();
    EXPECT_FALSE(UTCTime::IsSyncing());
    EXPECT_TRUE(UTCTime::IsLocalTime());
    EXPECT_TRUE(IsDeviceTime(UTCTime::Time()));
    EXPECT_TRUE(log.Contains("dialog failed"));
}

TEST_F(UTCTimeTest, OfflineTheClockRunsOnDeviceTimeAndRetriesOnceMoreThan30SecondsHavePassed) {
    int checks = 0;
    bool online = false;
    ConnectivityCheck::Install([&](bool required, bool showLoadingUI, bool useManualPortal) -> engine::Task<bool> {
        // Pins the arguments the clock passes: a required connection, with neither a loading
        // display nor the manual portal.
        EXPECT_TRUE(required);
        EXPECT_FALSE(showLoadingUI);
        EXPECT_FALSE(useManualPortal);
        ++checks;
        co_return online;
    });
    CreateClock();
    RunFrames(1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(UTCTime::IsLocalTime());
    EXPECT_TRUE(IsDeviceTime(UTCTime::Time()));
    // Being offline must stop the synchronisation before either source is contacted.
    EXPECT_TRUE(responder.Received().empty());
    EXPECT_EQ(RequestsTo(TimePath), 0);

    // Still under the 30-second limit, so no new check. The next 3 seconds cross it and bring the
    // count to 2.
    RunSeconds(28.5f); // 28.5 s
    EXPECT_EQ(checks, 1);
    RunSeconds(3.0f); // 31.5 s
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(UTCTime::IsLocalTime());

    online = true;
    // Stops on the frame where the retry starts; the 31-second window is just longer than the
    // retry interval. FinishSync can then wait for the exchange itself.
    ASSERT_TRUE(engine::GameFrame::RunUntil([] { return UTCTime::IsSyncing(); }, engine::GameFrame::In(31.0f)));
    FinishSync();
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(UTCTime::IsLocalTime());
    EXPECT_EQ(UTCTime::Time(), Base);
}

TEST_F(UTCTimeTest, TheClockTicksOncePerSecondOfRealTimeWhateverTheTimeScale) {
    CreateClock();
    FinishSync();
    // At scale 0 scaled time stands still, so a tick that depended on it would never come.
    engine::Time::SetTimeScale(0);
    // Each one-second wait ends on the first frame a second after it began.
    RunSeconds(10.5f);
    // Ten waits have ended and an eleventh is under way. The extra half second leaves room for the
    // frames by which the waits overrun.
    EXPECT_EQ(UTCTime::Time(), Base + 10);
    EXPECT_EQ(UTCTime::TimeMS(), (Base + 10) * 1000);
    // Reaching the moment exactly counts as passed, in seconds and in milliseconds: Base * 1000 +
    // 10000 equals the current time.
    EXPECT_TRUE(UTCTime::IsPassTime(Base + 10, 0));
    EXPECT_FALSE(UTCTime::IsPassTime(Base + 11, 0));
    EXPECT_TRUE(UTCTime::IsPassTimeMS(Base * 1000, 10000));
}

TEST_F(UTCTimeTest, AResumeAddsTheTimeSpentPausedAtOnce) {
    CreateClock();
    FinishSync();
    engine::Application::RaisePause(true);
    RunSeconds(600.0f); // away for 600 s
    // Frames keep running during the pause, yet the clock must not tick, or the resume would count
    // the same 600 seconds twice.
    EXPECT_EQ(UTCTime::Time(), Base);
    engine::Application::RaisePause(false);
    // Read without running a frame, so the jump happens inside the resume event itself.
    EXPECT_EQ(UTCTime::Time(), Base + 600);
    RunSeconds(1.0f);
    EXPECT_EQ(UTCTime::Time(), Base + 601);
}

TEST_F(UTCTimeTest, AResumeWithoutAPauseSeenAddsNothing) {
    // The pause is raised before the clock exists, so the clock has no start time from which to
    // measure an absence.
    engine::Application::RaisePause(true);
    CreateClock();
    FinishSync();
    engine::Application::RaisePause(false);
    EXPECT_EQ(UTCTime::Time(), Base);
}

TEST_F(UTCTimeTest, ATimeReadBeforeTheClockExistsIsLocalAndTheClockStillSynchronises) {
    // Reading the time without a clock gives device time marked local. That early reading must not
    // count as a synchronisation, or the new clock would keep it.
    EXPECT_TRUE(IsDeviceTime(UTCTime::Time()));
    EXPECT_TRUE(UTCTime::IsLocalTime());

    CreateClock();
    FinishSync();
    EXPECT_EQ(UTCTime::Time(), Base);
    EXPECT_FALSE(UTCTime::IsLocalTime());
}

TEST_F(UTCTimeTest, OnlyTheFirstClockIsActiveAndARecreatedClockTicksAlone) {
    UTCTime& first = CreateClock();
    FinishSync();
    UTCTime& second = CreateClock();
    EXPECT_EQ(UTCTime::Instance(), &first);
    // Destroying the inactive clock must leave the shared state alone; the active one keeps both
    // its role and its time.
    engine::DestroyNow(&second.GetSceneObject());
    EXPECT_EQ(UTCTime::Instance(), &first);
    EXPECT_EQ(UTCTime::Time(), Base);

    RunSeconds(0.5f); // the first clock's loop is half-way through a wait
    engine::DestroyNow(&first.GetSceneObject());
    EXPECT_EQ(UTCTime::Instance(), nullptr);
    EXPECT_FALSE(UTCTime::IsAwake());
    EXPECT_FALSE(UTCTime::IsTicking());
    EXPECT_FALSE(UTCTime::LastSyncTime());

    CreateClock();
    FinishSync();
    // One loop ticks five times in 5.5 seconds. A loop surviving from the first clock would add
    // ticks and push the time past Base + 5.
    RunSeconds(5.5f);
    EXPECT_EQ(UTCTime::Time(), Base + 5) << "the destroyed clock's loop must not tick the new one";
    EXPECT_TRUE(UTCTime::IsTicking());
}

TEST_F(UTCTimeTest, SceneDataCanPlaceTheClock) {
    // Registration has to come first, because the registry finds the type by its name.
    OstrelLib::RegisterFoundationComponents();
    auto made = engine::ComponentRegistry::Create(UTCTime::TypeName);
    EXPECT_NE(dynamic_cast<UTCTime*>(made.get()), nullptr);
}

TEST_F(UTCTimeTest, WaitForSyncWaitsOnlyWhileTheActiveClockSynchronises) {
    // No clock is active, so the wait is complete at once without running a frame.
    auto idle = UTCTime::WaitForSync();
    EXPECT_TRUE(idle.IsCompleted());

    bool released = false;
    // Holds the synchronisation open until the test sets the flag, which keeps it in the waiting
    // state for as long as needed.
    ConnectivityCheck::Install([&](bool, bool, bool) -> engine::Task<bool> {
        engine::WaitUntil release([&] { return released; });
        co_await release;
        co_return true;
    });
    CreateClock();
    auto boot = UTCTime::WaitForSync();
    // The call made during a running synchronisation returns finished and starts nothing, while
    // the first wait stays open.
    auto again = UTCTime::SyncAsync();
    EXPECT_TRUE(again.IsCompleted()) << "a second synchronisation is a no-op";
    RunFrames(10);
    EXPECT_FALSE(boot.IsCompleted());

    released = true;
    Finish(boot);
    EXPECT_EQ(UTCTime::Time(), Base);
}

} // namespace
