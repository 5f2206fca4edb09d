/*
 * Probes a list of check pages one after another and keeps the verdict in static state that
 * callers read through IsOnline. TestPortal walks the list from `_ind`, TryEntry fetches and
 * judges one page, and EndRun stamps the time from which the verdict's age is counted. The index
 * of a page that passes an ordinary run goes into the player's data, and OnInitialize starts from
 * it.
 */
#include "online/net/NetChecker.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/net/Http.h"
#include "engine/net/NetworkRoute.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/time/Time.h"
#include "foundation/net/NetSettings.h"
#include "foundation/utils/DebugUtil.h"

#include <algorithm>
#include <exception>

namespace Module::Online {

namespace {

constexpr const char* SuccessPage = "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>";

[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] { NetChecker::ResetShared(); });

double Now() {
    return engine::Time::RealtimeSinceStartup();
}

// A device with no way out to the internet; a backend on this machine is always within reach.
bool DeviceReachable() {
    if (!engine::Application::InternetReachable()) {
        return false;
    }
    // A loopback backend skips only the route test; the reachability test above applies to it too.
    return OstrelLib::Utils::NetSettings::Instance().BackendIsLoopback() || engine::NetworkRoute::Available();
}

} // namespace

NetChecker::~NetChecker() {
    // The verdict is static and would outlive this object, so it is cleared here.
    _ind = 0;
    ResetShared();
}

std::vector<CaptivePortal> NetChecker::DefaultIosPortals() {
    const std::string check = std::string(CaptivePortal::BackendMark) + "/connection_check.html";
    const std::string success = std::string(CaptivePortal::BackendMark) + "/success.html";
    // Seven entries in all: the first passes on any non-empty body, and the six identical ones
    // after it need the exact success page.
    std::vector<CaptivePortal> portals{{check, "", 200, CaptivePortal::CheckMethod::Random, false}};
    for (int i = 1; i < 7; ++i) {
        portals.emplace_back(success, SuccessPage, 200, CaptivePortal::CheckMethod::Response, false);
    }
    return portals;
}

bool NetChecker::Deserialize(const engine::Json& data) {
    debug = engine::JsonValue(data, "debug", debug);
    androidPortals = engine::JsonValue(data, "androidPortals", androidPortals);
    iosPortals = engine::JsonValue(data, "iosPortals", iosPortals);
    return true;
}

void NetChecker::OnInitialize() {
    Resource::OnInitialize();
    try {
        // A damaged save's negative index counts as the first entry.
        _ind = std::max(0, PlayerDB::Misc().lastStablePortal);
    } catch (const std::exception&) {
    }
}

bool NetChecker::IsOnline() {
    if (!DeviceReachable()) {
        // Dropped rather than hidden: when the device is reachable again, the answer stays offline
        // until a run passes or SetOnline is called.
        isOnline = false;
        return false;
    }
    if (!isOnline) {
        return false;
    }
    // A run that ended at 100 s counts until just before 160 s. Once expired, the stored flag is
    // false too, so later calls stop at the test above.
    isOnline = _lastStatusCheck > Now() - OnlineSeconds;
    return isOnline;
}

void NetChecker::SetOnline(bool online) {
    // Leaves the time of the last run alone, so a true set more than 60 s after that run is
    // dropped by the next IsOnline.
    isOnline = online;
}

void NetChecker::ResetShared() {
    isOnline = false;
    _lastStatusCheck = 0;
}

bool NetChecker::IsManualPortalOnline() const {
    return IsOnline() && lastManualPortalCheck > 0;
}

// The stored index may lie past the end, for example when the list is shorter than when it was
// saved: 9 with four entries reads entry 1. The zero test avoids a division by zero.
std::int32_t NetChecker::PortalIndex() const {
    const auto count = static_cast<std::int32_t>(androidPortals.size());
    return count == 0 ? _ind : _ind % count;
}

std::int32_t NetChecker::GetManualPortalIndex() {
    // Only a successful search is remembered; with no manual entry the list is searched again on
    // each call.
    if (manualInd >= 0) {
        return manualInd;
    }
    const auto found = std::find_if(androidPortals.begin(), androidPortals.end(),
                                    [](const CaptivePortal& portal) { return portal.manualUrl; });
    if (found == androidPortals.end()) {
        return -1;
    }
    manualInd = static_cast<std::int32_t>(found - androidPortals.begin());
    return manualInd;
}

engine::Task<NetChecker::Attempt> NetChecker::TryEntry(const CaptivePortal& entry) {
    engine::HttpRequest request;
    request.url = entry.ResolvedUrl();
    request.timeoutSeconds = AttemptRealSeconds;
    request.maxBodyBytes = MaxPageBytes;
    OstrelLib::Utils::NetSettings::Instance().Secure(request);
    engine::CancellationTokenSource gameTime;
    gameTime.CancelAfter(AttemptSeconds);
    engine::CancellationTokenSource realTime;
    realTime.CancelAfter(AttemptRealSeconds, engine::DelayType::Unscaled);
    // Ends the request at whichever limit comes first. The sources are locals of the coroutine, so
    // they live through the wait.
    auto limit = engine::CancellationTokenSource::CreateLinked({gameTime.Token(), realTime.Token()});
    try {
        const engine::HttpResponse answer = co_await engine::Http::Send(std::move(request), limit.Token());
        // A transport error is an ordinary failure and lets the run try the next page; an
        // exception becomes Broken, which ends the run.
        if (answer.error != engine::HttpTransportError::None) {
            co_return Attempt::Failed;
        }
        const std::string body(answer.body.begin(), answer.body.end());
        co_return entry.Check(answer.statusCode, body) ? Attempt::Passed : Attempt::Failed;
    } catch (const std::exception& error) {
        if (debug) {
            OstrelLib::Utils::DebugUtil::ErrorFormat(std::string("ERROR: ") + error.what(), {Label, entry.url});
        }
        co_return Attempt::Broken;
    }
}

void NetChecker::EndRun() {
    _lastStatusCheck = Now();
}

engine::Task<bool> NetChecker::TestPortal(bool useManualPortal) {
    const auto count = static_cast<std::int32_t>(androidPortals.size());
    // An ordinary run stops short of the last entry: with four entries and a start at 0 it asks 0,
    // 1 and 2, then rewinds to 0.
    const std::int32_t bound = useManualPortal ? count : count - 1;
    if (useManualPortal) {
        lastManualPortalCheck = static_cast<float>(Now());
    }
    const std::int32_t manual = GetManualPortalIndex();
    // An empty list, or a manual check with no manual entry, has nothing to ask: offline without a request.
    if (count == 0 || (useManualPortal && manual < 0)) {
        isOnline = false;
        EndRun();
        co_return IsOnline();
    }
    // Each entry at most once a run: a manual entry that is not the last would send the rotation back to 0 forever.
    std::vector<bool> tried(static_cast<std::size_t>(count), false);
    for (;;) {
        if (useManualPortal) {
            // Set again on each pass, so after a failure the `tried` test ends the run instead of
            // asking another page.
            _ind = manual;
        } else if (_ind == manual) {
            _ind = 0;
        }
        if (tried[static_cast<std::size_t>(PortalIndex())]) {
            _ind = 0;
            break;
        }
        tried[static_cast<std::size_t>(PortalIndex())] = true;
        // A copy kept in this coroutine, because TryEntry holds it by reference across its wait.
        const CaptivePortal entry = androidPortals[static_cast<std::size_t>(PortalIndex())];
        lastPortal = entry.url;
        if (debug) {
            OstrelLib::Utils::DebugUtil::LogFormatLabel("Checking connection:", Label, {entry.url});
        }
        isOnline = false;
        const Attempt attempt = co_await TryEntry(entry);
        if (attempt == Attempt::Passed) {
            isOnline = true;
            if (!useManualPortal) {
                // Saves the wrapped index, and only for ordinary runs, so a manual check does not
                // change where the next start begins.
                PlayerDB::Misc().lastStablePortal = PortalIndex();
            }
            if (debug) {
                OstrelLib::Utils::DebugUtil::LogFormatLabel("CONNECTED!", Label, {entry.url});
            }
            break;
        }
        if (attempt == Attempt::Broken) {
            // The run ends here, but the next one begins with the following page; PortalIndex
            // wraps the index if it passes the end.
            ++_ind;
            break;
        }
        if (_ind + 1 >= bound) {
            _ind = 0;
            break;
        }
        ++_ind;
    }
    // Must come before IsOnline, which would otherwise measure a fresh pass against the previous
    // run's time and could report offline.
    EndRun();
    co_return IsOnline();
}

} // namespace Module::Online
