#pragma once

#include "engine/crypto/Bytes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace testing_support {

using NameValues = std::vector<std::pair<std::string, std::string>>;

struct RecordedFile {
    std::string field;
    std::string fileName;
    std::string mimeType;
    engine::Bytes data;
};

// One request as the server received it; names and values are decoded and kept in the order sent.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string target; // path and query as sent, escapes and all
    NameValues query;
    NameValues form; // url-encoded body fields, or the text parts of a multipart body
    std::vector<RecordedFile> files;
    NameValues headers;
    std::string contentType;
    engine::Bytes body; // raw body, empty for multipart

    std::optional<std::string> Query(const std::string& name) const;
    std::optional<std::string> Field(const std::string& name) const;
    std::optional<std::string> Header(const std::string& name) const;
};

struct BackendAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    // Held back this long before answering (time-out tests); cut short when the server stops.
    std::chrono::milliseconds delay{0};
};

// An HTTP server on 127.0.0.1 and a free port, serving on its own threads from construction to destruction.
// Every request is recorded; paths without an installed answer get 200 with an empty body.
class LocalBackend {
public:
    using Handler = std::function<BackendAnswer(const RecordedRequest&)>;

    LocalBackend();
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string BaseUrl() const;
    int Port() const { return port; }

    void On(const std::string& method, const std::string& path, Handler handler);

    std::vector<RecordedRequest> Requests() const;
    // The last request to `path`, if any arrived.
    std::optional<RecordedRequest> LastRequest(const std::string& path) const;

private:
    void Serve(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader);
    void WaitUnlessStopping(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server;
    std::thread serverThread;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    std::vector<RecordedRequest> requests;
};

} // namespace testing_support
