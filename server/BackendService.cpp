/*
 * Holds the checks and rate limits that stand between a request and the store. Authenticate turns
 * a bearer token into a Caller; the Require methods then compare the request's fields with that
 * caller, and the Take methods spend from a bucket keyed by device, account, service id or
 * address. Failures are thrown as a Refusal carrying the HTTP status, so a route simply calls the
 * checks in order and goes on if they return.
 */
#include "server/BackendService.h"

#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"
#include "server/Refusal.h"
#include "server/Secrets.h"

#include <httplib.h>

#include <charconv>
#include <limits>

namespace backend {

namespace {

const engine::Bytes ZeroIv(16, 0);

// Buckets refill by the service's clock, so a test that holds its clock still sees exact limits.
void Take(TokenBuckets& buckets, const std::string& key, std::int64_t now, const char* what) {
    if (!buckets.Take(key, TokenBuckets::Clock::time_point(std::chrono::seconds(now)))) {
        throw Refusal(429, std::string("too many ") + what + ": try again later");
    }
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // For " 42\r\n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2
    // and the result "42".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

Answer Answer::Json(const engine::Json& body) {
    return {200, body.dump(), "application/json"};
}

// Each bucket takes an allowance and the period it covers: 120 requests to a minute by default,
// but one report to 360 seconds, which makes that limit a minimum gap. The config is read only
// here, while the store is kept by reference and must outlive the service.
BackendService::BackendService(BackendStore& store, const BackendConfig& config, Clock clock)
    : store(store), clock(std::move(clock)),
      cipherKey(OstrelLib::Utils::CryptoUtil::PassphraseToSHA256(config.passphrase)),
      deviceRequests(config.limits.requestsPerMinute, std::chrono::minutes(1)),
      accountTransfers(config.limits.transfersPerMinute, std::chrono::minutes(1)),
      manualReports(1, std::chrono::duration<double>(config.limits.manualReportSeconds)),
      logs(1, std::chrono::duration<double>(config.limits.logSeconds)),
      addressTokens(config.limits.tokensPerMinute, std::chrono::minutes(1)),
      addressAccounts(config.limits.accountsPerHour, std::chrono::hours(1)) {}

// The header must be longer than the scheme, so "Bearer " with nothing after it is refused. The
// store is asked by the token's hash. The rate is taken only once the device is known and is keyed
// by it, so a device's tokens share one allowance.
Caller BackendService::Authenticate(const httplib::Request& request) {
    static constexpr std::string_view Scheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0) {
        throw Refusal(401, "a bearer token is needed");
    }
    const auto caller = store.CallerFor(Secrets::Hash(header.substr(Scheme.size())), Now());
    if (!caller) {
        throw Refusal(401, "the token is not valid or has expired");
    }
    Take(deviceRequests, std::to_string(caller->deviceId), Now(), "requests");
    return *caller;
}

std::int64_t BackendService::RequireAccount(const Call& call) const {
    if (!call.caller.accountId) {
        throw Refusal(403, "the token is not scoped to an account");
    }
    return *call.caller.accountId;
}

// This check can write: a service id nobody has used yet becomes bound to the caller's device.
void BackendService::RequireServiceId(const Call& call, const std::string& sid) const {
    if (sid.empty()) {
        throw Refusal(400, "a service id is needed");
    }
    if (!store.ClaimServiceId(sid, call.caller)) {
        throw Refusal(403, "the service id belongs to another device");
    }
}

void BackendService::RequireGsId(const Call& call, const std::string& gsId) const {
    // Without an account the caller's gsId is empty, so an empty field would match it; this call
    // rules that out first.
    RequireAccount(call);
    if (gsId != call.caller.gsId) {
        throw Refusal(403, "the game-services id is not the token's account");
    }
}

std::optional<std::int64_t> BackendService::NamedUid(const std::string& encrypted) const {
    const std::string text = Trimmed(encrypted);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto decimal = OstrelLib::Utils::CryptoUtil::DecryptString(text, cipherKey, ZeroIv);
    std::uint32_t uid = 0;
    // The whole text must be a non-zero decimal that fits 32 bits: "42" gives 42, while "0", "42x"
    // and "4294967296" fall through to the refusal, as does a text that does not decipher.
    if (decimal) {
        const auto [end, error] = std::from_chars(decimal->data(), decimal->data() + decimal->size(), uid);
        if (error == std::errc{} && end == decimal->data() + decimal->size() && uid != 0) {
            return std::int64_t{uid};
        }
    }
    throw Refusal(403, "the user id is not one of this account's");
}

// An empty or blank field passes, so a route that cannot do without a uid has to check for one
// itself.
void BackendService::RequireOwnUid(const Call& call, const std::string& field) const {
    const auto uid = NamedUid(field);
    if (uid && !store.OwnsUid(call.caller, *uid)) {
        throw Refusal(403, "the user id is not one of this account's");
    }
}

// RequireAccount runs first, so a token without an account gets 403 and spends nothing.
void BackendService::TakeTransfer(const Call& call) {
    Take(accountTransfers, std::to_string(RequireAccount(call)), call.now, "transfers");
}

void BackendService::TakeManualReport(const std::string& sid) {
    Take(manualReports, sid, Now(), "reports");
}
void BackendService::TakeLog(const std::string& sid) {
    Take(logs, sid, Now(), "logs");
}
// Tokens and accounts have separate buckets, so spending one allowance leaves the other untouched;
// clients that share an address share both.
void BackendService::TakeTokenForAddress(const httplib::Request& request) {
    Take(addressTokens, request.remote_addr, Now(), "tokens");
}
void BackendService::TakeAccountForAddress(const httplib::Request& request) {
    Take(addressAccounts, request.remote_addr, Now(), "accounts");
}

// Uses the same key and IV as NamedUid, which can therefore read back a uid enciphered here.
std::optional<std::string> BackendService::Encrypt(const std::string& text) const {
    return OstrelLib::Utils::CryptoUtil::EncryptString(text, cipherKey, ZeroIv);
}

} // namespace backend
