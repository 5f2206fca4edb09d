#pragma once

#include "engine/crypto/Bytes.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OstrelLib::Utils {

// The game's only road to HTTP. Every request carries the standard fields "cihaz" (the Base64 device id), "ver" and
// "verint"; the wait is bounded by the caller's time-out (scaled game time) and the client's own 22 s; a transient
// failure is retried once. Failures are reported in the response, never thrown. Main thread only.
class RequestUtil {
public:
    enum class RequestError : std::int32_t {
        None = 0,
        SSLError = 1,               // no connection, failed name lookup or secure channel, or the 22 s client limit
        ClientError = 2,            // status 400 to 499
        Timeout = 3,                // the caller's time-out expired
        ServerMaintenanceError = 4, // status 500 or more
        UnknownError = 5,
        DownloadError = 6, // binary answers only: status 400
        CurlError65 = 7,   // a body that had to be sent again could not be rewound
    };
    // SSLError, ServerMaintenanceError and CurlError65, as bits over the values.
    static constexpr std::uint32_t RetryableErrors = 0x92;

    static constexpr double RequestTimeoutSeconds = 22;
    static constexpr int BinaryTimeoutSeconds = 15;

    // The outcome of one request.
    class WebResponse {
    public:
        RequestError error = RequestError::None;
        std::int64_t responseCode = 0;     // 0 when no status was read
        std::optional<std::string> text;   // set only when the transfer succeeded
        std::optional<engine::Bytes> data; // binary answers only, and only when bytes arrived

        bool IsError() const { return error != RequestError::None; }
        bool IsEmpty() const { return (!text || text->empty()) && (!data || data->empty()); }
    };

    // A GET with the standard fields in the query, then "&" + extraData (the caller's own escaped pairs).
    static engine::Task<WebResponse> GetData(std::string url, std::optional<std::string> extraData, int timeout);
    // A POST of the form with the standard fields added behind the caller's.
    static engine::Task<WebResponse> PostDataWithResponse(std::string url, engine::HttpForm form, int timeout);
    // The same with the answer's bytes in `data`, awaited at most 15 s.
    static engine::Task<WebResponse> PostDataWithBinaryResponse(std::string url, engine::HttpForm form);
    // A POST with no caller's time-out and no retry: true when the status is below 400 and the transfer succeeded.
    static engine::Task<bool> PostDataWithHandle(std::string url, engine::HttpForm form);

    // The device's unique identifier, unencoded.
    static std::string GetDeviceId();

    // The bearer token of a request to the backend's host: given the request's path and whether the last token was
    // refused (401), a token (renewed when asked), or none to send the request without one. The online services
    // install it; requests to other hosts never ask it. Returns the previous.
    using Authorizer = std::function<engine::Task<std::optional<std::string>>(const std::string& path, bool renew)>;
    static Authorizer InstallAuthorizer(Authorizer authorizer);

private:
    // How a transfer ended, in the terms the error mapping uses.
    enum class TransferResult { Success, ConnectionError, ProtocolError, DataProcessingError, Cancelled };
    enum class AnswerKind { Text, Binary };

    // Builds the request once, before the first attempt; a retry sends the same request again.
    using RequestMaker = std::function<engine::HttpRequest()>;

    static std::vector<std::pair<std::string, std::string>> StandardFields();
    static RequestMaker PostRequest(std::string url, engine::HttpForm form);
    static engine::Task<WebResponse> SendWithRetry(RequestMaker makeRequest, AnswerKind kind, int timeoutSec,
                                                   bool logRetry);
    // One attempt; a binary answer keeps its bytes and reads no status on cancellation.
    static engine::Task<WebResponse> GetResponse(engine::HttpRequest request, AnswerKind kind, int timeoutSec);
    static void HandleWebError(TransferResult result, long responseCode, WebResponse& response);
    // Puts the installed authorizer's token on a request to the backend; true when it carries one.
    static engine::Task<bool> Authorize(engine::HttpRequest& request, bool renew);
    static TransferResult ResultOf(const engine::HttpResponse& answer);
};

} // namespace OstrelLib::Utils
