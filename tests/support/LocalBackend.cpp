/*
 * Runs a real HTTP server on the loopback interface so that tests can inspect what a client sent
 * and choose what it gets back. Five catch-all routes lead into Serve, which turns the library's
 * request into a RecordedRequest, stores it, looks up the handler for its method and path, and
 * writes that handler's answer after any delay. Serve runs on the server's threads while tests
 * call in from their own, so one mutex guards the handlers, the recorded requests and the stop
 * flag.
 */
#include "LocalBackend.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The first match wins when a name occurs more than once, and names are compared exactly, case
// included.
std::optional<std::string> Find(const NameValues& values, const std::string& name) {
    for (const auto& [key, value] : values) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// "a=1&b=x%20y" in order; '+' is a space as in HTML forms.
NameValues ParseUrlEncoded(const std::string& text) {
    NameValues values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its value. In
        // "a=1&b=x%20y" the first '&' is at 3, giving "a=1"; start then becomes 4 and the rest is
        // the last pair.
        std::string pair = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty pairs are skipped, so "a=1&&b=2" gives two entries.
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            // Only the first '=' separates: "a=b=c" gives "a" and "b=c". Without one, substr takes
            // the whole pair as the name and the value is empty.
            std::string name = pair.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            values.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return values;
}

// The reader announces each part through the first callback and then hands over its content in one
// or more chunks, which belong to the part announced last. Parts are sorted into fields and files
// only once all have arrived; a file name is what makes a part a file.
void ReadMultipart(const httplib::ContentReader& reader, RecordedRequest& recorded) {
    std::vector<httplib::MultipartFormData> parts;
    reader(
        [&](const httplib::MultipartFormData& header) {
            parts.push_back(header);
            return true;
        },
        [&](const char* data, std::size_t length) {
            parts.back().content.append(data, length);
            return true;
        });
    for (const auto& part : parts) {
        if (part.filename.empty()) {
            recorded.form.emplace_back(part.name, part.content);
        } else {
            recorded.files.push_back({part.name, part.filename, part.content_type, engine::ToBytes(part.content)});
        }
    }
}

// Reads the body into `recorded`: multipart parts in order, or the raw body and its url-encoded fields.
void ReadBody(const httplib::Request& request, const httplib::ContentReader* reader, RecordedRequest& recorded) {
    if (reader != nullptr && request.is_multipart_form_data()) {
        ReadMultipart(*reader, recorded);
        return;
    }
    // On the routes without a reader the library has already put the body here; with a reader it
    // is still empty and is filled chunk by chunk below.
    std::string body = request.body;
    if (reader != nullptr) {
        (*reader)([&](const char* data, std::size_t length) {
            body.append(data, length);
            return true;
        });
    }
    recorded.body = engine::ToBytes(body);
    // A prefix test, so a content type followed by "; charset=utf-8" also counts as a form.
    if (recorded.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
        recorded.form = ParseUrlEncoded(body);
    }
}

} // namespace

std::optional<std::string> RecordedRequest::Query(const std::string& name) const {
    return Find(query, name);
}

std::optional<std::string> RecordedRequest::Field(const std::string& name) const {
    return Find(form, name);
}

std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    return Find(headers, name);
}

LocalBackend::LocalBackend() : server(std::make_unique<httplib::Server>()) {
    auto plain = [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, nullptr);
    };
    auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) { Serve(request, response, &reader); };
    server->Get(".*", plain);
    server->Delete(".*", plain);
    server->Post(".*", withBody);
    server->Put(".*", withBody);
    server->Patch(".*", withBody);
    // In seconds; an idle kept-alive connection occupies a worker thread for no longer than this.
    server->set_keep_alive_timeout(1);

    // Binding here, before the thread starts, makes the port known by the time the constructor
    // returns.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        ADD_FAILURE() << "the local backend could not bind a port on 127.0.0.1";
        return;
    }
    serverThread = std::thread([this] {
        server->listen_after_bind();
        // Ends the constructor's wait below even if listening fails and the server never reports
        // itself as running.
        listenEnded = true;
    });
    // A stop before the accept loop runs would be lost, and the destructor would then wait for ever.
    while (!server->is_running() && !listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalBackend::~LocalBackend() {
    {
        // Setting the flag under the mutex keeps a waiter from missing it between testing the
        // condition and going to sleep. Delayed answers are woken before the join, so it need not
        // sit out their delays.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stopSignal.notify_all();
    server->stop();
    if (serverThread.joinable()) {
        serverThread.join();
    }
}

std::string LocalBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

void LocalBackend::On(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex);
    // A later handler for the same method and path replaces the earlier one. The path must match
    // exactly and carries no query.
    handlers[{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> LocalBackend::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

std::optional<RecordedRequest> LocalBackend::LastRequest(const std::string& path) const {
    std::lock_guard lock(mutex);
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->path == path) {
            return *it;
        }
    }
    return std::nullopt;
}

void LocalBackend::Serve(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader* reader) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.target = request.target;
    std::size_t queryStart = request.target.find('?');
    if (queryStart != std::string::npos) {
        // Parsed from the raw target, which keeps repeated names and the order sent.
        recorded.query = ParseUrlEncoded(request.target.substr(queryStart + 1));
    }
    recorded.headers.assign(request.headers.begin(), request.headers.end());
    recorded.contentType = request.get_header_value("Content-Type");
    ReadBody(request, reader, recorded);

    Handler handler;
    {
        // The request is recorded before its handler runs, so it is already visible to the handler
        // and to a client that has its answer. The handler is copied and called after the lock is
        // released, so it may itself call On or Requests without deadlock.
        std::lock_guard lock(mutex);
        requests.push_back(recorded);
        auto found = handlers.find({request.method, request.path});
        if (found != handlers.end()) {
            handler = found->second;
        }
    }
    BackendAnswer answer = handler ? handler(recorded) : BackendAnswer{};
    WaitUnlessStopping(answer.delay);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

void LocalBackend::WaitUnlessStopping(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) {
        return;
    }
    std::unique_lock lock(mutex);
    stopSignal.wait_for(lock, delay, [this] { return stopping; });
}

} // namespace testing_support
