/*
 * Exercises the request helpers against a local server, and against replaced transports where a
 * failure cannot be produced by one. A test starts a request, runs frames until its task
 * completes, and then checks the answer given to the caller and often also what the server or
 * transport saw. Text posts, binary posts, handled posts and GETs are compared with one another,
 * because they differ in how they name errors, retry and keep the body. The transport is shared
 * state, so it is reset after each test.
 */
#include "foundation/net/RequestUtil.h"
#include "engine/core/Json.h"

#include "BackendTest.h"
#include "engine/device/Application.h"
#include "engine/net/Http.h"
#include "engine/time/Time.h"
#include "foundation/utils/ParseUtil.h"
#include "support/HeldTransport.h"
#include "support/LocalTlsServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

using engine::HttpForm;
using engine::HttpResponse;
using engine::HttpTransportError;
using OstrelLib::Utils::NetSettings;
using OstrelLib::Utils::ParseUtil;
using OstrelLib::Utils::RequestUtil;
using testing_support::BackendAnswer;
using testing_support::NameValues;
using testing_support::RecordedRequest;
using RequestError = RequestUtil::RequestError;
using WebResponse = RequestUtil::WebResponse;

namespace {

// Nothing listens on port 1 of the loopback address, so a connect is refused at once.
constexpr const char* RefusedUrl = "http://127.0.0.1:1/Prod/logs.php";

std::string Version() {
    return engine::Application::Version();
}
// Derived from the running version instead of written out, so the expectations follow a change of
// version.
std::string VersionInt() {
    return std::to_string(ParseUtil::ParseInt(Version()));
}

HttpForm CallerForm(bool withFile) {
    HttpForm form;
    form.AddField("uid", "42");
    form.AddField("local", R"({"a":"b c"})");
    if (withFile) {
        // The bytes 0 and 255 make the content plainly binary, and having a file turns the form
        // into a multipart one.
        form.AddBinaryData("file", {0, 1, 2, 255}, "save.dat");
    }
    return form;
}

// Counts entries equal to the retry message, so one notice stands for a request that was attempted
// twice.
int RetryNotices(const testing_support::LogCapture& log) {
    return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                          [](const auto& entry) { return entry.message == "yeniden dene"; }));
}

class RequestUtilTest : public foundation_tests::BackendTest {
protected:
    void TearDown() override {
        // A transport left in place would answer the requests of the next test.
        engine::Http::SetTransport(nullptr);
        BackendTest::TearDown();
    }
    std::string Url(const std::string& path) const { return backend.BaseUrl() + path; }
    // The answer is copied into the handler and served for every request to the path. Loops call
    // this again for the same path and rely on the later answer taking over.
    void Answer(const std::string& method, const std::string& path, BackendAnswer answer) {
        backend.On(method, path, [answer](const RecordedRequest&) { return answer; });
    }
};

TEST_F(RequestUtilTest, PostsCarryTheStandardFieldsOnceBehindTheCallersFields) {
    for (bool withFile : {false, true}) {
        const std::string path = withFile ? "/Prod/user_sync_v1.42.php" : "/Prod/user_block.php";
        Answer("POST", path, {500, "busy"}); // retried: the second attempt must not add the fields again
        auto task = RequestUtil::PostDataWithResponse(Url(path), CallerForm(withFile), 7);
        EXPECT_EQ(Finish(task).error, RequestError::ServerMaintenanceError);

        // Compared in full and in order: two caller fields, then three standard ones. Adding the
        // standard ones again on the retry would give eight entries.
        const NameValues expected{{"uid", "42"},
                                  {"local", R"({"a":"b c"})"},
                                  {"cihaz", DeviceIdBase64},
                                  {"ver", Version()},
                                  {"verint", VersionInt()}};
        const auto requests = backend.Requests();
        ASSERT_EQ(RequestsTo(path), 2) << path;
        for (const RecordedRequest& seen : requests) {
            // The backend still lists the requests of the earlier round, which went to the other
            // path.
            if (seen.path != path) {
                continue;
            }
            EXPECT_EQ(seen.form, expected) << path;
            // Tests only the beginning of the header, since a multipart type is followed by its
            // boundary.
            EXPECT_EQ(seen.contentType.rfind(withFile ? "multipart/form-data" : "application/x-www-form-urlencoded", 0),
                      0u)
                << seen.contentType;
            EXPECT_EQ(seen.files.size(), withFile ? 1u : 0u);
        }
    }
}

TEST_F(RequestUtilTest, GetsCarryTheStandardFieldsInTheQueryWithLowerCaseEscapes) {
    struct Case {
        std::optional<std::string> extraData;
        std::string tail;
    };
    // In the device id's Base64 the plus becomes %2b, the slash %2f and each equals sign %3d. The
    // literal pins the lower-case digits and the order of the fields, which is not that of the
    // forms.
    const std::string query = "?ver=" + Version() + "&verint=" + VersionInt() + "&cihaz=fn5%2bPz8%2feA%3d%3d";
    // Absent and empty extra data both add nothing, not even an ampersand. Other data is appended
    // as it stands: a%20b must not be escaped again to a%2520b.
    for (const Case& c : {Case{std::nullopt, ""}, Case{"", ""}, Case{"page=2&q=a%20b", "&page=2&q=a%20b"}}) {
        auto task = RequestUtil::GetData(Url("/Prod/meta_data_v10.php"), c.extraData, 20);
        EXPECT_FALSE(Finish(task).IsError());

        const auto seen = backend.LastRequest("/Prod/meta_data_v10.php");
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->method, "GET");
        EXPECT_EQ(seen->target, "/Prod/meta_data_v10.php" + query + c.tail);
        // The check above sees the raw target; this one shows that decoding it gives back the same
        // Base64.
        EXPECT_EQ(seen->Query("cihaz"), DeviceIdBase64);
    }
}

TEST_F(RequestUtilTest, TextAnswersAreTrimmedSoBlankOnesReadAsEmpty) {
    struct Case {
        std::string body;
        std::string text;
    };
    for (const Case& c : {Case{" 1700000000 \r\n", "1700000000"}, Case{" \t\r\n ", ""}, Case{"", ""}}) {
        Answer("GET", "/Prod/get_utc_time.php", {200, c.body});
        auto task = RequestUtil::GetData(Url("/Prod/get_utc_time.php"), std::nullopt, 20);
        const WebResponse response = Finish(task);
        EXPECT_EQ(response.error, RequestError::None);
        EXPECT_EQ(response.responseCode, 200);
        // The text is optional, so a blank body must give a present but empty string; a missing
        // one would not compare equal.
        EXPECT_EQ(response.text, c.text);
        EXPECT_EQ(response.IsEmpty(), c.text.empty());
        EXPECT_FALSE(response.data);
    }
}

TEST_F(RequestUtilTest, ErrorStatusesMapToKindsAndOnlyServerErrorsAreRetried) {
    struct Case {
        int status;
        RequestError text;
        RequestError binary;
        int attempts;
    };
    // A status of 500 or more gets a second attempt, a 4xx does not. Only 400 is named differently
    // by the two helpers: ClientError for text, DownloadError for binary.
    for (const Case& c : {Case{500, RequestError::ServerMaintenanceError, RequestError::ServerMaintenanceError, 2},
                          Case{503, RequestError::ServerMaintenanceError, RequestError::ServerMaintenanceError, 2},
                          Case{404, RequestError::ClientError, RequestError::ClientError, 1},
                          Case{400, RequestError::ClientError, RequestError::DownloadError, 1}}) {
        // Each status and helper has a path of its own because RequestsTo() counts everything
        // received since the test began.
        const std::string textPath = "/text/" + std::to_string(c.status);
        const std::string binaryPath = "/binary/" + std::to_string(c.status);
        Answer("POST", textPath, {c.status, "no"});
        Answer("POST", binaryPath, {c.status, "no"});

        auto text = RequestUtil::PostDataWithResponse(Url(textPath), HttpForm{}, 20);
        const WebResponse textResponse = Finish(text);
        auto binary = RequestUtil::PostDataWithBinaryResponse(Url(binaryPath), HttpForm{});
        const WebResponse binaryResponse = Finish(binary);

        EXPECT_EQ(textResponse.error, c.text) << c.status;
        EXPECT_EQ(textResponse.responseCode, c.status);
        EXPECT_FALSE(textResponse.text) << "no text unless the transfer succeeded";
        EXPECT_EQ(binaryResponse.error, c.binary) << c.status;
        EXPECT_FALSE(binaryResponse.data);
        EXPECT_EQ(RequestsTo(textPath), c.attempts) << c.status;
        EXPECT_EQ(RequestsTo(binaryPath), c.attempts) << c.status;
    }
}

TEST_F(RequestUtilTest, ARefusedConnectionIsAnSslErrorRetriedOnceAndOnlyThePostSaysSo) {
    testing_support::LogCapture log;
    auto post = RequestUtil::PostDataWithResponse(RefusedUrl, CallerForm(false), 20);
    // The address is plain http, so this kind also covers a connection that was never made, not
    // just a failed secure channel.
    EXPECT_EQ(Finish(post).error, RequestError::SSLError);
    EXPECT_EQ(RetryNotices(log), 1);

    auto get = RequestUtil::GetData(RefusedUrl, std::nullopt, 20);
    EXPECT_EQ(Finish(get).error, RequestError::SSLError);
    // The log still holds the notice of the post, so an unchanged count of 1 means that the GET
    // added none.
    EXPECT_EQ(RetryNotices(log), 1) << "the GET retries silently";
}

// Transport failures a local server cannot be made to cause, from a stand-in transport.
TEST_F(RequestUtilTest, TransportFailuresMapToKindsAndOnlyTransientOnesAreRetried) {
    struct Case {
        const char* what;
        HttpTransportError error;
        int curlCode;
        RequestError text;
        int textAttempts;
        RequestError binary;
        int binaryAttempts;
    };
    // Codes 65 and 47 both arrive as Other, so the text post has to look at the curl code: 65 gets
    // its own kind and a second attempt, 47 gets neither. The binary post treats the two alike.
    const Case cases[] = {
        {"a body that could not be rewound", HttpTransportError::Other, 65, RequestError::CurlError65, 2,
         RequestError::UnknownError, 1},
        {"the client's own 22 s limit", HttpTransportError::Timeout, 28, RequestError::SSLError, 2,
         RequestError::SSLError, 2},
        {"a failed secure channel", HttpTransportError::Ssl, 35, RequestError::SSLError, 2, RequestError::SSLError, 2},
        {"too many redirects", HttpTransportError::Other, 47, RequestError::UnknownError, 1, RequestError::UnknownError,
         1},
        {"an answer longer than the cap", HttpTransportError::TooLarge, 63, RequestError::UnknownError, 1,
         RequestError::UnknownError, 1},
    };
    for (const Case& c : cases) {
        // Shared because the installed transport keeps its copy beyond this round of the loop, and
        // atomic so that the count holds if the transport is called from another thread.
        auto attempts = std::make_shared<std::atomic<int>>(0);
        engine::Http::SetTransport([c, attempts](const engine::HttpRequest& request, const std::atomic<bool>*) {
            // The text post below passes 20 and the binary post passes no limit, yet the transport
            // is given 22 seconds for both.
            EXPECT_EQ(request.timeoutSeconds, 22.0);
            ++*attempts;
            HttpResponse response;
            response.error = c.error;
            response.curlCode = c.curlCode;
            response.errorText = "Curl error " + std::to_string(c.curlCode) + ": stand-in";
            return response;
        });
        auto text = RequestUtil::PostDataWithResponse(Url("/x"), HttpForm{}, 20);
        EXPECT_EQ(Finish(text).error, c.text) << c.what;
        // Reads the count and sets it back to 0, so the binary post starts afresh.
        EXPECT_EQ(attempts->exchange(0), c.textAttempts) << c.what;

        auto binary = RequestUtil::PostDataWithBinaryResponse(Url("/x"), HttpForm{});
        EXPECT_EQ(Finish(binary).error, c.binary) << c.what;
        EXPECT_EQ(attempts->exchange(0), c.binaryAttempts) << c.what;
    }
}

TEST_F(RequestUtilTest, ARequestNeverThrowsToItsCaller) {
    // The helpers tried here must turn the exception into their own form of failure: UnknownError
    // where there is a response, false where there is only a handle.
    engine::Http::SetTransport(
        [](const engine::HttpRequest&, const std::atomic<bool>*) -> HttpResponse { throw std::runtime_error("boom"); });
    auto get = RequestUtil::GetData(Url("/x"), std::nullopt, 20);
    EXPECT_EQ(Finish(get).error, RequestError::UnknownError);
    auto binary = RequestUtil::PostDataWithBinaryResponse(Url("/x"), HttpForm{});
    EXPECT_EQ(Finish(binary).error, RequestError::UnknownError);
    auto handle = RequestUtil::PostDataWithHandle(Url("/x"), HttpForm{});
    EXPECT_FALSE(Finish(handle));
}

TEST_F(RequestUtilTest, TheCallersTimeoutCountsScaledGameTimeAndIsNotRetried) {
    testing_support::HeldTransport transport;
    auto task = RequestUtil::GetData(Url("/slow"), std::nullopt, 3);
    // The request must be under way before the clock is stopped, or the frames below would prove
    // nothing about its time-out.
    ASSERT_TRUE(transport.WaitForRequests(1));

    engine::Time::SetTimeScale(0);
    RunFrames(500);
    EXPECT_FALSE(task.IsCompleted()) << "a stopped game does not run the time-out down";
    engine::Time::SetTimeScale(1);
    // Stays just short of the 3 seconds asked for; the 500 frames run at time scale 0 must not
    // have used any of them.
    RunSeconds(2.9f);
    EXPECT_FALSE(task.IsCompleted());

    // The transport gives no answer, so only the time-out can complete the task. This kind differs
    // from the transport's own time-out, which is reported as SSLError and tried again.
    EXPECT_EQ(Finish(task).error, RequestError::Timeout);
    EXPECT_EQ(transport.Requests(), 1);
}

TEST_F(RequestUtilTest, ABinaryAnswerIsAwaitedAtMostFifteenSeconds) {
    testing_support::HeldTransport transport;
    auto task = RequestUtil::PostDataWithBinaryResponse(Url("/Prod/user_download_v1.42.php"), HttpForm{});
    ASSERT_TRUE(transport.WaitForRequests(1));
    // The caller passes no limit to this helper, so the 15 seconds are its own; 14.9 is just
    // below.
    RunSeconds(14.9f);
    EXPECT_FALSE(task.IsCompleted());

    const WebResponse response = Finish(task);
    EXPECT_EQ(response.error, RequestError::Timeout);
    // No answer arrived, so there is no status to report.
    EXPECT_EQ(response.responseCode, 0);
    EXPECT_EQ(transport.Requests(), 1);
}

TEST_F(RequestUtilTest, BinaryAnswersKeepTheirBytesUntrimmedAndAnEmptyBodyLeavesDataNull) {
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end. Zero, one, space, three letters, space and newline make 8.
    const std::string payload("\0\1 raw \n", 8);
    for (const std::string& body : {payload, std::string()}) {
        Answer("POST", "/Prod/user_download_v1.42.php", {200, body, "application/octet-stream"});
        auto task = RequestUtil::PostDataWithBinaryResponse(Url("/Prod/user_download_v1.42.php"), HttpForm{});
        const WebResponse response = Finish(task);
        EXPECT_EQ(response.error, RequestError::None);
        EXPECT_EQ(response.text, body);
        // For an empty body the text is present but empty while data stays null, so callers must
        // test data before using it.
        EXPECT_EQ(response.data.has_value(), !body.empty());
        EXPECT_EQ(response.data.value_or(engine::Bytes{}), engine::ToBytes(body));
        EXPECT_EQ(response.IsEmpty(), body.empty());
    }
}

TEST_F(RequestUtilTest, AnAnswerOverTheConfiguredCapFailsWithNothingKept) {
    NetSettings& settings = NetSettings::Instance();
    // The settings object is shared, so the old cap is kept and put back once the answer is in;
    // later tests would otherwise run with 1000 bytes.
    const std::size_t configured = settings.maxAnswerBytes;
    settings.maxAnswerBytes = 1000;
    // One byte more than the cap of 1000.
    Answer("POST", "/Prod/user_download_v1.42.php", {200, std::string(1001, 'd'), "application/octet-stream"});
    auto binary = RequestUtil::PostDataWithBinaryResponse(Url("/Prod/user_download_v1.42.php"), HttpForm{});
    const WebResponse response = Finish(binary);
    settings.maxAnswerBytes = configured;
    EXPECT_EQ(response.error, RequestError::UnknownError);
    EXPECT_FALSE(response.text);
    EXPECT_FALSE(response.data);
}

TEST_F(RequestUtilTest, AHandledPostSucceedsBelowStatus400AndIsNeverRetried) {
    struct Case {
        int status;
        bool ok;
    };
    // The limit is 400 and not 300, so 304 still counts as success. A 500 is sent once here,
    // although the posts with a response try it twice.
    for (const Case& c : {Case{200, true}, Case{304, true}, Case{400, false}, Case{500, false}}) {
        const std::string path = "/Prod/user_delete.php/" + std::to_string(c.status);
        Answer("POST", path, {c.status, ""});
        auto task = RequestUtil::PostDataWithHandle(Url(path), CallerForm(false));
        EXPECT_EQ(Finish(task), c.ok) << c.status;
        EXPECT_EQ(RequestsTo(path), 1) << c.status;
        EXPECT_EQ(backend.LastRequest(path)->Field("cihaz"), DeviceIdBase64);
    }
    // Without any answer the result is plain false, so the caller cannot tell a refused connection
    // from an error status.
    auto refused = RequestUtil::PostDataWithHandle(RefusedUrl, HttpForm{});
    EXPECT_FALSE(Finish(refused));
}

TEST_F(RequestUtilTest, AServerWithAnUntrustedCertificateIsNeverSpokenTo) {
    testing_support::LocalTlsServer server;
    auto task = RequestUtil::GetData(server.BaseUrl() + "/Prod/get_utc_time.php", std::nullopt, 20);
    const WebResponse response = Finish(task);
    EXPECT_EQ(response.error, RequestError::SSLError);
    EXPECT_FALSE(response.text);
    // At least one and not exactly one, because an SSL error may be tried a second time.
    EXPECT_GE(server.ConnectionsAccepted(), 1);
    // No handshake was completed, so the request, with the device id in its query, was never sent.
    EXPECT_EQ(server.HandshakesCompleted(), 0);
}

} // namespace
