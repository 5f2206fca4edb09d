#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/crypto/Bytes.h"
#include "server/BackendConfig.h"
#include "server/BackendStore.h"
#include "server/FormFields.h"
#include "server/TokenBuckets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace backend {

// One request as a route sees it: its fields, who sent it (for routes that need a token) and the time.
struct Call {
    const httplib::Request& request;
    FormFields fields;
    Caller caller;
    std::int64_t now = 0;
};

// What a route answers.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";

    static Answer Json(const engine::Json& body);
};

// What every route shares: the store, the cipher, the clock and the limits, with the checks that tie a request's
// fields to its caller. Each check refuses the request (Refusal) when it fails.
class BackendService {
public:
    using Clock = std::function<std::int64_t()>;

    static constexpr std::int64_t TokenSeconds = 3600;
    static constexpr std::size_t MaxSaveBytes = 8 * 1024 * 1024;
    static constexpr std::size_t MaxSchemeBytes = 256 * 1024;

    BackendService(BackendStore& store, const BackendConfig& config, Clock clock);

    BackendStore& Store() { return store; }
    std::int64_t Now() const { return clock(); }

    // The caller of a request's bearer token; 401 without a valid one, 429 past the device's request rate.
    Caller Authenticate(const httplib::Request& request);

    // The token must be scoped to an account; its id.
    std::int64_t RequireAccount(const Call& call) const;
    // A service id must be given and be the caller's.
    void RequireServiceId(const Call& call, const std::string& sid) const;
    // A game-services id must be the caller's account's.
    void RequireGsId(const Call& call, const std::string& gsId) const;
    // The cloud user id an enciphered "ID" field names; none for an empty or blank field, 403 when it names none.
    std::optional<std::int64_t> NamedUid(const std::string& encrypted) const;
    // An enciphered uid field, when given, must name one of the caller's account's cloud copies.
    void RequireOwnUid(const Call& call, const std::string& field) const;
    // One of the account's transfers (sync, upload, download); 429 past its rate.
    void TakeTransfer(const Call& call);
    // One report or log for the service id; 429 when the last one was too recent.
    void TakeManualReport(const std::string& sid);
    void TakeLog(const std::string& sid);
    // One token, or one device or account made, for the request's address; 429 past the rate.
    void TakeTokenForAddress(const httplib::Request& request);
    void TakeAccountForAddress(const httplib::Request& request);

    // The payload cipher the game shares.
    std::optional<std::string> Encrypt(const std::string& text) const;

private:
    BackendStore& store;
    Clock clock;
    engine::Bytes cipherKey;
    TokenBuckets deviceRequests;
    TokenBuckets accountTransfers;
    TokenBuckets manualReports;
    TokenBuckets logs;
    TokenBuckets addressTokens;
    TokenBuckets addressAccounts;
};

} // namespace backend
