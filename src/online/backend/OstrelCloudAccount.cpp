/*
 * Handles the player's account on the backend: fetching server metadata, asking about bans and
 * forced syncs, requesting a profile deletion and sending logs. GetMetaData decrypts and stores
 * the metadata, copies its numbers into DefaultSettings and then runs the operations queued for
 * this player. The other requests identify the player with ids from the PlayerDB profile and treat
 * a failed or empty answer as false. The times of the last ban check and the last sent log are
 * shared state that spaces the requests out.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerLogData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Utf16Text.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/ParseUtil.h"
#include "online/backend/CloudJson.h"
#include "online/backend/OstrelCloud.h"
#include "online/bugs/PlayerBugReports.h"

#include <algorithm>
#include <exception>

namespace Module::Online {

namespace {

using OstrelLib::Utils::CryptoUtil;
using OstrelLib::Utils::DebugUtil;
using OstrelLib::Utils::RequestUtil;

// A whole percent as a reward factor: 1 + x / 100, kept within 1 and 2.
float Multiplier(std::int32_t percent) {
    // 25 gives 1.25, 150 is capped at 2, and zero or a negative percent gives 1, so the server can
    // raise a reward but not lower it.
    return std::clamp(1.0f + static_cast<float>(percent) / 100.0f, 1.0f, 2.0f);
}

// Zero and negative values mean "not set" and leave the setting as it is. The test comes before
// the cast, so a negative value cannot wrap around in an unsigned setting.
template <typename T, typename V> void OverrideIfPositive(T& setting, V value) {
    if (value >= 1) {
        setting = static_cast<T>(value);
    }
}

// Both arguments must deduce the same T, which is why the fuel capacities below pass a typed
// std::uint8_t instead of a plain number.
template <typename T> void FallBack(T& setting, T fallback) {
    if (setting == 0) {
        setting = fallback;
    }
}

} // namespace

// The result is the up flag of the metadata, which Intro takes as "an update is available". A
// request error, an empty decryption or an exception gives false, so a failing backend does not
// hold the player at the update dialog.
engine::Task<bool> OstrelCloud::GetMetaData() {
    const auto answer = co_await RequestUtil::GetData(Url(MetaDataPath), std::nullopt, MetaDataTimeout);
    if (answer.IsError() || answer.IsEmpty()) {
        DebugUtil::Error(std::string("GetMetaData: request error ") + std::to_string(static_cast<int>(answer.error)));
        co_return false;
    }
    try {
        const std::optional<std::string> text = CryptoUtil::Decrypt(answer.text.value_or(""));
        if (!text || text->empty()) {
            co_return false;
        }
        const std::optional<engine::Json> json = engine::ParseJson(*text);
        ServerMetaData data;
        CloudJson::Read(json.value_or(engine::Json()), data);
        // Stored before the queued operations run, because RunQueuedOperations looks the player up
        // through this member.
        metaData = data;
        ApplyMetaData(data);
        // An exception from a queued operation lands in the catch below: the settings stay
        // applied, but the result becomes false whatever the flag says.
        co_await RunQueuedOperations();
        co_return data.up;
    } catch (const std::exception& error) {
        DebugUtil::Error(std::string("GetMetaData: ") + error.what());
    }
    co_return false;
}

// Runs in two passes over the fuel settings: positive server numbers replace the current ones,
// then whatever is still zero gets a fixed value. A server interval of 0 over a current 600 keeps
// 600; over a current 0 it ends as 720.
void OstrelCloud::ApplyMetaData(const ServerMetaData& data) {
    DefaultSettings& settings = DefaultSettings::Instance();
    settings.vsCashPercent = Multiplier(data.m.vs_od);
    settings.vsGoldPercent = Multiplier(data.m.vs_od_g);
    settings.careerCashPercent = Multiplier(data.m.c_od);
    settings.careerGoldPercent = Multiplier(data.m.c_od_g);
    settings.eventCashPercent = Multiplier(data.m.ev_od);
    settings.eventGoldPercent = Multiplier(data.m.ev_od_g);
    const DefaultMetaData& d = data.d;
    OverrideIfPositive(settings.defaultGold, d.default_g);
    OverrideIfPositive(settings.defaultCredits, d.default_cr);
    OverrideIfPositive(settings.defaultCash, d.default_c);
    OverrideIfPositive(settings.giftBoxGold, d.default_g_g);
    OverrideIfPositive(settings.giftBoxCash, d.default_g_c);
    OverrideIfPositive(settings.goldVideoAd, d.ad_gold);
    OverrideIfPositive(settings.videoAdCredits, d.ad_credit);
    OverrideIfPositive(settings.cashVideoAd, d.ad_cash);
    OverrideIfPositive(settings.minFuelCapacity, d.fuel_min);
    OverrideIfPositive(settings.maxFuelCapacity, d.fuel_max);
    OverrideIfPositive(settings.fuelIntervalLv1, d.fuel_interval1);
    OverrideIfPositive(settings.fuelIntervalLv2, d.fuel_interval2);
    OverrideIfPositive(settings.fuelIntervalLv3, d.fuel_interval3);
    OverrideIfPositive(settings.goldPerFuel, d.fuel_g);
    FallBack(settings.minFuelCapacity, std::uint8_t{10});
    FallBack(settings.maxFuelCapacity, std::uint8_t{14});
    FallBack(settings.fuelIntervalLv1, 720);
    FallBack(settings.fuelIntervalLv2, 720);
    FallBack(settings.fuelIntervalLv3, 720);
    FallBack(settings.goldPerFuel, 10);
}

engine::Task<void> OstrelCloud::RunQueuedOperations() {
    PlayerProfileData& profile = PlayerDB::User();
    std::vector<std::pair<std::int32_t, std::int32_t>> operations;
    std::string email;
    // Needs metaData to be filled. The lookup also gives the email, which is used for operation 2
    // alone.
    if (!metaData->TryGetModificationsForUser(profile.ServiceID(), profile.GmsId(), profile.GetRemoteId(), operations,
                                              email)) {
        co_return;
    }
    for (const auto& operation : operations) {
        // The server may list the same operation on later starts; the record in PlayerDB::Misc
        // keeps it from being run again.
        if (PlayerDB::Misc().IsModifiedOperationDone(operation)) {
            DebugUtil::Log("already done");
            continue;
        }
        if (operation.first == 1) {
            PlayerDB::User().bTime = -1;
            DebugUtil::Log("Unblock");
        } else if (operation.first == 2) {
            co_await PlayerBugReports::SendReportAsync(email, "auto", true);
            SendSchemeLog();
        }
        // Marked after the work, so an operation that throws stays open for the next fetch. Codes
        // other than 1 and 2 do nothing here but are still marked as done.
        PlayerDB::Misc().SetModifiedOperationDone(operation.first, operation.second);
    }
}

engine::Task<bool> OstrelCloud::CheckBan() {
    // A block already known locally is answered without a request and regardless of the waiting
    // time.
    if (PlayerDB::User().IsBlocked()) {
        co_return true;
    }
    // Zero means no check has been made yet. Within BanCheckSeconds of the last one the answer is
    // false without asking the server.
    if (lastCheckBan != 0 && UTCTime::Time() - lastCheckBan < BanCheckSeconds) {
        DebugUtil::Log("Ban durumu yeni kontrol edildi, devam etme");
        co_return false;
    }
    try {
        // The co_await has to stand inside the try: returning the task itself would let its
        // exception pass by this handler.
        co_return co_await AskBan();
    } catch (const std::exception& error) {
        DebugUtil::Error(std::string("CheckBan: ") + error.what());
    }
    // Reached only after an exception. The stamp makes a check that threw count too, so it is not
    // repeated at once.
    lastCheckBan = UTCTime::Time();
    co_return false;
}

engine::Task<bool> OstrelCloud::AskBan() {
    PlayerProfileData& profile = PlayerDB::User();
    engine::HttpForm form;
    form.AddField("sid", profile.ServiceID());
    if (profile.IsConnectedToGameServices()) {
        form.AddField("gid", profile.GmsId());
    }
    if (profile.IsRemotePlayer()) {
        form.AddField("u", profile.ID);
    }
    const auto answer = co_await RequestUtil::PostDataWithResponse(Url(BanPath), std::move(form), BanTimeout);
    // Taken once the request is over and stored before the answer is judged, so a failed request
    // also starts a new waiting time.
    const std::int64_t now = UTCTime::Time();
    PlayerDB::Metric().lastChReport = now;
    lastCheckBan = now;
    if (answer.IsError() || answer.IsEmpty()) {
        co_return false;
    }
    co_return IsUserBlocked(answer.text.value_or(""));
}

// There is no try here, so an exception goes on to the caller; during the boot it is caught in
// Intro::Boot.
engine::Task<bool> OstrelCloud::CheckForceSync() {
    const std::string gsId = PlayerDB::User().GmsId();
    if (gsId.empty()) {
        co_return false;
    }
    engine::HttpForm form;
    form.AddField("gs_id", gsId);
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(Url(ForceSyncPath), std::move(form), ForceSyncTimeout);
    if (answer.IsError() || answer.IsEmpty()) {
        co_return false;
    }
    // Just the number 1 asks for a sync; text that is not a number, or any other number, counts as
    // no.
    const std::optional<int> number =
        OstrelLib::Utils::ParseUtil::TryParseInt(OstrelCloud::Trimmed(answer.text.value_or("")));
    co_return number&&* number == 1;
}

engine::Task<bool> OstrelCloud::DeleteProfile() {
    PlayerProfileData& profile = PlayerDB::User();
    // A repeated request stops here; the log text is Turkish for "we have already deleted it".
    if (profile.RemoteAccountDeleted()) {
        DebugUtil::Log("zaten sildik");
        co_return false;
    }
    // The server authorises a deletion by the game-services account: without a sign-in there is nothing to ask.
    if (!profile.IsConnectedToGameServices()) {
        DebugUtil::Log("bu kullaniciyi bilemeyiz ki");
        co_return false;
    }
    try {
        engine::HttpForm form;
        // The id goes out in Base64 here, while CheckForceSync sends the same field as it is.
        form.AddField("gs_id", CryptoUtil::ToBase64(profile.GmsId()).value_or(""));
        if (profile.IsRemotePlayer()) {
            form.AddField("id", profile.ID);
        }
        const std::string device = PlayerDB::GetDeviceModel();
        if (!device.empty()) {
            form.AddField("del_device", device);
        }
        co_return co_await RequestUtil::PostDataWithHandle(Url(DeletePath), std::move(form));
    } catch (const std::exception& error) {
        DebugUtil::Error(std::string("DeleteProfile: ") + error.what());
    }
    co_return false;
}

// Nobody waits for the answer, so a failed send goes unnoticed by the caller. The path and form
// are taken by value, which leaves the caller nothing to keep alive.
void OstrelCloud::SendAndForget(std::string path, engine::HttpForm form, int timeout) {
    RequestUtil::PostDataWithResponse(Url(path.c_str()), std::move(form), timeout).Forget();
}

// Standard exceptions are swallowed, so reporting a problem does not cause another one for the
// caller.
void OstrelCloud::SendLog(std::string location, std::string problem) {
    try {
        const std::int64_t now = UTCTime::Time();
        // A log that comes too early is dropped, not queued, and does not move the time of the
        // last one.
        if (lastLogSent != 0 && now - lastLogSent < LogSpacingSeconds) {
            return;
        }
        const std::string text = OstrelCloud::Trimmed(problem);
        if (text.empty()) {
            return;
        }
        if (location.empty()) {
            location = "auto";
        }
        // A repeat of the last accepted log is skipped even after the waiting time; a different
        // location or text lets it through again.
        if (location == lastAutoLocation && text == lastAutoMessage) {
            return;
        }
        lastAutoLocation = location;
        lastAutoMessage = text;
        // The local log has its own try, so that a failure there does not stop the upload.
        try {
            PlayerDB::Log().AddLog(location, text);
        } catch (const std::exception&) {
        }
        PlayerProfileData& profile = PlayerDB::User();
        engine::HttpForm form;
        if (const auto save = PlayerDB::LoadRawBytes(); save && !save->empty()) {
            form.AddBinaryData("veri", *save, "data.dat", "multipart/form-data");
        }
        form.AddField("sid", profile.ServiceID());
        form.AddField("loc", location);
        form.AddField("svdate", std::to_string(PlayerDB::GetFileTimestamp()));
        form.AddField("date", std::to_string(now));
        // The local log gets the whole text, the server at most MaxLogProblem of it.
        form.AddField("problem", engine::Utf16Text::Prefix(text, MaxLogProblem));
        if (profile.IsRemotePlayer()) {
            form.AddField("uid", profile.ID);
        }
        if (profile.IsConnectedToGameServices()) {
            form.AddField("gs_id", profile.GmsId());
        }
        SendAndForget(LogPath, std::move(form), LogTimeout);
        // Set after the form has been handed over, so an exception while building it does not use
        // up the waiting time.
        lastLogSent = now;
    } catch (const std::exception&) {
    }
}

// Sent for queued operation 2, after the bug report. It bypasses the spacing and repeat checks of
// SendLog.
void OstrelCloud::SendSchemeLog() {
    const std::optional<engine::Bytes> scheme = PlayerDB::LoadSchemeRawBytes();
    if (!scheme || scheme->empty()) {
        return;
    }
    engine::HttpForm form;
    form.AddBinaryData("veri", *scheme, "scheme.dat", "multipart/form-data");
    if (PlayerDB::User().IsRemotePlayer()) {
        form.AddField("uid", PlayerDB::User().ID);
    }
    SendAndForget(SchemeLogPath, std::move(form), LogTimeout);
}

} // namespace Module::Online
