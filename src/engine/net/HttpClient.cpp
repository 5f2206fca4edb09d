/*
 * Performs one blocking HTTP or HTTPS request with libcurl and turns every outcome into an
 * HttpResponse. Perform makes sure libcurl is initialised, then a temporary Transfer configures an
 * easy handle, drives it through a multi handle and frees both. Body bytes reach the response
 * through AppendBody, which libcurl calls during Drive and which shares the BodySink with Run.
 * Options that keep a pointer rely on the Transfer's own members or on the caller's request, so
 * both must outlive the transfer.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/UrlEncoding.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <exception>
#include <mutex>

namespace engine {

namespace {

// How often a running transfer looks at its cancel flag.
constexpr int PollIntervalMs = 20;

// Initialises libcurl once per process. Threads arriving together wait in call_once, and the first
// result is kept, so a failed start is reported to later calls too and not tried again.
CURLcode GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

// Where the answer's bytes go, and how many it may have (0: any number).
struct BodySink {
    CURL* easy = nullptr;
    Bytes* bytes = nullptr;
    std::size_t limit = 0;
    bool overflowed = false;
};

// Adds the certificates of a PEM file to the store libcurl filled with the system's authorities.
CURLcode TrustExtraAuthorities(CURL*, void* sslContext, void* pemFile) noexcept {
    // The store belongs to the SSL context, so it is not freed here.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* file = BIO_new_file(static_cast<const char*>(pemFile), "r");
    if (file == nullptr) {
        // OpenSSL's error queue belongs to the thread; an entry left behind could be taken for a
        // failure of a later TLS call.
        ERR_clear_error();
        return CURLE_SSL_CACERT_BADFILE;
    }
    int added = 0;
    // The loop ends at the first read that yields no certificate, which is also how the end of the
    // file shows.
    while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
        // The store takes its own reference, so this one is released in either case.
        added += X509_STORE_add_cert(store, certificate) == 1 ? 1 : 0;
        X509_free(certificate);
    }
    ERR_clear_error(); // the read past the last certificate
    BIO_free(file);
    // An error here stops the connection before the handshake, and ErrorKind reports it as Ssl.
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// A short count makes libcurl end the transfer with a write error; nothing may throw through its C frames.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* sink) noexcept {
    auto* body = static_cast<BodySink*>(sink);
    const std::size_t length = size * count;
    // The check comes before the copy, so the body never grows past the limit. With a limit of 100
    // and 90 bytes held, 10 more are accepted and 11 more end the transfer.
    if (body->limit > 0 && body->bytes->size() + length > body->limit) {
        body->overflowed = true;
        return 0;
    }
    try {
        // Only the first piece reserves; later ones find the body filled.
        if (body->bytes->empty()) {
            // One allocation when the server says how long the body is (within the limit), not a doubling series.
            curl_off_t announced = -1;
            if (curl_easy_getinfo(body->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced > 0 && (body->limit == 0 || static_cast<std::uint64_t>(announced) <= body->limit)) {
                body->bytes->reserve(static_cast<std::size_t>(announced));
            }
        }
        body->bytes->insert(body->bytes->end(), data, data + length);
        return length;
    } catch (const std::exception&) {
        return 0;
    }
}

// Groups libcurl's codes into the few kinds callers tell apart. Cancelled comes from Drive, and
// CURLE_SSL_CACERT_BADFILE can come from TrustExtraAuthorities. A write error from AppendBody
// falls to Other, which Run replaces with TooLarge when the limit was the cause.
HttpTransportError ErrorKind(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpTransportError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpTransportError::Timeout;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpTransportError::Cancelled;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return HttpTransportError::Connection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return HttpTransportError::Ssl;
    default:
        return HttpTransportError::Other;
    }
}

void SetFailure(HttpResponse& response, CURLcode code, const char* detail) {
    response.error = ErrorKind(code);
    response.curlCode = static_cast<int>(code);
    response.errorText = "Curl error " + std::to_string(code) + ": " + curl_easy_strerror(code);
    // libcurl's buffer stays empty when it has nothing to add, and then no empty brackets are
    // appended.
    if (detail != nullptr && *detail != '\0') {
        response.errorText += std::string(" (") + detail + ")";
    }
}

// Rounds to the nearest millisecond: 1.5 becomes 1500 and 0.0016 becomes 2. Zero and negative
// values give 0, libcurl's value for its default.
long Milliseconds(double seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0;
}

// One transfer: an easy handle driven by its own multi handle, so the caller's cancel flag is seen promptly
// whatever state the transfer is in.
class Transfer {
public:
    Transfer() : easy(curl_easy_init()), multi(curl_multi_init()) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle has to leave the multi handle before either is cleaned up. The form and
        // header list go last, because the easy handle refers to them until its own cleanup.
        if (added) {
            curl_multi_remove_handle(multi, easy);
        }
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_mime_free(mime);
        curl_slist_free_all(headerList);
    }

    HttpResponse Run(const HttpRequest& request, const std::atomic<bool>* cancelFlag) {
        HttpResponse response;
        // Either handle may be null when libcurl could not allocate it; Configure must not run
        // then.
        CURLcode code = easy && multi ? Configure(request, response.body) : CURLE_OUT_OF_MEMORY;
        if (code == CURLE_OK) {
            code = Drive(cancelFlag);
        }
        // The status is read after failures too, so a transfer that broke off inside the body
        // still reports the status it had received.
        if (easy != nullptr) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        }
        if (code != CURLE_OK) {
            SetFailure(response, code, errorBuffer);
        }
        // Two ways to be too large: AppendBody counted past the limit, or libcurl refused an
        // announced length before reading the body. This must follow SetFailure, whose kind and
        // text it replaces; curlCode stays.
        if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = HttpTransportError::TooLarge;
            response.errorText = "The answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            // Swapping with an empty buffer releases the memory, which clear() would keep as
            // capacity.
            Bytes().swap(response.body);
        }
        return response;
    }

private:
    // Keeps the first error so that Configure can set its options in a row and check once at the
    // end. curl_easy_setopt is variadic, so the value must have the exact type the option expects,
    // hence 1L and the casts to curl_off_t.
    template <typename T> void Set(CURLoption option, T value) {
        CURLcode code = curl_easy_setopt(easy, option, value);
        if (firstSetupError == CURLE_OK) {
            firstSetupError = code;
        }
    }

    // Sets up the easy handle without sending anything; an error returned here keeps Run from
    // calling Drive.
    CURLcode Configure(const HttpRequest& request, Bytes& body) {
        errorBuffer[0] = '\0';
        url = request.url;
        bool isGet = request.method == "GET";
        if (isGet && !request.fields.empty()) {
            // An address that already has a query is extended: "/a?x=1" with the field y=2 becomes
            // "/a?x=1&y=2".
            url += (url.find('?') == std::string::npos ? '?' : '&') + FormEncode(request.fields);
        }
        Set(CURLOPT_URL, url.c_str());
        Set(CURLOPT_ERRORBUFFER, errorBuffer);
        // Keeps libcurl from using signals for time-outs, which would be unsafe with transfers on
        // several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        const char* protocols = request.httpsOnly ? "https" : "http,https";
        Set(CURLOPT_PROTOCOLS_STR, protocols);
        // Redirects have a protocol list of their own; without it httpsOnly would cover just the
        // first address.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, HttpClient::MaxRedirects);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 makes libcurl match the certificate's name against the host, apart from the check of
        // the chain above.
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.extraCaFile.empty()) {
            Set(CURLOPT_SSL_CTX_FUNCTION, &TrustExtraAuthorities);
            // libcurl keeps this pointer and hands it to the callback during the handshake, so the
            // request's string must stay unchanged until Run returns.
            Set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(const_cast<char*>(request.extraCaFile.c_str())));
        }
        Set(CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
        Set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
        sink = {easy, &body, request.maxBodyBytes};
        if (request.maxBodyBytes > 0) {
            // Lets libcurl refuse by the announced length; AppendBody covers answers that announce
            // none.
            Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        }
        Set(CURLOPT_WRITEFUNCTION, &AppendBody);
        Set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
        // No "Expect: 100-continue": a server that ignores it would stall every larger upload by a second.
        headerList = curl_slist_append(headerList, "Expect:");
        for (const auto& [name, value] : request.headers) {
            // curl_slist_append copies the text, so the temporary string may go.
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        }
        Set(CURLOPT_HTTPHEADER, headerList);
        if (isGet) {
            Set(CURLOPT_HTTPGET, 1L);
        } else {
            SetBody(request);
            if (request.method != "POST") {
                // Replaces only the verb: a PUT is set up as a POST with its body and then sent
                // under the name PUT.
                Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
            }
        }
        return firstSetupError;
    }

    void SetBody(const HttpRequest& request) {
        if (request.files.empty()) {
            // CURLOPT_POSTFIELDS does not copy, so the encoded form lives in a member until the
            // handle is cleaned up.
            formBody = FormEncode(request.fields);
            // The explicit size lets a request without fields send an empty body of 0 bytes.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody.size()));
            Set(CURLOPT_POSTFIELDS, formBody.c_str());
            return;
        }
        mime = curl_mime_init(easy);
        for (const auto& [name, value] : request.fields) {
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, name.c_str());
            // The mime calls copy names and data; the explicit size keeps values with zero bytes
            // whole.
            curl_mime_data(part, value.data(), value.size());
        }
        for (const HttpFilePart& file : request.files) {
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, file.field.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            curl_mime_type(part, file.mimeType.empty() ? "application/octet-stream" : file.mimeType.c_str());
            curl_mime_data(part, reinterpret_cast<const char*>(file.data.data()), file.data.size());
        }
        Set(CURLOPT_MIMEPOST, mime);
    }

    // Runs the transfer to its end on the calling thread. The flag is read before each step, and a
    // wait lasts at most PollIntervalMs, less when the socket has work. An early return leaves the
    // easy handle attached, for the destructor to remove.
    CURLcode Drive(const std::atomic<bool>* cancelFlag) {
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        added = true;
        int running = 1;
        while (running > 0) {
            if (cancelFlag != nullptr && cancelFlag->load()) {
                return CURLE_ABORTED_BY_CALLBACK;
            }
            if (curl_multi_perform(multi, &running) != CURLM_OK ||
                (running > 0 && curl_multi_poll(multi, nullptr, 0, PollIntervalMs, nullptr) != CURLM_OK)) {
                return CURLE_FAILED_INIT;
            }
        }
        int queued = 0;
        // The multi handle carries a single transfer, so the first message is its result.
        CURLMsg* message = curl_multi_info_read(multi, &queued);
        return message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
    }

    CURL* easy;
    CURLM* multi;
    bool added = false;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::string url;
    std::string formBody;
    BodySink sink;
    // Holds the first failed option; Configure returns it.
    CURLcode firstSetupError = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

} // namespace

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancelFlag) {
    try {
        // Must come before a Transfer exists, since its constructor already creates libcurl
        // handles.
        if (CURLcode init = GlobalInit(); init != CURLE_OK) {
            HttpResponse response;
            SetFailure(response, init, nullptr);
            return response;
        }
        return Transfer().Run(request, cancelFlag);
    } catch (const std::exception& e) {
        // Only allocation can throw here (a body or form larger than memory).
        HttpResponse response;
        SetFailure(response, CURLE_OUT_OF_MEMORY, e.what());
        return response;
    }
}

} // namespace engine
