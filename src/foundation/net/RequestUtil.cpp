#include "foundation/net/RequestUtil.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/tasks/CancellationToken.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/net/NetSettings.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/ParseUtil.h"

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace OstrelLib::Utils {

namespace {

using RequestError = RequestUtil::RequestError;

// The body as text without leading and trailing white space, copied once.
std::string TrimmedText(const engine::Bytes& body) {
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    constexpr std::string_view whiteSpace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(whiteSpace) - first + 1));
}

// A response with its body already decoded as text, made on the worker thread so that a large answer never costs
// the main thread a copy.
struct DecodedAnswer {
    engine::HttpResponse transfer;
    std::optional<std::string> text;
};

// The query form of a Base64 text: of its alphabet only '+', '/' and '=' need escaping, in lower-case hex.
std::string EscapeBase64(const std::string& base64) {
    std::string escaped;
    for (char c : base64) {
        switch (c) {
        case '+':
            escaped += "%2b";
            break;
        case '/':
            escaped += "%2f";
            break;
        case '=':
            escaped += "%3d";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool IsRetryable(RequestError error) {
    return (RequestUtil::RetryableErrors >> static_cast<std::uint32_t>(error)) & 1u;
}

const char* NameOf(int result) {
    constexpr const char* names[] = {"Success", "ConnectionError", "ProtocolError", "DataProcessingError", "Cancelled"};
    return names[result];
}

std::string FailureText(const engine::HttpResponse& answer) {
    return answer.errorText.empty() ? "HTTP " + std::to_string(answer.statusCode) : answer.errorText;
}

// Counts the caller's time-out in scaled game time; it cancels the transfer when it fires.
class TimeoutController {
public:
    explicit TimeoutController(int seconds) { source.CancelAfter(static_cast<float>(seconds)); }
    engine::CancellationToken Token() const { return source.Token(); }
    bool Fired() const { return source.IsCancellationRequested(); }

private:
    engine::CancellationTokenSource source;
};

RequestUtil::Authorizer installedAuthorizer;
[[maybe_unused]] const bool authorizerResetRegistered =
    engine::StaticState::AddReset([] { installedAuthorizer = nullptr; });

constexpr int Unauthorized = 401;

// The path of a request to the backend's host; none for another host.
std::optional<std::string> BackendPath(const std::string& url) {
    const std::string& base = NetSettings::Instance().backendUrl;
    if (base.empty() || url.compare(0, base.size(), base) != 0 || url.size() <= base.size() ||
        url[base.size()] != '/') {
        return std::nullopt;
    }
    return url.substr(base.size(), url.find('?', base.size()) - base.size());
}

engine::HttpRequest NewRequest(std::string method, std::string url) {
    engine::HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeoutSeconds = RequestUtil::RequestTimeoutSeconds;
    request.maxBodyBytes = NetSettings::Instance().maxAnswerBytes;
    NetSettings::Instance().Secure(request);
    return request;
}

} // namespace

RequestUtil::Authorizer RequestUtil::InstallAuthorizer(Authorizer authorizer) {
    return std::exchange(installedAuthorizer, std::move(authorizer));
}

engine::Task<bool> RequestUtil::Authorize(engine::HttpRequest& request, bool renew) {
    const std::optional<std::string> path = BackendPath(request.url);
    if (!installedAuthorizer || !path) {
        co_return false;
    }
    // The copy keeps the coroutine's captures alive if the authorizer is replaced meanwhile.
    Authorizer authorizer = installedAuthorizer;
    const std::optional<std::string> token = co_await authorizer(*path, renew);
    std::erase_if(request.headers, [](const auto& header) { return header.first == "Authorization"; });
    if (!token) {
        co_return false;
    }
    request.headers.emplace_back("Authorization", "Bearer " + *token);
    co_return true;
}

std::string RequestUtil::GetDeviceId() {
    return engine::Device::UniqueIdentifier();
}

std::vector<std::pair<std::string, std::string>> RequestUtil::StandardFields() {
    const std::string version = engine::Application::Version();
    return {{"cihaz", CryptoUtil::ToBase64(GetDeviceId()).value_or("")},
            {"ver", version},
            {"verint", std::to_string(ParseUtil::ParseInt(version))}};
}

engine::Task<RequestUtil::WebResponse> RequestUtil::GetData(std::string url, std::optional<std::string> extraData,
                                                            int timeout) {
    return SendWithRetry(
        [url = std::move(url), extraData = std::move(extraData)] {
            const auto fields = StandardFields();
            engine::HttpRequest request = NewRequest("GET", url);
            request.url +=
                "?ver=" + fields[1].second + "&verint=" + fields[2].second + "&cihaz=" + EscapeBase64(fields[0].second);
            if (extraData && !extraData->empty()) {
                request.url += "&" + *extraData;
            }
            return request;
        },
        AnswerKind::Text, timeout, false);
}

engine::Task<RequestUtil::WebResponse> RequestUtil::PostDataWithResponse(std::string url, engine::HttpForm form,
                                                                         int timeout) {
    return SendWithRetry(PostRequest(std::move(url), std::move(form)), AnswerKind::Text, timeout, true);
}

engine::Task<RequestUtil::WebResponse> RequestUtil::PostDataWithBinaryResponse(std::string url, engine::HttpForm form) {
    return SendWithRetry(PostRequest(std::move(url), std::move(form)), AnswerKind::Binary, BinaryTimeoutSeconds, false);
}

engine::Task<bool> RequestUtil::PostDataWithHandle(std::string url, engine::HttpForm form) {
    try {
        engine::HttpRequest request = PostRequest(std::move(url), std::move(form))();
        const bool authorized = co_await Authorize(request, false);
        engine::HttpResponse answer = co_await engine::Http::Send(request);
        if (authorized && answer.statusCode == Unauthorized && co_await Authorize(request, true)) {
            answer = co_await engine::Http::Send(std::move(request));
        }
        co_return answer.error == engine::HttpTransportError::None&& answer.errorText.empty() &&
            answer.statusCode <= 399;
    } catch (const std::exception& error) {
        DebugUtil::Log(error.what());
    }
    co_return false;
}

RequestUtil::RequestMaker RequestUtil::PostRequest(std::string url, engine::HttpForm form) {
    return [url = std::move(url), form = std::move(form)] {
        engine::HttpRequest request = NewRequest("POST", url);
        request.fields = form.fields;
        for (auto& field : StandardFields()) {
            request.fields.push_back(std::move(field));
        }
        request.files = form.files;
        return request;
    };
}

engine::Task<RequestUtil::WebResponse> RequestUtil::SendWithRetry(RequestMaker makeRequest, AnswerKind kind,
                                                                  int timeoutSec, bool logRetry) {
    WebResponse response;
    try {
        engine::HttpRequest request = makeRequest();
        const bool authorized = co_await Authorize(request, false);
        bool renewed = false;
        bool tried = false;
        while (true) {
            response = co_await GetResponse(request, kind, timeoutSec);
            // A token the backend no longer takes is renewed once.
            if (authorized && !renewed && response.responseCode == Unauthorized) {
                renewed = true;
                if (co_await Authorize(request, true)) {
                    continue;
                }
            }
            if (tried || !IsRetryable(response.error)) {
                break;
            }
            tried = true;
            if (logRetry) {
                engine::Log::Info("yeniden dene");
            }
        }
    } catch (const std::exception& error) {
        DebugUtil::Log(error.what());
        response.error = RequestError::UnknownError;
    }
    co_return response;
}

engine::Task<RequestUtil::WebResponse> RequestUtil::GetResponse(engine::HttpRequest request, AnswerKind kind,
                                                                int timeoutSec) {
    WebResponse response;
    TimeoutController controller(timeoutSec);
    const bool binary = kind == AnswerKind::Binary;
    const std::string url = request.url;
    try {
        std::function<DecodedAnswer(engine::HttpResponse)> decode = [binary](engine::HttpResponse transfer) {
            DecodedAnswer decoded;
            if (ResultOf(transfer) == TransferResult::Success) {
                decoded.text = binary ? engine::ToString(transfer.body) : TrimmedText(transfer.body);
                if (!binary) {
                    engine::Bytes().swap(transfer.body);
                }
            }
            decoded.transfer = std::move(transfer);
            return decoded;
        };
        DecodedAnswer decoded =
            co_await engine::Http::Send<DecodedAnswer>(std::move(request), std::move(decode), controller.Token());
        engine::HttpResponse& answer = decoded.transfer;
        const TransferResult result = ResultOf(answer);
        if (result == TransferResult::Success) {
            response.responseCode = answer.statusCode;
            response.text = std::move(decoded.text);
            if (binary && !answer.body.empty()) {
                response.data = std::move(answer.body);
            }
        } else if (result == TransferResult::Cancelled) {
            if (!binary) {
                response.responseCode = answer.statusCode;
            }
            response.error = controller.Fired() ? RequestError::Timeout : RequestError::UnknownError;
        } else if (binary) {
            DebugUtil::Log(FailureText(answer) + " => " + url);
            if (answer.statusCode == 400) {
                response.error = RequestError::DownloadError;
            } else {
                HandleWebError(result, answer.statusCode, response);
            }
        } else if (answer.errorText.find("Curl error 65") != std::string::npos) {
            response.error = RequestError::CurlError65;
        } else {
            HandleWebError(result, answer.statusCode, response);
        }
    } catch (const std::exception& error) {
        DebugUtil::Log(error.what());
        response.error = RequestError::UnknownError;
    }
    co_return response;
}

void RequestUtil::HandleWebError(TransferResult result, long responseCode, WebResponse& response) {
    DebugUtil::Log(std::string(NameOf(static_cast<int>(result))) + " " + std::to_string(responseCode));
    if (result == TransferResult::ConnectionError) {
        response.error = RequestError::SSLError;
    } else if (responseCode >= 500) {
        response.error = RequestError::ServerMaintenanceError;
    } else if (responseCode >= 400) {
        response.error = RequestError::ClientError;
    } else {
        response.error = RequestError::UnknownError;
    }
    response.responseCode = responseCode;
}

RequestUtil::TransferResult RequestUtil::ResultOf(const engine::HttpResponse& answer) {
    switch (answer.error) {
    case engine::HttpTransportError::None:
        return answer.statusCode < 400 ? TransferResult::Success : TransferResult::ProtocolError;
    case engine::HttpTransportError::Cancelled:
        return TransferResult::Cancelled;
    case engine::HttpTransportError::Timeout:
    case engine::HttpTransportError::Ssl:
    case engine::HttpTransportError::Connection:
        return TransferResult::ConnectionError;
    case engine::HttpTransportError::TooLarge:
    case engine::HttpTransportError::Other:
        break;
    }
    return TransferResult::DataProcessingError;
}

} // namespace OstrelLib::Utils
