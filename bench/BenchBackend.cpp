// Players held by trelune-backend at once: each benchmark thread is a player on its own device and account that
// syncs a save and reads its inbox over TLS, as the game does, against a server on 127.0.0.1 with its state in a
// temporary folder. SQLite by default; TRELUNE_BENCH_POSTGRES=postgresql://... runs it on that database instead
// (emptied first). Counters: requests/s, the median and 99th percentile latency in ms, and the errors.

#include "engine/core/Json.h"
#include "server/BackendServer.h"
#include "server/LocalCertificates.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fixed at compile time by the build's macro; the migrations and content folders under it must
// still be there when the benchmark runs.
const std::filesystem::path ServerFolder = TRELUNE_SERVER_DIR;

// An unset or empty variable means SQLite in the given folder. The PostgreSQL schema is dropped
// and made anew before the store receives the database, so nothing from an earlier run counts, and
// whatever that database held is lost.
std::unique_ptr<backend::SqlDatabase> BenchDatabase(const std::filesystem::path& folder) {
    if (const char* url = std::getenv("TRELUNE_BENCH_POSTGRES"); url && *url) {
        auto db = std::make_unique<backend::PostgresDatabase>(url);
        db->ExecuteScript("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
        return db;
    }
    return std::make_unique<backend::SqliteDatabase>(folder / "backend.db");
}

// One server for the whole program, limits raised so that only the machine bounds the load.
class BenchServer {
public:
    // The first player to ask builds the server. Initialising a function's static is thread-safe,
    // so other benchmark threads wait here until it is serving, and it is torn down at program
    // exit.
    static BenchServer& Get() {
        static BenchServer server;
        return server;
    }
    int Port() const { return port; }
    std::string Ca() const { return (folder / "tls" / backend::LocalCertificates::CaCertificate).string(); }

private:
    // The order matters: the certificates must exist before the server is given their folder, the
    // store before the service, the service before the server, and the routes and port before the
    // serving thread starts.
    BenchServer() {
        // The process id keeps two benchmark programs running at once out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("trelune-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        backend::LocalCertificates::Create(folder / "tls");
        backend::BackendConfig config;
        config.passphrase = "bench";
        config.limits = {1e9, 1e9, 0.001, 0.001, 1e9, 1e9};
        store = std::make_unique<backend::BackendStore>(BenchDatabase(folder), ServerFolder / "migrations");
        service = std::make_unique<backend::BackendService>(
            *store, config, [] { return static_cast<std::int64_t>(std::time(nullptr)); });
        server = std::make_unique<backend::BackendServer>(*service, folder / "tls", ServerFolder / "content");
        server->AddAllRoutes();
        // Port 0 lets the system pick a free port; the number Bind returns is the one players
        // connect to.
        port = server->Bind("127.0.0.1", 0);
        serving = server->RunInThread();
    }
    ~BenchServer() {
        // Stop has to come before join, which would otherwise wait on a server that is still
        // running. Joining is needed too, as destroying a joinable std::thread ends the program.
        server->Stop();
        serving.join();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    // Members are destroyed in reverse order: the server goes before the service it refers to, and
    // the service before its store. Keep that order when adding fields.
    std::filesystem::path folder;
    std::unique_ptr<backend::BackendStore> store;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendServer> server;
    std::thread serving;
    int port = 0;
};

// No response, a status other than 200 and a body that does not parse all become an empty object,
// so callers can read fields with defaults instead of checking each request.
engine::Json JsonOf(const httplib::Result& result) {
    return result && result->status == 200 ? engine::ParseJson(result->body).value_or(engine::Json::object())
                                           : engine::Json::object();
}

// A player's client: its own connection, device, account and token.
struct Player {
    // Signs up in three requests, each fed by the one before: the device's id and secret open an
    // account, and both pairs together buy the token that goes into the headers. A failed step
    // does not stop the next; its fields are just empty strings.
    explicit Player(int index) : client("127.0.0.1", BenchServer::Get().Port()), sid("bench-" + std::to_string(index)) {
        // Set before the first request, because the server's certificate comes from the
        // benchmark's own local authority, which the system's store does not know.
        client.set_ca_cert_path(BenchServer::Get().Ca().c_str());
        client.enable_server_certificate_verification(true);
        const engine::Json device = JsonOf(client.Post("/auth/device", "", "application/x-www-form-urlencoded"));
        const httplib::Params credentials{{"device", device.value("device", "")},
                                          {"secret", device.value("secret", "")}};
        const engine::Json account = JsonOf(client.Post("/auth/account", credentials));
        gsId = account.value("gs_id", "");
        httplib::Params tokenForm = credentials;
        tokenForm.emplace("gs_id", gsId);
        tokenForm.emplace("account_secret", account.value("secret", ""));
        headers = {{"Authorization", "Bearer " + JsonOf(client.Post("/auth/token", tokenForm)).value("token", "")}};
    }

    // The save travels as a file part named data.dat beside plain form fields. Only status 200
    // counts as success; the answer's body is not looked at.
    bool Sync(std::int64_t fileDate, const std::string& save) {
        const engine::Json local = {{"ozet", {{"service_id", sid}, {"username", "Bench"}}}, {"file_date", fileDate}};
        const httplib::MultipartFormDataItems form = {{"op", "SYNC", "", ""},
                                                      {"local", local.dump(), "", ""},
                                                      {"gid", gsId, "", ""},
                                                      {"sid", sid, "", ""},
                                                      {"ID", " ", "", ""},
                                                      {"create", "1", "", ""},
                                                      {"veri", save, "data.dat", "multipart/form-data"}};
        const auto result = client.Post("/Prod/user_sync_v1.42.php", headers, form);
        return result && result->status == 200;
    }
    bool Messages() {
        const auto result = client.Post("/Prod/messages.php", headers, httplib::Params{{"sid", sid}});
        return result && result->status == 200;
    }

    httplib::SSLClient client;
    std::string sid;
    std::string gsId;
    httplib::Headers headers;
};

// Takes the values by copy because nth_element reorders them and the caller asks twice. The index
// is rounded down: of 100 values, 0.5 gives index 49 and 0.99 gives index 98. Only that element
// has to be in its sorted place, which is cheaper than a full sort.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// The library calls the benchmark function once per thread and again for each trial run, so the
// counter is atomic and keeps climbing; no two players share an index.
std::atomic<int> nextPlayer{0};

void BM_ConcurrentPlayers(benchmark::State& state) {
    // Signing up happens before the timed loop and so stays out of the latencies and the rate.
    Player player(nextPlayer++);
    const std::string save(static_cast<std::size_t>(state.range(0)), 's');
    std::vector<double> latencies;
    std::int64_t fileDate = 1;
    double errors = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = (fileDate % 4 == 0) ? player.Messages() : player.Sync(++fileDate, save);
        ++fileDate;
        // Failed requests are timed as well, so a burst of quick errors pulls the percentiles
        // down; read them together with the error count.
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        errors += ok ? 0 : 1;
    }
    // Each thread reports its own iterations and the library adds them up, so this is the rate of
    // all players together.
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Averaged over threads: with 8 players it is the mean of 8 medians, not the median of all
    // their requests. The 99th percentile below works the same way.
    state.counters["p50_ms"] = benchmark::Counter(Percentile(latencies, 0.5), benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(Percentile(latencies, 0.99), benchmark::Counter::kAvgThreads);
    // A plain counter is summed over the threads, giving the run's total.
    state.counters["errors"] = errors;
}

} // namespace

// A save of 64 KiB, the size of a grown player's.
BENCHMARK(BM_ConcurrentPlayers)->Arg(64 * 1024)->Threads(1)->Threads(8)->Threads(32)->UseRealTime()->MinTime(3.0);
