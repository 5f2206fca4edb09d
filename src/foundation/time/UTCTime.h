#pragma once

#include "engine/core/Component.h"
#include "engine/core/StaticState.h"
#include "engine/crypto/Bytes.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <optional>

// The game clock: whole seconds since 1970-01-01 UTC, read by every timer of the game. It is taken from the time
// server (NTP), else from the backend, else from the device clock, and then ticks once a second and catches up
// after the application was paused. While it runs on device time it keeps trying to synchronise.
//
// The first clock component created becomes the active one; the boot sequence awaits WaitForSync before it goes
// on. Main thread only.
class UTCTime : public engine::Component {
public:
    // The clock's name in scene data.
    static constexpr const char* TypeName = "UTCTime";
    static constexpr double RetryAfterSeconds = 30;
    static constexpr int BackendTimeoutSeconds = 20;
    static constexpr const char* BackendTimePath = "/Prod/get_utc_time.php";

    // The current game time. When unset it starts from the device clock, marked as local time so that a clock
    // created later still synchronises.
    static std::int64_t Time();
    static void SetTime(std::int64_t seconds);
    static std::int64_t TimeMS() { return Time() * 1000; }
    static bool IsPassTime(std::int64_t time, int passSeconds) { return Time() - time >= passSeconds; }
    static bool IsPassTimeMS(std::int64_t timeMs, std::int64_t ms) { return TimeMS() - timeMs >= ms; }

    static UTCTime* Instance() { return instance; }
    static bool IsAwake() { return awake; }
    static bool IsTicking() { return ticking; }
    // True while the value comes from the device clock rather than network time.
    static bool IsLocalTime() { return isLocalTime; }
    static bool IsSyncing() { return isSyncing; }
    // Real time since start at which the last synchronisation began; empty when none has.
    static std::optional<float> LastSyncTime() { return lastSyncTime; }

    // Completes once no synchronisation of the active clock runs, tested once per frame.
    static engine::Task<void> WaitForSync();
    // One synchronisation: the time server, else the backend, else the device clock. A call while one runs
    // returns at once.
    static engine::Task<void> SyncAsync();
    // The backend's time in Unix seconds, or -1.
    static engine::Task<std::int64_t> SyncManually();
    // Starts the once-a-second tick loop; it runs while the active clock lives.
    static void TickClock();

    // The 8-byte transmit timestamp of a request: random, so only the answer to this request echoes it.
    static engine::Bytes NewNtpOrigin();
    // The server's transmit time of an NTP answer in Unix seconds, or nothing when the answer is not a usable one
    // or not the answer to the request that carried `origin` as its transmit timestamp.
    static std::optional<std::int64_t> ReadNtpAnswer(const engine::Bytes& answer, const engine::Bytes& origin);
    // Whether a time from a server can be believed: after 2020 and before 2100.
    static bool IsPlausible(std::int64_t seconds);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static engine::Task<void> TickLoop(std::uint64_t generation);
    static engine::Task<void> Synchronise(std::uint64_t generation);
    static engine::Task<std::optional<std::int64_t>> QueryNtp();
    static void UseDeviceTime();
    static double RealTime();
    // Forgets the clock, its time and its last synchronisation; the game's shutdown does it too.
    static void ResetClock();

    // Only the active clock listens to pause and resume.
    void OnPause();
    void OnResume();

    static inline UTCTime* instance = nullptr;
    static inline bool awake = false;
    static inline bool ticking = false;
    static inline bool isLocalTime = false;
    static inline std::int64_t _time = 0;
    static inline std::optional<float> lastSyncTime;
    static inline bool isSyncing = false;
    // Bumped when the active clock goes, so loops and synchronisations of a destroyed clock leave the next alone.
    static inline std::uint64_t generation = 0;
    static inline const bool clockResetRegistered = engine::StaticState::AddReset(&UTCTime::ResetClock);

    // Real time since start when the application was last paused; empty once a resume has used it.
    std::optional<float> _lastPauseStartTime;
    std::uint64_t pauseHandler = 0;
};
