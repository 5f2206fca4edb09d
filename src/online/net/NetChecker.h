#pragma once

#include "engine/tasks/Task.h"
#include "foundation/resources/Resource.h"
#include "online/net/CaptivePortal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Module::Online {

// The connectivity probe: fetches check pages whose answer is known, so a captive portal's login page does not
// pass for the internet. "Online" is trusted for 60 s of real time; the page that answered last is saved and tried
// first at the next start. Loaded from the "NetChecker" asset; main thread only.
class NetChecker : public OstrelLib::ResourceSingleton::Resource<NetChecker> {
public:
    static constexpr const char* assetName = "NetChecker";
    static constexpr double OnlineSeconds = 60;
    // An attempt waits 7 s of game time, and never longer than 22 s of real time (a time scale of 0 stops game time).
    static constexpr float AttemptSeconds = 7;
    static constexpr float AttemptRealSeconds = 22;
    // A check page is small; a longer answer fails the attempt.
    static constexpr std::size_t MaxPageBytes = 64 * 1024;
    static constexpr const char* Label = "NETCHECKER";

    bool debug = false;
    // The probe list of this platform.
    std::vector<CaptivePortal> androidPortals;
    // The other platform's list, never read here.
    std::vector<CaptivePortal> iosPortals = DefaultIosPortals();
    std::int32_t _ind = 0;
    std::string lastPortal;
    float lastManualPortalCheck = 0;
    std::int32_t manualInd = -1;

    ~NetChecker() override;

    // False at once without reachability (and the cached answer is forgotten); else the last run's answer while
    // it is younger than 60 s of real time.
    static bool IsOnline();
    static void SetOnline(bool online);
    // Forgets the shared answer and the time of the last run (the asset's end, the game's shutdown).
    static void ResetShared();

    // One probe run; IsOnline as it reads when the run has ended.
    engine::Task<bool> TestPortal(bool useManualPortal = false);

    const std::vector<CaptivePortal>& Portals() const { return androidPortals; }
    bool IsManualPortalOnline() const;

    bool Deserialize(const engine::Json& data) override;
    static std::vector<CaptivePortal> DefaultIosPortals();

protected:
    void OnInitialize() override;

private:
    enum class Attempt { Passed, Failed, Broken };

    std::int32_t PortalIndex() const;
    std::int32_t GetManualPortalIndex();
    engine::Task<Attempt> TryEntry(const CaptivePortal& entry);
    void EndRun();

    static inline bool isOnline = false;
    static inline double _lastStatusCheck = 0;
};

} // namespace Module::Online
