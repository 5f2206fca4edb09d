/*
 * Answers the game's account requests: syncing, downloading and deleting a save, and asking about
 * a block or a forced sync. Each handler first holds the ids named in the form against the caller
 * of the token, then asks the store, and turns the outcome into plain text, JSON or raw bytes.
 * Requests that cannot be served leave as a thrown Refusal with an HTTP status. The checks come
 * before the store calls, so a refused request changes no profile.
 */
#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"
#include "server/BackendServer.h"
#include "server/Refusal.h"

namespace backend {

namespace {

using OstrelLib::Utils::CryptoUtil;

Answer Text(std::string body) {
    return {200, std::move(body)};
}
// The client gets the start of the block in the text itself: 1700000000 becomes
// "YALLA_1700000000".
Answer BanAnswer(std::int64_t from) {
    return Text("YALLA_" + std::to_string(from));
}
// Encodes the decimal digits of the uid, not its bytes: 42 becomes "NDI=".
Answer ShortForm(std::int64_t uid) {
    return Text(CryptoUtil::ToBase64(std::to_string(uid)).value_or(""));
}
// Text that does not parse, or parses to something other than an object, becomes an empty object,
// so callers can look up keys with a default.
engine::Json SummaryJson(const std::string& text) {
    auto summary = engine::ParseJson(text);
    return summary && summary->is_object() ? *summary : engine::Json::object();
}

// "profile" carries the olderCopy number, not the save. "blocked" is fixed at false because
// SyncAnswer reports a block through BanAnswer instead.
engine::Json RemoteData(const CloudProfile& profile, const std::string& gsId, bool conflict, int olderCopy) {
    return {{"uid", profile.uid},
            {"blocked", false},
            {"gs_id", gsId},
            {"conflict", conflict},
            {"profile", olderCopy},
            {"upload_date", profile.uploadDate},
            {"delete_date", profile.deleteDate},
            {"summary", SummaryJson(profile.summary)}};
}

// The answer to a sync that names another account's copy: nothing of that account, except on one of its own
// devices its game-services id and holder name, so the player sees which account to sign in to.
Answer WrongUser(BackendService& service, const Call& call, std::int64_t uid) {
    // A default profile fills the answer, so it has the usual keys without anything from the other
    // account.
    CloudProfile none;
    engine::Json answer = RemoteData(none, "", false, 0);
    const auto account = service.Store().AccountOfUid(uid);
    if (account && service.Store().DeviceKnowsAccount(call.caller.deviceId, *account)) {
        answer["gs_id"] = service.Store().GsIdOf(*account);
        if (const auto profile = service.Store().CurrentProfile(*account)) {
            const engine::Json summary = SummaryJson(profile->summary);
            std::string holder = engine::JsonValue(summary, "gs_name", std::string());
            // Replaces the whole summary with one key, so nothing else in it leaks out. An empty
            // or absent "gs_name" falls back to "username".
            answer["summary"] = {
                {"gs_name", holder.empty() ? engine::JsonValue(summary, "username", std::string()) : holder}};
        }
    }
    return Answer::Json(answer);
}

// The save, its summary and date from a sync or upload form; 400 when "local" is not the summary's JSON.
SaveUpload ReadUpload(const Call& call) {
    // Expects an object such as {"ozet": {...}, "file_date": 5}. Only the inner "ozet" object is
    // kept as the summary, and a missing date counts as 0. The sid is left for Sync to fill in,
    // since its source depends on the operation.
    const auto local = engine::ParseJson(call.fields.Text("local"));
    if (!local || !local->is_object() || !local->contains("ozet") || !(*local)["ozet"].is_object()) {
        throw Refusal(400, "\"local\" is not a profile summary");
    }
    SaveUpload upload;
    upload.caller = call.caller;
    upload.summary = (*local)["ozet"].dump();
    upload.fileDate = engine::JsonValue(*local, "file_date", std::int64_t{0});
    upload.save = call.fields.File("veri", BackendService::MaxSaveBytes);
    upload.now = call.now;
    if (upload.save.empty()) {
        throw Refusal(400, "no save was sent");
    }
    return upload;
}

// Only the Profile kind reaches the JSON at the end; the other kinds return or throw inside the
// switch.
Answer SyncAnswer(const SyncOutcome& outcome, const std::string& gsId) {
    switch (outcome.kind) {
    case SyncOutcome::Kind::Empty:
        return Text("");
    case SyncOutcome::Kind::Blocked:
        return BanAnswer(outcome.blockedFrom);
    case SyncOutcome::Kind::ShortForm:
        return ShortForm(outcome.profile.uid);
    case SyncOutcome::Kind::Download:
        return Text("DOWNLOAD");
    case SyncOutcome::Kind::Stale:
        throw Refusal(409, "the cloud copy changed meanwhile: sync again");
    case SyncOutcome::Kind::Profile:
        break;
    }
    return Answer::Json(RemoteData(outcome.profile, gsId, outcome.conflict, outcome.olderCopy));
}

Answer Sync(BackendService& service, Call& call) {
    const std::string op = call.fields.Text("op");
    if (op != "SYNC" && op != "PUT") {
        throw Refusal(400, "\"op\" is neither SYNC nor PUT");
    }
    service.RequireGsId(call, call.fields.Text("gid"));
    SaveUpload upload = ReadUpload(call);
    if (op == "PUT") {
        // A PUT names its service id inside the summary, while a SYNC sends it in the "sid" field.
        upload.sid = engine::JsonValue(SummaryJson(upload.summary), "service_id", std::string());
        service.RequireServiceId(call, upload.sid);
        service.TakeTransfer(call);
        return SyncAnswer(service.Store().Put(upload), call.caller.gsId);
    }
    upload.sid = call.fields.Text("sid");
    service.RequireServiceId(call, upload.sid);
    // A form that names no uid skips this test. One that names a foreign uid is answered before
    // TakeTransfer and before the store sees the upload.
    if (const auto uid = service.NamedUid(call.fields.Text("ID")); uid && !service.Store().OwnsUid(call.caller, *uid)) {
        return WrongUser(service, call, *uid);
    }
    service.TakeTransfer(call);
    return SyncAnswer(service.Store().Sync(upload, call.fields.Text("create") == "1"), call.caller.gsId);
}

Answer Download(BackendService& service, Call& call) {
    service.RequireGsId(call, call.fields.Text("gid"));
    service.RequireServiceId(call, call.fields.Text("sid"));
    service.RequireOwnUid(call, call.fields.Text("ID"));
    service.TakeTransfer(call);
    const DownloadOutcome outcome = service.Store().Download(call.caller);
    switch (outcome.kind) {
    case DownloadOutcome::Kind::Empty:
        return Text("");
    case DownloadOutcome::Kind::Blocked:
        return BanAnswer(outcome.blockedFrom);
    case DownloadOutcome::Kind::Deleted:
        return Answer::Json({{"id", outcome.profile.uid}, {"del_time", outcome.profile.deleteDate}});
    case DownloadOutcome::Kind::Save:
        break;
    }
    // The save goes out as raw bytes, unlike the text and JSON answers above.
    return {200, std::string(outcome.save.begin(), outcome.save.end()), "application/octet-stream"};
}

Answer Delete(BackendService& service, Call& call) {
    // This route receives the game-services id in Base64, where the other handlers take it as
    // plain text.
    service.RequireGsId(call, CryptoUtil::FromBase64(call.fields.Text("gs_id")));
    service.RequireOwnUid(call, call.fields.Text("id"));
    service.Store().DeleteProfile(call.caller, call.fields.Text("del_device"), call.now);
    return Text("OK");
}

Answer CheckBan(BackendService& service, Call& call) {
    service.RequireServiceId(call, call.fields.Text("sid"));
    if (const auto gid = call.fields.Optional("gid")) {
        service.RequireGsId(call, *gid);
    }
    service.RequireOwnUid(call, call.fields.Text("u"));
    if (!call.caller.accountId) {
        return Text("");
    }
    const std::int64_t from = service.Store().BlockedFrom(*call.caller.accountId);
    // A start below 1 means no block. The date is passed on without being compared with the clock,
    // so a start in the future is reported too.
    return from >= 1 ? BanAnswer(from) : Text("");
}

Answer CheckForceSync(BackendService& service, Call& call) {
    service.RequireGsId(call, call.fields.Text("gs_id"));
    return Text(service.Store().ForceSync(*call.caller.accountId) ? "1" : "0");
}

} // namespace

void AddAccountRoutes(BackendServer& server) {
    const auto add = [&](const char* path, BackendServer::Route route) { server.AddTokenRoute(path, route); };
    add("/Prod/user_sync_v1.42.php", Sync);
    add("/Prod/user_download_v1.42.php", Download);
    add("/Prod/user_delete.php", Delete);
    add("/Prod/user_block.php", CheckBan);
    add("/Prod/check_force_sync.php", CheckForceSync);
}

} // namespace backend
