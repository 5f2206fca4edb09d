/*
 * Runs the real backend on loopback, with its certificates and database in the test's temporary
 * folder. The store and the service live as long as the object, while each Start makes a new
 * server and thread over them, so data survives a Stop.
 */
#include "OwnBackend.h"

#include "foundation/net/NetSettings.h"
#include "server/LocalCertificates.h"
#include "server/SqliteDatabase.h"

namespace online_tests {

namespace {
const std::string ServerFolder = TRELUNE_SERVER_DIR;
}

OwnBackend::OwnBackend(bool allRoutes) : allRoutes(allRoutes) {
    backend::LocalCertificates::Create(state.Path() / "tls");
    backend::BackendConfig config;
    config.passphrase = Passphrase;
    store = std::make_unique<backend::BackendStore>(
        std::make_unique<backend::SqliteDatabase>(state.Path() / "backend.db"), ServerFolder + "/migrations");
    service = std::make_unique<backend::BackendService>(*store, config, [] { return std::int64_t{1'800'000'000}; });
    Start();
}

OwnBackend::~OwnBackend() {
    Stop();
}

void OwnBackend::Start() {
    server = std::make_unique<backend::BackendServer>(*service, state.Path() / "tls", ServerFolder + "/content");
    if (allRoutes) {
        server->AddAllRoutes();
    } else {
        backend::AddInfoRoutes(*server);
    }
    // Port 0 lets the system choose a free one; keeping the returned number makes a later Start
    // bind the same port.
    port = server->Bind("127.0.0.1", port);
    serving = server->RunInThread();
}

void OwnBackend::Stop() {
    if (server) {
        // The thread runs the server, so it is told to stop, then joined, and only then is the
        // server destroyed.
        server->Stop();
    }
    if (serving.joinable()) {
        serving.join();
    }
    server.reset();
}

std::string OwnBackend::CaFile() const {
    return (state.Path() / "tls" / backend::LocalCertificates::CaCertificate).string();
}

void OwnBackend::UseFromGame() const {
    auto& settings = OstrelLib::Utils::NetSettings::Instance();
    settings.backendUrl = BaseUrl();
    settings.caFile = CaFile();
    settings.allowLoopbackHttp = false;
}

} // namespace online_tests
