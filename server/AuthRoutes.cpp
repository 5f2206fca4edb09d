/*
 * Issues the credentials that the token routes build on: a device first, then optionally an
 * account, then a token for either or both. New secrets and tokens leave in plain form only in the
 * answer that creates them, and the store is handed their hashes.
 */
#include "engine/core/Json.h"
#include "server/BackendServer.h"
#include "server/Refusal.h"
#include "server/Secrets.h"

namespace backend {

namespace {

// The device of a request's "device" and "secret" fields; 401 unless they match.
std::int64_t CheckedDevice(BackendService& service, const Call& call) {
    // A missing "device" becomes 0, which the test below refuses without asking the store.
    const std::int64_t device = call.fields.Number("device", 0);
    const std::string secret = call.fields.Text("secret");
    if (device <= 0 || secret.empty() || !service.Store().DeviceSecretMatches(device, Secrets::Hash(secret))) {
        throw Refusal(401, "the device's credentials do not match");
    }
    return device;
}

Answer NewDevice(BackendService& service, const Call& call) {
    service.TakeAccountForAddress(call.request);
    const std::string secret = Secrets::New();
    const std::int64_t device = service.Store().CreateDevice(Secrets::Hash(secret), call.now);
    return Answer::Json({{"device", std::to_string(device)}, {"secret", secret}});
}

// A desktop account: a game-services id of the backend's own, with its secret.
Answer NewAccount(BackendService& service, const Call& call) {
    // The device is checked first, so a caller with wrong credentials never reaches the
    // per-address account count.
    CheckedDevice(service, call);
    service.TakeAccountForAddress(call.request);
    const std::string gsId = "t" + Secrets::New().substr(0, 24);
    const std::string secret = Secrets::New();
    service.Store().CreateAccount(gsId, Secrets::Hash(secret), call.now);
    return Answer::Json({{"gs_id", gsId}, {"secret", secret}});
}

Answer NewToken(BackendService& service, const Call& call) {
    service.TakeTokenForAddress(call.request);
    Caller caller;
    caller.deviceId = CheckedDevice(service, call);
    // Without a "gs_id" the token stands for the device alone. A given id with a wrong secret is
    // refused rather than reduced to a device token.
    if (const auto gsId = call.fields.Optional("gs_id"); gsId && !gsId->empty()) {
        caller.accountId = service.Store().AccountFor(*gsId, Secrets::Hash(call.fields.Text("account_secret")));
        if (!caller.accountId) {
            throw Refusal(401, "the account's credentials do not match");
        }
    }
    const std::string token = Secrets::New();
    // An absolute time in the same seconds as call.now, not a duration.
    const std::int64_t expires = call.now + BackendService::TokenSeconds;
    service.Store().StoreToken(Secrets::Hash(token), caller, expires, call.now);
    return Answer::Json({{"token", token}, {"expires", expires}});
}

} // namespace

void AddAuthRoutes(BackendServer& server) {
    BackendService& service = server.Service();
    using Access = BackendServer::Access;
    // These routes are public because a client has no token yet. The handlers hold the service by
    // reference, so it must outlive the server's use of them.
    server.Add("POST", "/auth/device", Access::Public, [&service](Call& call) { return NewDevice(service, call); });
    server.Add("POST", "/auth/account", Access::Public, [&service](Call& call) { return NewAccount(service, call); });
    server.Add("POST", "/auth/token", Access::Public, [&service](Call& call) { return NewToken(service, call); });
}

} // namespace backend
