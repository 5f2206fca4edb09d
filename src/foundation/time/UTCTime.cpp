/*
 * Keeps the game time as one static count of seconds that a detached loop advances. The first
 * component created starts that loop, which synchronises while the time is unset or local: NTP
 * first, then the backend, then the device clock. Coroutines can outlive the component that
 * started them, so each remembers the generation it began in and leaves the shared state alone
 * once ResetClock has raised it.
 */
#include "foundation/time/UTCTime.h"

#include "engine/core/Log.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/device/Application.h"
#include "engine/net/Udp.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/net/NetSettings.h"
#include "foundation/net/RequestUtil.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/TimeUtil.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

using OstrelLib::Utils::ConnectivityCheck;
using OstrelLib::Utils::DebugUtil;
using OstrelLib::Utils::NetSettings;
using OstrelLib::Utils::RequestUtil;
using OstrelLib::Utils::TimeUtil;

namespace {

// An NTP packet without extensions has 48 bytes. Its timestamps take 8 bytes each: 32 bits of
// seconds since 1900, then 32 bits of fraction, both big-endian.
constexpr std::size_t NtpPacketSize = 48;
constexpr std::size_t NtpOriginOffset = 24;
constexpr std::size_t NtpTransmitOffset = 40;
constexpr std::size_t NtpTimestampSize = 8;
// NTP seconds wrap every 2^32 s; the first wrap is on 2036-02-07. Within the plausible window (2020-2100) a count
// below 2^31 (1968 in era 0) can only mean era 1.
constexpr std::uint64_t NtpEraSeconds = 0x100000000ULL;
constexpr std::uint64_t NtpHalfEraSeconds = 0x80000000ULL;
constexpr int NtpConnectTimeoutMs = 3000;
constexpr int NtpReceiveTimeoutMs = 2000;
constexpr std::int64_t Year2020 = 1577836800;
constexpr std::int64_t Year2100 = 4102444800;

// Reads four bytes without a bounds check, so the caller must have checked the length.
std::uint64_t ReadBigEndian32(const engine::Bytes& bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}

// A decimal count of seconds, in 64 bits so that times after 2038 still read.
std::int64_t ParseSeconds(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: a trailing space or line break leaves `stop` short of `end`
    // and gives -1.
    return error == std::errc() && stop == end && !text.empty() ? value : -1;
}

// Failures inside the clock are not the player's business, but a fault must not vanish without a trace.
void LogFailure(const char* what) {
    try {
        // Rethrows the exception being handled to sort it by type. Call this only from a catch
        // block, since a bare throw with no active exception ends the program.
        throw;
    } catch (const engine::OperationCanceledException&) {
        // the engine is shutting down
    } catch (const std::exception& error) {
        engine::Log::Error("The game clock {}: {}", what, error.what());
    } catch (...) {
        engine::Log::Error("The game clock {}: unknown failure", what);
    }
}

} // namespace

std::int64_t UTCTime::Time() {
    // Zero means unset, here and in TickLoop.
    if (_time == 0) {
        UseDeviceTime();
    }
    return _time;
}

// Leaves isLocalTime as it was, so a clock marked as local may still replace this value at its
// next synchronisation.
void UTCTime::SetTime(std::int64_t seconds) {
    _time = seconds;
}

void UTCTime::UseDeviceTime() {
    _time = TimeUtil::GetUnixTimeStamp();
    isLocalTime = true;
}

double UTCTime::RealTime() {
    return engine::Time::RealtimeSinceStartup();
}

bool UTCTime::IsPlausible(std::int64_t seconds) {
    return seconds >= Year2020 && seconds < Year2100;
}

engine::Bytes UTCTime::NewNtpOrigin() {
    return engine::SecureRandom::Bytes(NtpTimestampSize);
}

std::optional<std::int64_t> UTCTime::ReadNtpAnswer(const engine::Bytes& answer, const engine::Bytes& origin) {
    // The lengths are checked before any byte is read. A server copies the request's transmit
    // timestamp into the origin field, so a mismatch means the packet answers something else.
    if (answer.size() < NtpPacketSize || origin.size() != NtpTimestampSize ||
        !std::equal(origin.begin(), origin.end(), answer.begin() + NtpOriginOffset)) {
        return std::nullopt;
    }
    // The first byte packs leap (2 bits), version (3) and mode (3). For example, 0x1C is 00 011
    // 100: leap 0, version 3, mode 4, a server's answer. 0xDC has leap 3 and is refused.
    const int leap = answer[0] >> 6;
    const int mode = answer[0] & 0x07;
    const int stratum = answer[1];
    // Leap indicator 3 and stratum 0 (a refusal) or 16 and above mean the server itself is not synchronised.
    if (mode != 4 || leap == 3 || stratum == 0 || stratum > 15) {
        return std::nullopt;
    }
    const std::uint64_t stamp = ReadBigEndian32(answer, NtpTransmitOffset);
    const std::uint64_t fraction = ReadBigEndian32(answer, NtpTransmitOffset + 4);
    // An all-zero timestamp means the time is unknown. It has to be refused here, because the era
    // rule below would turn it into a plausible date in 2036.
    if (stamp == 0 && fraction == 0) {
        return std::nullopt;
    }
    // A stamp of 100 becomes 4294967396, a moment in 2036, while 3900000000 stays as it is and
    // falls in 2023.
    const std::uint64_t seconds = stamp < NtpHalfEraSeconds ? stamp + NtpEraSeconds : stamp;
    // The fraction counts units of 1/2^32 s, so 0x80000000 gives 500 ms. The products fit easily
    // in 64 bits.
    const std::uint64_t milliseconds = seconds * 1000 + (fraction * 1000) / 0x100000000ULL;
    const std::int64_t unix = TimeUtil::CreateUTCTime(static_cast<std::int64_t>(milliseconds));
    return IsPlausible(unix) ? std::optional(unix) : std::nullopt;
}

engine::Task<void> UTCTime::WaitForSync() {
    // Also true when no clock is awake, so destroying the clock releases those who wait for it.
    engine::WaitUntil done([] { return !(awake && isSyncing); });
    co_await done;
}

engine::Task<void> UTCTime::SyncAsync() {
    if (isSyncing) {
        co_return;
    }
    co_await Synchronise(generation);
}

engine::Task<void> UTCTime::Synchronise(std::uint64_t startGeneration) {
    // Asked again after the awaits, since the clock may have been destroyed during any of them.
    const auto current = [startGeneration] { return startGeneration == generation; };
    isSyncing = true;
    // Taken at the start and kept after a failure, so the retry delay in TickLoop runs from the
    // beginning of the attempt.
    lastSyncTime = static_cast<float>(RealTime());
    std::optional<std::int64_t> serverTime;
    try {
        if (co_await ConnectivityCheck::GetStatusWithDialog(true, false, false) && current()) {
            serverTime = co_await QueryNtp();
            if (!serverTime && current()) {
                const std::int64_t backendTime = co_await SyncManually();
                // The backend's -1 for a failure is refused by this test too.
                if (IsPlausible(backendTime)) {
                    serverTime = backendTime;
                }
            }
        }
    } catch (...) {
        LogFailure("could not synchronise");
    }
    // A clock destroyed meanwhile was reset; its successor must not take this result.
    if (!current()) {
        co_return;
    }
    if (serverTime) {
        _time = *serverTime;
        isLocalTime = false;
    } else {
        // Marks the time as local, which is what makes TickLoop try again later.
        UseDeviceTime();
    }
    isSyncing = false;
}

engine::Task<std::optional<std::int64_t>> UTCTime::QueryNtp() {
    const NetSettings& settings = NetSettings::Instance();
    // With no host set, the empty result sends Synchronise on to the backend.
    if (settings.ntpHost.empty()) {
        co_return std::nullopt;
    }
    engine::Bytes request(NtpPacketSize, 0);
    request[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    const engine::Bytes origin = NewNtpOrigin();
    if (origin.size() != NtpTimestampSize) {
        co_return std::nullopt;
    }
    // The random bytes go out in the transmit field at offset 40 and come back in the origin field
    // at offset 24, where ReadNtpAnswer compares them.
    std::copy(origin.begin(), origin.end(), request.begin() + NtpTransmitOffset);
    const engine::UdpResult result = co_await engine::Udp::Exchange(settings.ntpHost, settings.ntpPort, request,
                                                                    NtpConnectTimeoutMs, NtpReceiveTimeoutMs);
    if (!result.reply) {
        DebugUtil::Log("NTP: " + result.error);
        co_return std::nullopt;
    }
    const auto time = ReadNtpAnswer(*result.reply, origin);
    if (!time) {
        DebugUtil::Log("NTP: the answer is not a usable time");
    }
    co_return time;
}

// Only reads the time: it neither stores it nor checks that it is plausible, which Synchronise
// does. It raises isSyncing itself because it can also be called on its own.
engine::Task<std::int64_t> UTCTime::SyncManually() {
    const std::uint64_t startGeneration = generation;
    isSyncing = true;
    std::int64_t backendTime = -1;
    try {
        std::string url = NetSettings::Instance().backendUrl + BackendTimePath;
        const RequestUtil::WebResponse response =
            co_await RequestUtil::GetData(std::move(url), std::nullopt, BackendTimeoutSeconds);
        if (!response.IsError() && !response.IsEmpty()) {
            backendTime = ParseSeconds(*response.text);
        }
    } catch (...) {
        LogFailure("could not read the backend's time");
    }
    // Cleared on every way out, failures included: the boot sequence waits for it.
    if (startGeneration == generation) {
        isSyncing = false;
    }
    co_return backendTime;
}

void UTCTime::TickClock() {
    // A second loop would advance the clock two seconds per second.
    if (!ticking) {
        TickLoop(generation).Forget();
    }
}

engine::Task<void> UTCTime::TickLoop(std::uint64_t startGeneration) {
    const auto running = [startGeneration] { return awake && startGeneration == generation; };
    try {
        while (running()) {
            ticking = true;
            if (isSyncing) {
                co_await WaitForSync();
            }
            // The clock may have gone during the wait, so this is tested again.
            if (running() && (_time == 0 || isLocalTime)) {
                // If the last attempt began at 100 s, a turn at 120 s does not try again, but one
                // at 130.5 s does.
                if (!lastSyncTime || RealTime() - *lastSyncTime > RetryAfterSeconds) {
                    co_await SyncAsync();
                } else if (_time == 0) {
                    UseDeviceTime();
                }
            }
            // Unscaled, so slow motion or a time scale of zero does not hold back the clock.
            co_await engine::Delay(1.0f, engine::DelayType::Unscaled);
            // The time spent paused is added once, on resume; a platform that keeps running frames meanwhile
            // must not count it twice.
            if (running() && !engine::Application::IsPaused()) {
                // Goes through Time() so that an unset clock starts from the device time instead
                // of counting up from zero.
                _time = Time() + 1;
            }
        }
    } catch (...) {
        LogFailure("stopped ticking");
    }
    // After a reset the flag may already belong to the loop of the next clock.
    if (startGeneration == generation) {
        ticking = false;
    }
}

void UTCTime::OnCreate() {
    // A further component stays passive, with no pause handler and no loop, and OnDestroy ignores
    // it in the same way.
    if (instance != nullptr) {
        return;
    }
    instance = this;
    awake = true;
    pauseHandler = engine::Application::AddPauseHandler([this](bool paused) { paused ? OnPause() : OnResume(); });
    TickClock();
}

void UTCTime::OnDestroy() {
    if (instance != this) {
        return;
    }
    // The handler captures this component, so it must not outlive it.
    engine::Application::RemovePauseHandler(pauseHandler);
    ResetClock();
}

void UTCTime::ResetClock() {
    instance = nullptr;
    awake = false;
    ticking = false;
    isLocalTime = false;
    isSyncing = false;
    _time = 0;
    lastSyncTime.reset();
    // Makes loops and synchronisations still suspended see that they are out of date when they
    // resume.
    ++generation;
}

void UTCTime::OnPause() {
    if (ticking) {
        _lastPauseStartTime = static_cast<float>(RealTime());
    }
}

void UTCTime::OnResume() {
    // A resume without a pause seen before it has no time away to add.
    if (ticking && _lastPauseStartTime) {
        // Whole seconds only: 12.7 s away adds 12. The exchange empties the start time, so a
        // second resume adds nothing.
        _time = Time() + static_cast<std::int64_t>(RealTime() - *std::exchange(_lastPauseStartTime, std::nullopt));
    }
}
