/*
 * Serves the routes over TLS with httplib and turns whatever a handler returns or throws into a
 * response and a log line. The calls have an order: construct, add the routes, Bind, then Run or
 * RunInThread, and Stop to end it. Handlers run on several pool threads at once and share the one
 * BackendService.
 */
#include "server/BackendServer.h"

#include "engine/core/Log.h"
#include "server/LocalCertificates.h"
#include "server/Refusal.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace backend {

BackendServer::BackendServer(BackendService& service, const std::filesystem::path& tls,
                             const std::filesystem::path& content)
    : service(service), content(content) {
    const std::string certificate = (tls / LocalCertificates::ServerCertificate).string();
    const std::string key = (tls / LocalCertificates::ServerKey).string();
    // httplib reports an unusable certificate or key through is_valid rather than by throwing,
    // hence the check that follows.
    server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    if (!server->is_valid()) {
        throw std::runtime_error("cannot use the TLS files in " + tls.string() + ": run trelune-backend init-tls");
    }
    // httplib takes ownership of the pool returned here and deletes it.
    server->new_task_queue = [] { return new httplib::ThreadPool(Threads); };
    // A body may reach 8 MiB + 64 KiB = 8,454,144 bytes; the margin leaves room for what a request
    // carries besides the largest save.
    server->set_payload_max_length(BackendService::MaxSaveBytes + 64 * 1024);
    server->set_read_timeout(ReadTimeoutSeconds);
    server->set_write_timeout(ReadTimeoutSeconds);
    server->set_keep_alive_timeout(5);
    server->set_keep_alive_max_count(1000);
}

BackendServer::~BackendServer() {
    Stop();
}

// Wraps the handler so that no standard exception leaves it. A Refusal supplies its own status and
// text for the client; another std::exception is logged in detail but answered with a plain 500.
// Any method but "GET" is registered as POST.
void BackendServer::Add(const std::string& method, const std::string& path, Access access, Handler handler) {
    auto serve = [this, access, path, handler = std::move(handler)](const httplib::Request& request,
                                                                    httplib::Response& response) {
        const auto start = std::chrono::steady_clock::now();
        Answer answer;
        try {
            // On a public route the caller stays at its defaults, device 0 and no account.
            Call call{request, FormFields(request), {}, service.Now()};
            if (access == Access::Token) {
                call.caller = service.Authenticate(request);
            }
            answer = handler(call);
        } catch (const Refusal& refusal) {
            answer = {refusal.status, refusal.what()};
        } catch (const std::exception& error) {
            engine::Log::Error("backend: {} failed: {}", path, error.what());
            answer = {500, "the server failed"};
        }
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Logs the path the route was registered under, not the request's target, so query values
        // stay out of the log.
        engine::Log::Info("backend: {} {} {} {} ms", request.method, path, answer.status, millis);
    };
    if (method == "GET") {
        server->Get(path, serve);
    } else {
        server->Post(path, serve);
    }
}

void BackendServer::AddTokenRoute(const std::string& path, Route route) {
    Add("POST", path, Access::Token, [this, route](Call& call) { return route(service, call); });
}

int BackendServer::Bind(const std::string& host, int port) {
    // bind_to_any_port gives the port or a negative number while bind_to_port gives a bool, so the
    // latter is mapped to the port or -1 and one check serves both.
    const int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    return bound;
}

void BackendServer::AddAllRoutes() {
    AddAuthRoutes(*this);
    AddAccountRoutes(*this);
    AddReportRoutes(*this);
    AddInfoRoutes(*this);
}

// Bind must have succeeded first, since the loop waits until the server reports that it runs. The
// thread uses this object, so it has to be joined before the object is destroyed.
std::thread BackendServer::RunInThread() {
    std::thread serving([this] { Run(); });
    while (!IsRunning()) {
        std::this_thread::yield();
    }
    return serving;
}

void BackendServer::Run() {
    server->listen_after_bind();
}

bool BackendServer::IsRunning() const {
    return server->is_running();
}

void BackendServer::Stop() {
    if (server) {
        server->stop();
    }
}

} // namespace backend
