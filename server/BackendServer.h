#pragma once

#include "server/BackendService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace backend {

// The backend's HTTPS server: TLS only, a bounded pool of threads, bounded bodies and reads, one log line per
// request that names no token, secret or save. Routes are added by the route groups before it runs.
class BackendServer {
public:
    using Handler = std::function<Answer(Call&)>;
    enum class Access { Public, Token };

    static constexpr int Threads = 8;
    static constexpr int ReadTimeoutSeconds = 10;

    // `tls` holds the server's certificate and key (LocalCertificates); `content` the public pages.
    BackendServer(BackendService& service, const std::filesystem::path& tls, const std::filesystem::path& content);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    using Route = Answer (*)(BackendService&, Call&);

    void Add(const std::string& method, const std::string& path, Access access, Handler handler);
    // A POST that needs a token, answered by `route` with the shared service.
    void AddTokenRoute(const std::string& path, Route route);

    // Binds `host` and `port` (0: a free one); the port bound. Throws when it cannot.
    int Bind(const std::string& host, int port);
    // Adds every route group.
    void AddAllRoutes();
    // Serves until Stop.
    void Run();
    // Serves on a thread of its own, returned once it runs (Stop then ends it; join the thread after).
    std::thread RunInThread();
    // Run has begun serving, so a Stop from now on ends it (a Stop before would be missed).
    bool IsRunning() const;
    void Stop();

    BackendService& Service() { return service; }
    const std::filesystem::path& ContentFolder() const { return content; }

private:
    BackendService& service;
    std::filesystem::path content;
    std::unique_ptr<httplib::SSLServer> server;
};

// The route groups.
void AddAuthRoutes(BackendServer& server);
void AddAccountRoutes(BackendServer& server);
void AddReportRoutes(BackendServer& server);
void AddInfoRoutes(BackendServer& server);

} // namespace backend
