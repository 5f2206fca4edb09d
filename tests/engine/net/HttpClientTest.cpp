/*
 * Runs HttpClient::Perform against servers on the loopback address and checks both ends of the
 * exchange. A typical test registers a handler on the fixture's backend, builds a request aimed at
 * it, performs it on the calling thread, and then looks at the response and at what the backend
 * recorded. Two small socket classes supply what the backend does not: a port that refuses
 * connections and an answer that never ends. Transport failures are expected as fields of the
 * response, apart from HTTP error statuses, which count as ordinary answers.
 */
#include "engine/net/HttpClient.h"
#include "engine/core/Json.h"

#include "support/LocalBackend.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using engine::Bytes;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpTransportError;
using testing_support::BackendAnswer;
using testing_support::LocalBackend;
using testing_support::NameValues;
using testing_support::RecordedRequest;

namespace {

using namespace std::chrono_literals;

// Runs from 255 down to 0, so the payload holds NUL, line breaks and bytes above 127. A transfer
// that treats the body as text or stops at a NUL would change it.
Bytes AllByteValues() {
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<std::uint8_t>(255 - i);
    }
    return bytes;
}

// A TCP socket bound to a free port of 127.0.0.1; answers the port.
int BindLoopback(int fd) {
    // Zeroed, so the port is 0, which asks the system to pick a free one; getsockname then reads
    // back which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A TCP port on 127.0.0.1 that is bound but never listens, so a connect to it is refused.
class RefusingPort {
public:
    // Keeping the socket bound for the object's lifetime stops another process from taking the
    // port and answering on it.
    RefusingPort() : fd(socket(AF_INET, SOCK_STREAM, 0)), port(BindLoopback(fd)) {}
    ~RefusingPort() { close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    // Must stay declared before port: members are initialised in declaration order, and the
    // initialiser of port binds this descriptor.
    int fd;
    int port = 0;
};

// The test framework builds a new fixture for each test, so handlers and recorded requests do not
// carry over from one test to the next.
class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest Request(const std::string& method, const std::string& path) const {
        HttpRequest request;
        request.method = method;
        request.url = backend.BaseUrl() + path;
        // Bounds a hung transfer; tests that need another limit overwrite it.
        request.timeoutSeconds = 5;
        return request;
    }

    LocalBackend backend;
};

TEST_F(HttpClientTest, GetAppendsFieldsToTheQueryInOrder) {
    backend.On("GET", "/Prod/get_utc_time.php", [](const RecordedRequest&) {
        return BackendAnswer{200, "1700000000"};
    });
    // The URL already has a query, so the fields must be joined on with an ampersand and not with
    // a second question mark.
    HttpRequest request = Request("GET", "/Prod/get_utc_time.php?first=1");
    // Plus, slash, equals, ampersand and space would each be misread in a query if sent raw, so
    // the decoded values match only when they were escaped.
    request.fields = {{"ver", "1.42"}, {"cihaz", "Zm9v+/="}, {"name", "a b&c"}};

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_TRUE(response.Ok()) << response.errorText;
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.Text(), "1700000000");
    EXPECT_TRUE(response.errorText.empty());
    std::optional<RecordedRequest> seen = backend.LastRequest("/Prod/get_utc_time.php");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "GET");
    EXPECT_EQ(seen->query, (NameValues{{"first", "1"}, {"ver", "1.42"}, {"cihaz", "Zm9v+/="}, {"name", "a b&c"}}));
    EXPECT_TRUE(seen->body.empty());
}

TEST_F(HttpClientTest, PostWithoutFilesSendsAnUrlEncodedFormAndHeaders) {
    HttpRequest request = Request("POST", "/Prod/user_block.php");
    request.fields = {{"local", R"({"ozet":{"username":"Mira Tesselk"}})"}, {"cihaz", "Zm9v+/="}, {"ver", "1.42"}};
    request.headers = {{"X-Trace", "abc"}};

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_TRUE(response.Ok()) << response.errorText;
    std::optional<RecordedRequest> seen = backend.LastRequest("/Prod/user_block.php");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen->form, request.fields);
    EXPECT_TRUE(seen->query.empty());
    EXPECT_TRUE(seen->files.empty());
    EXPECT_EQ(seen->Header("X-Trace"), "abc");
    // libcurl can add "Expect: 100-continue" to a POST and then wait for the server's go-ahead, so
    // the header must be absent.
    EXPECT_FALSE(seen->Header("Expect"));
}

TEST_F(HttpClientTest, PostWithAFileSendsMultipartWithFieldsAndExactBytes) {
    HttpRequest request = Request("POST", "/Prod/user_sync_v1.42.php");
    request.fields = {{"uid", "42"}, {"empty", ""}, {"ver", "1.42"}};
    // The second file has neither a type nor content: it must still arrive as a part of its own,
    // with the type filled in as application/octet-stream.
    request.files = {{"file", "save.dat", "application/octet-stream", AllByteValues()}, {"log", "log.txt", "", {}}};

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_TRUE(response.Ok()) << response.errorText;
    std::optional<RecordedRequest> seen = backend.LastRequest("/Prod/user_sync_v1.42.php");
    ASSERT_TRUE(seen);
    // Searching from position 0 only makes this a prefix test, needed because the header goes on
    // to name the boundary.
    EXPECT_EQ(seen->contentType.rfind("multipart/form-data", 0), 0u) << seen->contentType;
    EXPECT_EQ(seen->form, request.fields);
    ASSERT_EQ(seen->files.size(), 2u);
    EXPECT_EQ(seen->files[0].field, "file");
    EXPECT_EQ(seen->files[0].fileName, "save.dat");
    EXPECT_EQ(seen->files[0].mimeType, "application/octet-stream");
    EXPECT_EQ(seen->files[0].data, AllByteValues());
    EXPECT_EQ(seen->files[1].fileName, "log.txt");
    EXPECT_EQ(seen->files[1].mimeType, "application/octet-stream");
    EXPECT_TRUE(seen->files[1].data.empty());
}

TEST_F(HttpClientTest, BinaryAnswersArriveIntact) {
    const Bytes payload = AllByteValues();
    backend.On("POST", "/Prod/user_download_v1.42.php", [&](const RecordedRequest&) {
        return BackendAnswer{200, engine::ToString(payload), "application/octet-stream"};
    });

    HttpResponse response = HttpClient::Perform(Request("POST", "/Prod/user_download_v1.42.php"));

    EXPECT_TRUE(response.Ok()) << response.errorText;
    EXPECT_EQ(response.body, payload);
}

TEST_F(HttpClientTest, AnAnswerAboveTheSizeLimitIsRefusedAsTooLarge) {
    backend.On("GET", "/sheet", [](const RecordedRequest&) { return BackendAnswer{200, std::string(4096, 'x')}; });
    HttpRequest request = Request("GET", "/sheet");

    // The limit is inclusive: a body of 4096 bytes passes at 4096 and fails at 4095.
    request.maxBodyBytes = 4096;
    EXPECT_TRUE(HttpClient::Perform(request).Ok());

    request.maxBodyBytes = 4095;
    HttpResponse refused = HttpClient::Perform(request);
    EXPECT_EQ(refused.error, HttpTransportError::TooLarge);
    EXPECT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.body.empty());
    // The memory itself must be given back; a cleared buffer would be empty but keep its capacity.
    EXPECT_EQ(refused.body.capacity(), 0u);
}

TEST(HttpRequest, AnswersAreBoundedUnlessARequestSaysOtherwise) {
    EXPECT_EQ(HttpRequest().maxBodyBytes, HttpRequest::DefaultMaxBodyBytes);
    EXPECT_GT(HttpRequest::DefaultMaxBodyBytes, 0u);
}

TEST_F(HttpClientTest, AnHttpsOnlyRequestNeverSpeaksPlainHttp) {
    HttpRequest request = Request("GET", "/sheet");
    request.httpsOnly = true;

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_FALSE(response.Ok());
    EXPECT_NE(response.error, HttpTransportError::None);
    // An error alone could also come from a request that was sent and then rejected; the empty
    // record shows that none reached the backend.
    EXPECT_TRUE(backend.Requests().empty());
}

// A server on 127.0.0.1 whose one answer has no length and never ends, until the client hangs up.
class EndlessAnswer {
public:
    EndlessAnswer() : fd(socket(AF_INET, SOCK_STREAM, 0)), port(BindLoopback(fd)) {
        // Listening starts before the thread does, so a client that connects right after
        // construction is queued even if accept has not run yet.
        listen(fd, 1);
        server = std::thread([this] { Serve(); });
    }
    ~EndlessAnswer() {
        // Shutting the socket down wakes an accept that is still waiting, which lets the thread
        // end when no client ever came. The descriptor is closed only after the join, since the
        // thread may use it until then.
        shutdown(fd, SHUT_RDWR);
        server.join();
        close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/endless"; }

private:
    void Serve() {
        const int client = accept(fd, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char request[4096];
        recv(client, request, sizeof request, 0);
        // Without a Content-Length the body lasts until the connection closes, so the client
        // cannot refuse it from the headers and has to count the bytes as they come in.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it
        // SIGPIPE would end the whole test process when the client hangs up.
        send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(1 << 16, 'x');
        // Ends when send fails, which happens once the client has closed its side.
        while (send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
        }
        close(client);
    }

    // Declared ahead of port for the same reason as in RefusingPort.
    int fd;
    int port = 0;
    std::thread server;
};

TEST_F(HttpClientTest, AnEndlessAnswerIsCutAtTheCap) {
    EndlessAnswer server;
    HttpRequest request;
    request.url = server.Url();
    // Long enough for the cap to be reached first, so the expected error is TooLarge and not
    // Timeout.
    request.timeoutSeconds = 20;
    // 4 MiB, or 64 of the server's chunks of 65536 bytes.
    request.maxBodyBytes = 4 << 20;

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_EQ(response.error, HttpTransportError::TooLarge) << response.errorText;
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(response.body.capacity(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusesArriveAsAnswersNotTransportErrors) {
    for (int status : {204, 302, 400, 404, 500, 503}) {
        // Registers the same path again on each pass, so the latest handler has to replace the one
        // before it.
        backend.On("GET", "/status", [=](const RecordedRequest&) { return BackendAnswer{status, "why"}; });

        HttpResponse response = HttpClient::Perform(Request("GET", "/status"));

        EXPECT_EQ(response.error, HttpTransportError::None) << status;
        EXPECT_EQ(response.statusCode, status);
        // Of the listed statuses only 204 is a success; 302 must come back as itself.
        EXPECT_EQ(response.Ok(), status < 300) << status;
        // HTTP allows no body with a 204, so the handler's text must not show up there.
        EXPECT_EQ(response.Text(), status == 204 ? "" : "why") << status;
    }
}

TEST_F(HttpClientTest, ASlowServerHitsTheTimeout) {
    backend.On("POST", "/slow", [](const RecordedRequest&) { return BackendAnswer{200, "late", "text/plain", 5s}; });
    HttpRequest request = Request("POST", "/slow");
    // The limit is a fraction of a second, so it must not be rounded to whole seconds on the way
    // to libcurl.
    request.timeoutSeconds = 0.2;

    HttpResponse response = HttpClient::Perform(request);

    EXPECT_EQ(response.error, HttpTransportError::Timeout);
    EXPECT_EQ(response.curlCode, 28);
    EXPECT_EQ(response.errorText.rfind("Curl error 28: ", 0), 0u) << response.errorText;
    EXPECT_FALSE(response.Ok());
}

TEST_F(HttpClientTest, CancellingAnOpenTransferEndsItAsCancelled) {
    std::atomic<bool> cancel{false};
    // The server raises the flag once the request is in flight, then stalls.
    backend.On("GET", "/stall", [&](const RecordedRequest&) {
        cancel = true;
        return BackendAnswer{200, "late", "text/plain", 5s};
    });

    // Perform gets the address of the flag, not its value, so it can notice a change made while it
    // is waiting.
    HttpResponse response = HttpClient::Perform(Request("GET", "/stall"), &cancel);

    EXPECT_EQ(response.error, HttpTransportError::Cancelled);
    EXPECT_FALSE(response.Ok());
}

TEST_F(HttpClientTest, AnAlreadyCancelledRequestIsNeverSent) {
    std::atomic<bool> cancel{true};

    HttpResponse response = HttpClient::Perform(Request("GET", "/never"), &cancel);

    EXPECT_EQ(response.error, HttpTransportError::Cancelled);
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(HttpClientTest, ConcurrentCallsShareNothing) {
    // Dereferences the lookup without a check, which relies on each request to this path carrying
    // the field n.
    backend.On("GET", "/echo", [](const RecordedRequest& seen) { return BackendAnswer{200, *seen.Query("n")}; });
    constexpr int threadCount = 8, callsPerThread = 5;
    std::vector<std::thread> threads;
    std::atomic<int> correct{0};
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < callsPerThread; ++i) {
                HttpRequest request = Request("GET", "/echo");
                // Unique for each call because a thread makes fewer than 100: thread 3, call 2
                // sends 302. An answer delivered to the wrong caller would therefore not match.
                std::string n = std::to_string(t * 100 + i);
                request.fields = {{"n", n}};
                HttpResponse response = HttpClient::Perform(request);
                // Adds 1 or 0 to the atomic counter, so the verdict is given once, after the
                // threads are joined.
                correct += response.Ok() && response.Text() == n;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(correct, threadCount * callsPerThread);
    EXPECT_EQ(backend.Requests().size(), static_cast<std::size_t>(threadCount * callsPerThread));
}

TEST(HttpClient, TransportFailuresAreReportedWithLibcurlsCodeAndText) {
    RefusingPort refusing;
    // The codes are libcurl's own: 7 for a failed connection, 1 for a protocol that is not
    // supported or allowed, and 3 for a malformed URL. The file URL must fail even where the named
    // file exists.
    const struct {
        const char* name;
        std::string url;
        HttpTransportError error;
        int curlCode;
    } cases[] = {
        {"connection refused", refusing.Url(), HttpTransportError::Connection, 7},
        {"not http", "file:///etc/hostname", HttpTransportError::Other, 1},
        {"malformed", "http://", HttpTransportError::Other, 3},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = 2;

        HttpResponse response = HttpClient::Perform(request);

        EXPECT_EQ(response.error, c.error) << c.name;
        EXPECT_EQ(response.curlCode, c.curlCode) << c.name;
        EXPECT_EQ(response.errorText.rfind("Curl error " + std::to_string(c.curlCode) + ": ", 0), 0u)
            << c.name << ": " << response.errorText;
        // No answer was received, so the status stays at 0 and cannot be mistaken for one sent by
        // a server.
        EXPECT_EQ(response.statusCode, 0) << c.name;
        EXPECT_TRUE(response.body.empty()) << c.name;
    }
}

} // namespace
