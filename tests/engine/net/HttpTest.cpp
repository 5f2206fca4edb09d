/*
 * Checks the task-based HTTP and UDP calls that sit on top of the blocking clients. The work
 * happens on another thread while the test's main thread keeps running frames, and the awaiting
 * code must resume on that main thread. The tests hold, cancel or replace the transport to look at
 * the moments in between.
 */
#include "engine/net/Http.h"
#include "engine/net/Udp.h"

#include "support/EngineTest.h"
#include "support/HeldTransport.h"
#include "support/LocalBackend.h"
#include "support/LocalUdpResponder.h"

#include <thread>

using engine::Bytes;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpTransportError;
using testing_support::BackendAnswer;
using testing_support::LocalBackend;
using testing_support::LocalUdpResponder;

namespace {

using namespace std::chrono_literals;

HttpRequest Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

class HttpTest : public testing_support::EngineTest {
protected:
    // Runs the engine until the task is done and then takes its result. Just blocking on the task
    // would not do, because its continuation needs the main thread to go on.
    template <typename T> T Finish(engine::Task<T>& task) {
        EXPECT_TRUE(RunUntilDone([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    LocalBackend backend;
};

TEST_F(HttpTest, SendRunsOffTheMainThreadAndResumesOnIt) {
    const auto mainThread = std::this_thread::get_id();
    testing_support::HeldTransport transport;
    std::thread::id resumedOn;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // local that outlives the task instead of being called as a temporary.
    auto send = [&]() -> engine::Task<HttpResponse> {
        HttpResponse response = co_await engine::Http::Send(Get("held://hello"));
        resumedOn = std::this_thread::get_id();
        co_return response;
    };
    auto task = send();
    // The request arrives on another thread, so the thread it came from can be read only after
    // this wait.
    ASSERT_TRUE(transport.WaitForRequests(1));
    EXPECT_NE(transport.LastThread(), mainThread);
    RunFrames(3);
    EXPECT_FALSE(task.IsCompleted()) << "the game runs on while the transfer is under way";

    HttpResponse answer;
    answer.statusCode = 200;
    answer.body = engine::ToBytes("hi");
    transport.Answer(answer);
    HttpResponse response = Finish(task);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.Text(), "hi");
    EXPECT_EQ(resumedOn, mainThread);
}

TEST_F(HttpTest, ACancelledTokenEndsTheTransferAsCancelled) {
    // The 30 second delay leaves cancelling as the only quick way for this transfer to end.
    backend.On("GET", "/slow", [](const auto&) { return BackendAnswer{200, "late", "text/plain", 30s}; });
    engine::CancellationTokenSource source;
    auto task = engine::Http::Send(Get(backend.BaseUrl() + "/slow"), source.Token());
    RunFrames(3);
    EXPECT_EQ(engine::Http::InFlight(), 1);
    source.Cancel();

    EXPECT_EQ(Finish(task).error, HttpTransportError::Cancelled);
    EXPECT_EQ(engine::Http::InFlight(), 0);
}

TEST_F(HttpTest, AReplacedTransportCarriesTheRequestUntilRestored) {
    // The transport is shared by all sends, so the earlier one is kept and put back below. Status
    // 299 and the echoed URL mark answers that came from the replacement.
    auto previous = engine::Http::SetTransport([](const HttpRequest& request, const std::atomic<bool>*) {
        HttpResponse response;
        response.statusCode = 299;
        response.body = engine::ToBytes(request.url);
        return response;
    });
    auto faked = engine::Http::Send(Get("fake://x"));
    EXPECT_EQ(Finish(faked).Text(), "fake://x");

    engine::Http::SetTransport(previous);
    auto real = engine::Http::Send(Get(backend.BaseUrl() + "/"));
    EXPECT_EQ(Finish(real).statusCode, 200);
}

TEST_F(HttpTest, UdpExchangeAnswersOnTheMainThread) {
    // Replying with the bytes reversed tells a real round trip from the request merely being
    // handed back.
    LocalUdpResponder responder([](const Bytes& request) { return Bytes(request.rbegin(), request.rend()); });
    auto task = engine::Udp::Exchange("127.0.0.1", responder.Port(), Bytes{1, 2, 3}, 1000, 1000);

    engine::UdpResult result = Finish(task);
    ASSERT_TRUE(result.reply) << result.error;
    EXPECT_EQ(*result.reply, (Bytes{3, 2, 1}));
}

} // namespace
