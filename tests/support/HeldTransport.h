#pragma once

#include "engine/net/Http.h"

#include <chrono>
#include <memory>
#include <thread>

namespace testing_support {

// An HTTP transport the test steps: each request waits on its worker thread until the test answers it or its
// transfer is cancelled (then it ends as `Cancelled`), so no outcome depends on how fast the threads run.
// Installed for the object's life; the one it replaced is restored afterwards.
class HeldTransport {
public:
    HeldTransport();
    ~HeldTransport();
    HeldTransport(const HeldTransport&) = delete;
    HeldTransport& operator=(const HeldTransport&) = delete;

    // Waits, running no frame, until the given number of requests has arrived; false when the limit passed first.
    bool WaitForRequests(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Lets every request held now and later end with this response.
    void Answer(engine::HttpResponse response);

    int Requests() const;
    // The last request's transfer was cancelled (read on the main thread, so it shows a cancel at once).
    bool Cancelled() const;
    // The thread the last request arrived on.
    std::thread::id LastThread() const;

private:
    struct State;
    std::shared_ptr<State> state;
    engine::Http::Transport previous;
};

} // namespace testing_support
